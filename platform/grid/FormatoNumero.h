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
// (a two-digit year is read by the reader set below). False when the text is
// no date.
bool LeggiDataCella(const QString& testo, int annoCorrente, double& seriale);
// The year a two-digit year (0 to 99) of a typed date stands for: the
// program's rule, set once at start; until it is set the year is taken as
// written.
using AnnoDueCifre = int (*)(int anno);
void ImpostaAnnoDueCifre(AnnoDueCifre lettore);

}  // namespace grid
