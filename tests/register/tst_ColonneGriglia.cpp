// The register's column layout read from T_GRID, and the lookups by key.
#include <QTest>

#include "platform/errore.h"
#include "register/ColonneGriglia.h"
#include "tests/support/archivio.h"
#include "tests/support/errore.h"
#include "tests/support/registro.h"

using namespace zoqtest;

// Loads the column layout from T_GRID into the global ColonneGriglia array and checks the two
// lookups by name, then the limits of the load. CaricaConfigGriglia() must run before the array,
// NrColonne or a lookup is used. A load that fails must leave the previous layout whole.
class tst_ColonneGriglia : public QObject {
    Q_OBJECT
private slots:
    void layoutDelMaster() {
        ArchivioAperto a;
        CaricaConfigGriglia();
        // NrColonne is the highest valid index, not the number of columns, hence one less than the
        // rows.
        QCOMPARE(int(NrColonne), a.Valore("SELECT count(*) FROM T_GRID").toInt() - 1);
        // Table order is the descriptor index.
        QCOMPARE(ColonneGriglia[0].name, "GIORNO");
        QCOMPARE(IndiceColonna("giorno"), short(0));
        // The two lookups give different numbers for one name, 0 and 1 here, so they cannot be
        // exchanged. Both ignore case, and both return -1 for an unknown name.
        QCOMPARE(NumColonna("giorno"), short(1));
        QCOMPARE(NumColonna("Id"), short(23));
        QVERIFY(ColonneGriglia[0].obb && ColonneGriglia[0].visible);
        QCOMPARE(ColonneGriglia[IndiceColonna("GRUPPO")].LinkID, "GRUPPOID");
        QCOMPARE(ColonneGriglia[IndiceColonna("GIORNO")].LinkID, "0");  // Null
        QCOMPARE(NumColonna("NESSUNA"), short(-1));
        QCOMPARE(IndiceColonna(""), short(-1));
    }

    void righeInPiuONulle() {
        ArchivioAperto a;
        CaricaConfigGriglia();
        const int righe = a.Valore("SELECT count(*) FROM T_GRID").toInt();
        const QString copia =
            "INSERT INTO T_GRID (name, Field, type, Desc, \"Column\") "
            "VALUES (?, 'x', 'TXT', NULL, 30)";
        // Fills the table to exactly MaxColonneGriglia rows, the most that the load accepts.
        for (int i = righe; i < MaxColonneGriglia; ++i)
            a.db().Execute(copia, {QString("C%1").arg(i)});
        CaricaConfigGriglia();
        QCOMPARE(int(NrColonne), MaxColonneGriglia - 1);
        QCOMPARE(ColonneGriglia[NrColonne].Desc, "0");

        // A 32nd row, or a Null key, fails and leaves the loaded layout.
        a.db().Execute(copia, {QString("C99")});
        QCOMPARE(NumeroErrore(CaricaConfigGriglia), 9L);
        QCOMPARE(int(NrColonne), MaxColonneGriglia - 1);
        // Removing the copies brings the table back under the limit, so the next failure can come
        // only from the Null name.
        a.db().Execute("DELETE FROM T_GRID WHERE name LIKE 'C%'");
        a.db().Execute("UPDATE T_GRID SET name=NULL WHERE name='RIF'");
        QCOMPARE(NumeroErrore(CaricaConfigGriglia), 94L);
        QCOMPARE(int(NrColonne), MaxColonneGriglia - 1);
        // The last copy is no longer in the table but still in the array, which shows that neither
        // failed load touched it.
        QCOMPARE(ColonneGriglia[NrColonne].name, QString("C%1").arg(MaxColonneGriglia - 1));
    }
};

ZOQ_TEST(tst_ColonneGriglia)
#include "tst_ColonneGriglia.moc"
