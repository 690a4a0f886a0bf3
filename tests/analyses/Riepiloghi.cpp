/*
 * Replaces the inherited transactions with a small first-quarter set and turns a summary grid row
 * into strings that tests can compare whole.
 */
#include "tests/analyses/Riepiloghi.h"

#include <QDate>

#include "platform/grid/F1Book.h"

namespace zoqtest {

ArchivioRiepiloghi::ArchivioRiepiloghi() {
    db().Execute("DELETE FROM T_Mov");
    for (int m = 1; m <= 3; ++m) Movimento(QDate(2024, m, 5), cassa, stipendio, 2000, 0);
    Movimento(QDate(2024, 1, 10), cassa, spesa, 0, 100);
    Movimento(QDate(2024, 3, 31), cassa, spesa, 0, 50);
    Movimento(QDate(2024, 2, 29), dollari, stipendio, 100, 0);
    Movimento(QDate(2024, 2, 15), cassa, stipendio, 999, 0, false);
}

QStringList RigaRiepilogo(F1Book* g, int r) {
    QStringList riga{g->TestoCella(r, 1)};
    // An empty cell stays an empty string, so a written 0.00 can be told from it.
    for (int c = 2; c <= g->UltimaColonna(); ++c)
        riga << (g->TestoCella(r, c).isEmpty() ? QString()
                                                : QString::number(g->NumeroCella(r, c), 'f', 2));
    return riga;
}

}  // namespace zoqtest
