// Two programs writing one archive: a write that meets the other's write
// waits for it to end, inside a transaction or on its own, also while a
// recordset of ours stands on a row; one held longer than the wait is
// refused with 3218 and leaves nothing written; rows read before the wait
// are read again after it.
#include <QTest>
#include <functional>

#include "platform/jet/jet.h"
#include "tests/support/ambiente.h"
#include "tests/support/errore.h"
#include "tests/support/registro.h"
#include "tests/support/scritturaaltrui.h"

using namespace zoqtest;

namespace {

int RigheCfg(jet::Database& db, const QString& dsc) {
    auto rs = db.OpenRecordset("SELECT count(*) FROM CFG WHERE dsc=?", jet::dbOpenSnapshot, {dsc});
    return rs->Fields(0).Value().toInt();
}

void ScriviNostra(jet::Database& db, bool transazione) {
    const QString sql = "INSERT INTO CFG (dsc, sVal, nVal) VALUES ('Nostra', '', 1)";
    if (!transazione) return db.Execute(sql);
    jet::Transazione t(db);
    db.Execute(sql);
    t.Commit();
}

}  // namespace

class tst_AttesaBlocchi : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        jet::ImpostaAttesaBlocchi(0);
        jet::SegnaleAttesa({});
    }

    void attendeLaScritturaDiUnAltro_data() {
        QTest::addColumn<bool>("transazione");
        QTest::addColumn<bool>("cursore");
        QTest::newRow("transazione") << true << false;
        QTest::newRow("da sola") << false << false;
        QTest::newRow("transazione, un recordset su una riga") << true << true;
        QTest::newRow("da sola, un recordset su una riga") << false << true;
    }
    void attendeLaScritturaDiUnAltro() {
        QFETCH(bool, transazione);
        QFETCH(bool, cursore);
        const QString p = CopiaMaster();
        jet::DatabasePtr db = jet::OpenDatabase(p);
        // A table recordset stands on its first row, its statement open.
        jet::RecordsetPtr valute = db->OpenRecordset("T_Valute", jet::dbOpenTable);
        if (!cursore) valute->Close();
        ScritturaAltrui altro(p, "INSERT INTO CFG (dsc, sVal, nVal) VALUES ('Altrui', '', 1)", 500);
        QVERIFY(altro.Pronta());
        QCOMPARE(NumeroErrore([&] { ScriviNostra(*db, transazione); }), 0L);
        altro.Termina();
        // The other program's commit was not kept waiting by our read either.
        QCOMPARE(altro.Errori(), QString());
        QCOMPARE(RigheCfg(*db, "Nostra"), 1);
        QCOMPARE(RigheCfg(*db, "Altrui"), 1);
        if (cursore) QVERIFY(!valute->Eof());
    }

    void unaScritturaPiuLungaRifiuta() {
        const QString p = CopiaMaster();
        jet::DatabasePtr db = jet::OpenDatabase(p);
        jet::ImpostaAttesaBlocchi(300);
        int segnali = 0;
        jet::SegnaleAttesa([&] { ++segnali; });
        ScritturaAltrui altro(p, "INSERT INTO CFG (dsc, sVal, nVal) VALUES ('Altrui', '', 1)", -1);
        QVERIFY(altro.Pronta());
        for (const bool transazione : {true, false})
            QCOMPARE(NumeroErrore([&] { ScriviNostra(*db, transazione); }),
                     jet::err::BloccatoInScrittura);
        QCOMPARE(db->LivelloTransazione(), 0);
        QCOMPARE(jet::ScrittureAperte(), 0);
        // The hourglass was asked for, once per wait.
        QCOMPARE(segnali, 2);
        altro.Termina();
        QCOMPARE(altro.Errori(), QString());
        QCOMPARE(RigheCfg(*db, "Nostra"), 0);
        QCOMPARE(RigheCfg(*db, "Altrui"), 1);
        // Once the other is done, the same write goes through.
        ScriviNostra(*db, true);
        QCOMPARE(RigheCfg(*db, "Nostra"), 1);
    }

    void righeRilette() {
        // A row found before the wait and changed inside the transaction:
        // what the other program wrote meanwhile counts, as when two users
        // take the next transfer number.
        const QString p = CopiaMaster();
        jet::DatabasePtr db = jet::OpenDatabase(p);
        jet::RecordsetPtr cont = db->OpenRecordset("T_Cont", jet::dbOpenTable);
        cont->setIndex("00i");
        cont->Seek(">=", 0);
        QVERIFY(!cont->NoMatch());
        const int prima = cont->Fields("ID").Value().toInt();
        ScritturaAltrui altro(p, "UPDATE T_Cont SET ID=ID+1", 500);
        QVERIFY(altro.Pronta());
        QCOMPARE(NumeroErrore([&] {
                     jet::Transazione t(*db);
                     const int n = cont->Fields("ID").Value().toInt() + 1;
                     cont->Edit();
                     cont->Fields("ID") = n;
                     cont->Update();
                     t.Commit();
                 }),
                 0L);
        altro.Termina();
        QCOMPARE(altro.Errori(), QString());
        auto rs = db->OpenRecordset("SELECT ID FROM T_Cont", jet::dbOpenSnapshot);
        QCOMPARE(rs->Fields(0).Value().toInt(), prima + 2);
    }
};

ZOQ_TEST(tst_AttesaBlocchi)
#include "tst_AttesaBlocchi.moc"
