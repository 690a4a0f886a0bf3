/*
 * Replaces the inherited transactions with five rows, four of them settled, and reads back a
 * statistics row as text.
 */
#include "tests/analyses/Statistiche.h"

#include <QDate>

#include "platform/grid/F1Book.h"

namespace zoqtest {

ArchivioStatistiche::ArchivioStatistiche() {
    db().Execute("DELETE FROM T_Mov");
    db().Execute("INSERT INTO T_Gruppi (Desc, tpo, InUso) VALUES ('Auto', 1, -1)");
    // The new category's ID is read back by its name, because the first transaction below needs
    // it.
    automobile = Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Auto'").toInt();
    Movimento(QDate(2024, 3, 1), cassa, automobile, 0, 100);
    Movimento(QDate(2024, 2, 1), cassa, spesa, 0, 30);
    Movimento(QDate(2024, 5, 1), cassa, spesa, 0, 70);
    Movimento(QDate(2024, 1, 27), cassa, stipendio, 2000, 0);
    Movimento(QDate(2024, 6, 1), cassa, spesa, 0, 500, false);
}

QStringList RigaMostrata(F1Book* g, int r) {
    QStringList riga;
    for (int c = 1; c <= 11; ++c) riga << g->TestoCella(r, c);
    return riga;
}

}  // namespace zoqtest
