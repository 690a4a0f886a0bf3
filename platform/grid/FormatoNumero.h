#pragma once
// Number formats of the grid: "#", "0", "," grouping, "." decimals, up to
// four sections split by ";" (positive; negative; zero; text), colour codes
// such as "[RED]", quoted literals. Shown with the locale's separators.

#include <QString>

namespace grid {

// The text of a number in a format; colore gets the section's colour code as
// a colour value (red = 255) or stays -1 when the section has none.
QString FormattaNumeroCella(double valore, const QString& formato, long* colore = nullptr);
// A number without a format: up to 15 significant digits.
QString NumeroGenerale(double valore);

}  // namespace grid
