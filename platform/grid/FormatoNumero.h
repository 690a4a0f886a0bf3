#pragma once
// Number formats of the grid: "#", "0", "," grouping, "." decimals, up to
// four sections split by ";" (positive; negative; zero; text), colour codes
// such as "[RED]", quoted literals. Shown with the locale's separators. A
// section with the codes dd, mm, yy or yyyy shows a day number (days since
// 30/12/1899, as the archive stores dates) as a date.

#include <QString>

namespace grid {

// The text of a number in a format; colore gets the section's colour code as
// a colour value (red = 255) or stays -1 when the section has none.
QString FormattaNumeroCella(double valore, const QString& formato, long* colore = nullptr);
// A number without a format: up to 15 significant digits.
QString NumeroGenerale(double valore);
// Whether a format shows dates.
bool FormatoData(const QString& formato);
// The day number of a text typed into a date cell: with one separator ("/"
// or "-") month then day in the year given, with two day, month and year
// (a two-digit year is the register's year with those digits, AnnoDaDueCifre:
// 80 to 99 are 19yy, the others 20yy). False when the text is no date.
bool LeggiDataCella(const QString& testo, int annoCorrente, double& seriale);

}  // namespace grid
