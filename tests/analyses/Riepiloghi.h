#pragma once
// The summaries' archive: the analyses' archive with its transactions
// replaced by those of the first quarter of 2024 below, and a helper that
// reads a row of a summary grid.
//
// Settled: "Spesa" -100 in January and -50 in March (Cassa, EUR);
// "Stipendio" +2000 each month (Cassa) and 100 in February on the dollar
// account (80 EUR); one unsettled "Stipendio" row of 999 in February.

#include <QStringList>

#include "tests/analyses/Budget.h"

class F1Book;

namespace zoqtest {

struct ArchivioRiepiloghi : ArchivioBudget {
    ArchivioRiepiloghi();
};

// Row r of the grid as shown: column 1's text, then each number cell as its
// value with two decimals ("-150.00") and each empty cell as "".
QStringList RigaRiepilogo(F1Book* g, int r);

}  // namespace zoqtest
