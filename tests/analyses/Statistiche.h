#pragma once
// The statistics' archive: the analyses' archive with its transactions
// replaced by the settled EUR rows of 2024 below, and a helper that reads a
// row of the statistics table as shown.
//
// "Auto" (expense) -100; "Spesa" -30 and -70; "Stipendio" +2000; one
// unsettled "Spesa" row of -500, which counts nowhere.

#include <QStringList>

#include "tests/analyses/Budget.h"

class F1Book;

namespace zoqtest {

struct ArchivioStatistiche : ArchivioBudget {
    ArchivioStatistiche();
    qint32 automobile = 0;
};

// Columns 1 to 11 of row r as the grid shows them.
QStringList RigaMostrata(F1Book* g, int r);

}  // namespace zoqtest
