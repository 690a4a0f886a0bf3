#pragma once
// The budget analyses' archive: EUR (main) and USD at 0.8, an account in
// each; "Spesa" (expense, -100 a month) and "Stipendio" (income, 2000 a
// month); settled and unsettled rows of 2023 and 2024.

#include "tests/support/archivio.h"

namespace zoqtest {

struct ArchivioBudget : ArchivioAperto {
    ArchivioBudget();
    qint32 spesa = 0, stipendio = 0, cassa = 0, dollari = 0;
    void Movimento(const QDate& giorno, qint32 risorsa, qint32 gruppo, double ent, double usc,
                   bool saldato = true);
};

}  // namespace zoqtest
