// The three database chores; the archive's refusal of one reaches the caller.
#include <QTest>

#include "startup/ServiziDatabase.h"
#include "tests/support/ambiente.h"
#include "tests/support/errore.h"
#include "tests/support/registro.h"

// Runs the database chores on copies of the master archive: replacing a stored query, emptying a
// table and moving to the first record. Each test opens its own copy, so its changes stay there.
// Failures come back in two ways, as a false result or as an archive error whose number
// NumeroErrore picks up.
class tst_ServiziDatabase : public QObject {
    Q_OBJECT
private slots:
    void ricreaQueryDef() {
        auto db = zoqtest::ApriCopiaMaster();
        QVERIFY(RicreaQueryDef("Q_Prova", "SELECT GruppoID FROM T_Gruppi", *db));
        // Same name again: the new text must replace the old, shown by two fields where the first
        // version had one.
        QVERIFY(RicreaQueryDef("Q_Prova", "SELECT GruppoID, \"Desc\" FROM T_Gruppi", *db));
        QCOMPARE(db->OpenRecordset("Q_Prova", jet::dbOpenSnapshot)->FieldCount(), 2);
        QVERIFY(!RicreaQueryDef("Q_Prova", "SELECT FROM WHERE", *db));
        // The old query that cannot go is told as such, not as a name taken.
        auto solaLettura = jet::OpenDatabase(zoqtest::CopiaMaster(), false, true);
        QCOMPARE(zoqtest::NumeroErrore(
                     [&] { RicreaQueryDef("Q_Mov", "SELECT MovID FROM T_Mov", *solaLettura); }),
                 jet::err::SolaLettura);
    }

    void svuotaTabellaEMuoviPrimo() {
        auto db = zoqtest::ApriCopiaMaster();
        db->Execute("INSERT INTO T_Descrizioni (\"Desc\") VALUES ('a')");
        db->Execute("INSERT INTO T_Descrizioni (\"Desc\") VALUES ('b')");
        auto rs =
            db->OpenRecordset("SELECT * FROM T_Descrizioni ORDER BY \"Desc\"", jet::dbOpenDynaset);
        // Starts from 'b', so that reading 'a' proves MuoviPrimo moved.
        rs->MoveLast();
        MuoviPrimo(rs);
        QCOMPARE(rs->Fields("Desc").Value().toString(), QString("a"));

        QCOMPARE(zoqtest::NumeroErrore([&] { SvuotaTabella(*db, "T_Nessuna"); }),
                 jet::err::TabellaSconosciuta);
        // The whole string must count as a table name. If the part after the bracket ran as SQL,
        // T_Valute would lose its one row.
        SvuotaTabella(*db, "T_Descrizioni] ; DELETE FROM [T_Valute");
        QCOMPARE(db->OpenRecordset("SELECT COUNT(*) FROM T_Valute", jet::dbOpenSnapshot)
                     ->Fields(0)
                     .Value()
                     .toInt(),
                 1);
        SvuotaTabella(*db, "T_Descrizioni");
        auto vuota = db->OpenRecordset("SELECT * FROM T_Descrizioni", jet::dbOpenSnapshot);
        QVERIFY(vuota->Eof());
        // An empty recordset and a null one must both be accepted without an error.
        MuoviPrimo(vuota);
        MuoviPrimo(nullptr);
    }
};

ZOQ_TEST(tst_ServiziDatabase)
#include "tst_ServiziDatabase.moc"
