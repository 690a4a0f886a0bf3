// The reorganisation of balances and totals: the dialog's two choices,
// transfers, many transactions, and an error that changes nothing.
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "archives/frmVarRiorganizzazione.h"
#include "startup/AvviaRiorganizzazione.h"
#include "startup/DatiArchivio.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/discopieno.h"
#include "tests/support/finestre.h"
#include "tests/support/registro.h"
#include "tests/support/vfsguasto.h"

using namespace zoqtest;

namespace {

// Ent and Usc are variants so that a row can also be stored without an amount (null), as the error
// test needs. Of the sal values used here only "*" makes a row settled; null and "x" leave it out
// of balances and totals. A giroconto other than 0 marks a transfer.
void Movimento(jet::Database& db, int risorsa, const QDate& d, QVariant ent, QVariant usc,
               const QVariant& sal, int giroconto = 0) {
    db.Execute("INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto) VALUES (?,?,?,?,?,?)",
               {d, risorsa, ent, usc, sal, giroconto});
}

// T_Totali as "account date flag Ent Usc" lines, in key order.
QStringList Totali(ArchivioAperto& a) {
    QStringList r;
    auto rs = a.db().OpenRecordset(
        "SELECT RisorsaID, dtA, Giroconto, Ent, Usc FROM T_Totali ORDER BY RisorsaID, dtA, "
        "Giroconto",
        jet::dbOpenSnapshot);
    // Amounts print in the general number format, so 50.0 comes out as "50" and 0.2 as "0.2"; the
    // expected lines below are written that way.
    for (; !rs->Eof(); rs->MoveNext())
        r << QString("%1 %2 %3 %4 %5")
                 .arg(rs->Fields(0).Value().toInt())
                 .arg(rs->Fields(1).Value().toDateTime().date().toString("dd/MM/yyyy"))
                 .arg(rs->Fields(2).Value().toBool() ? "G" : "-")
                 .arg(rs->Fields(3).Value().toDouble())
                 .arg(rs->Fields(4).Value().toDouble());
    return r;
}

// The column name is pasted into the SQL, since a column cannot be a bound parameter; pass only
// literals. Accounts are inserted without an id and the tests count on 1, 2, 3 in order of
// insertion.
double Campo(ArchivioAperto& a, const char* campo, int risorsa = 1) {
    return a.Valore(QString("SELECT %1 FROM T_Risorse WHERE RisorsaID=?").arg(campo), {risorsa})
        .toDouble();
}

// The fixture: opening balance 100, a settled +50 on 10/03/2024, an
// unsettled +30, a wrong balance 999 and a stray totals row.
void Prepara(ArchivioAperto& a) {
    jet::Database& db = a.db();
    db.Execute(
        "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES "
        "('Cassa',0,1,100,999)");
    // Of the two rows only this one counts. Worked forwards the final balance is 100 + 50 = 150;
    // worked backwards the opening balance is 999 - 50 = 949.
    Movimento(db, 1, QDate(2024, 3, 10), 50, 0, "*");
    Movimento(db, 1, QDate(2024, 4, 2), 30, 0, QVariant());
    // No movement stands behind this row of 7 and 7 in the year 2000, so whether it is still there
    // tells if a rebuild took place.
    db.Execute("INSERT INTO T_Totali (dtA, RisorsaID, Giroconto, Ent, Usc) VALUES (?,1,0,7,7)",
               {QDate(2000, 1, 1)});
}

// The dialog with one of its options, started.
void Avvia(bool iniDaFin) {
    // A failed QVERIFY in here leaves only this helper: the calling test goes on with no rebuild
    // done and the form still loaded.
    frmVarRiorganizzazione& f = frmVarRiorganizzazione::Istanza();
    // The choice that works out the final balance must be the preset one. The form is unloaded at
    // the end, so the next call checks the preset on a new instance.
    QVERIFY(f.optFin2Ini->isChecked());
    (iniDaFin ? f.optIni2Fin : f.optFin2Ini)->setChecked(true);
    // click() runs the connected slots before it returns, so the form is not unloaded in the
    // middle of the work.
    f.cmdAvvia->click();
    frmVarRiorganizzazione::Scarica();
}

}  // namespace

// Each test opens an archive of its own, so account ids start again from 1 and no test sees
// another's rows.
class tst_Riorganizzazione : public QObject {
    Q_OBJECT
private slots:
    void saldoFinaleDalSaldoIniziale() {
        ArchivioAperto a;
        Copione c;
        Prepara(a);
        Avvia(false);
        // 100 + 50: the wrong 999 is replaced, not added to, and the unsettled 30 stays out.
        QCOMPARE(Campo(a, "Saldo"), 150.0);
        QCOMPARE(Campo(a, "SaldoIni"), 100.0);
        // One settled row yields two totals rows, one for its month dated the 1st and one for its
        // year dated 31 December. The stray row of 2000 is gone.
        QCOMPARE(Totali(a), (QStringList{"1 01/03/2024 - 50 0", "1 31/12/2024 - 50 0"}));
        QCOMPARE(c.Chiamate().size(), 0);
        // Run again on a consistent archive: nothing moves.
        QVERIFY(AvviaRiorganizzazione(true));
        // This run goes the other way, from the final balance to the opening one: 150 - 50 gives
        // 100 again.
        QCOMPARE(Campo(a, "SaldoIni"), 100.0);
        QCOMPARE(Campo(a, "Saldo"), 150.0);
    }

    void saldoInizialeDalSaldoFinale() {
        ArchivioAperto a;
        Prepara(a);
        // An account without settled rows (one unsettled) keeps its balance
        // too: it becomes its opening balance.
        a.db().Execute(
            "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES "
            "('Banca',10,1,5,80)");
        Movimento(a.db(), 2, QDate(2024, 4, 3), 0, 12, QVariant());
        Avvia(true);
        // 999 - 50, with the unsettled 30 ignored. The final balance is the starting point here
        // and must stay 999.
        QCOMPARE(Campo(a, "SaldoIni"), 949.0);
        QCOMPARE(Campo(a, "Saldo"), 999.0);
        // With nothing settled there is nothing to subtract, so 80 replaces the old opening
        // balance of 5.
        QCOMPARE(Campo(a, "SaldoIni", 2), 80.0);
        QCOMPARE(Campo(a, "Saldo", 2), 80.0);
    }

    void girocontiESaldiArrotondati() {
        ArchivioAperto a;
        jet::Database& db = a.db();
        db.Execute(
            "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES "
            "('Cassa',0,1,0,0)");
        db.Execute(
            "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES "
            "('Banca',10,1,0.1,0)");
        // The same transfer seen from both accounts: 40 leaves account 1 and enters account 2. The
        // 7 only has to differ from 0 to give the "G" flag in the totals.
        Movimento(db, 1, QDate(2023, 12, 31), 0, 40, "*", 7);
        Movimento(db, 2, QDate(2023, 12, 31), 40, 0, "*", 7);
        Movimento(db, 2, QDate(2024, 1, 1), 0.2, 0, "*");
        // Were this row taken for settled, its null amounts would make the whole rebuild fail, as
        // in unErroreNonCambiaNulla.
        Movimento(db, 2, QDate(2024, 1, 5), QVariant(), QVariant(), "x");  // unsettled: ignored
        QVERIFY(AvviaRiorganizzazione(false));
        // For a movement of 31 December the month row still takes the 1st and the year row the
        // 31st, so the two never share a date. Transfers and ordinary movements have separate
        // rows.
        QCOMPARE(Totali(a), (QStringList{"1 01/12/2023 G 0 40", "1 31/12/2023 G 0 40",
                                         "2 01/12/2023 G 40 0", "2 31/12/2023 G 40 0",
                                         "2 01/01/2024 - 0.2 0", "2 31/12/2024 - 0.2 0"}));
        // Transfers are kept apart in the totals but count in the balance: 0 + 0 - 40.
        QCOMPARE(Campo(a, "Saldo"), -40.0);
        // 0.1 + 40 + 0.2, rounded to 8 decimals after each step.
        QCOMPARE(Campo(a, "Saldo", 2), 40.3);
    }

    void moltiMovimentiComeLeSommeSql() {
        ArchivioAperto a;
        jet::Database& db = a.db();
        for (int r = 0; r < 3; ++r)
            db.Execute(
                "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES (?,0,1,?,0)",
                {QString("R%1").arg(r), r * 10});
        {
            jet::Transazione t(db);
            // The 900 days from 1 January 2020 reach into June 2022, so three years get totals.
            // One row in ten is unsettled, and each multiple of 11 except 0 is a transfer.
            for (int i = 0; i < 2500; ++i)
                Movimento(db, 1 + i % 3, QDate(2020, 1, 1).addDays(i % 900), i % 7, i % 5,
                          i % 10 ? QVariant("*") : QVariant(), i % 11 == 0 ? i : 0);
            // The rows spread over many stretches of MovIDs, with gaps: the
            // rebuild reads the table a stretch at a time.
            db.Execute("UPDATE T_Mov SET MovID = -MovID");
            // Turning the ids negative first keeps new ids from hitting ids not yet changed: 1 *
            // 97 would meet the row 97. Id 2500 ends as 2500 * 97 + 1 = 242501.
            db.Execute("UPDATE T_Mov SET MovID = -MovID * 97 + (-MovID % 3)");
            t.Commit();
        }
        QVERIFY(a.Valore("SELECT max(MovID) FROM T_Mov").toInt() > 200000);
        QVERIFY(AvviaRiorganizzazione(false));
        // Every month row (the 1st) and year row (31 December) as SQL adds them up.
        for (const QString& riga :
             {QString("date(Year(dtA) || '-' || substr('0' || Month(dtA), -2) || '-01')"),
              QString("date(Year(dtA) || '-12-31')")}) {
            // substr with -2 pads the month to two digits: '03' stays '03', '012' becomes '12'.
            // The query groups by account, date and transfer flag, by position.
            const QString gruppi = "SELECT RisorsaID, " + riga +
                                   " AS d, Giroconto<>0 AS g, sum(Ent) AS e, sum(Usc) AS u "
                                   "FROM T_Mov WHERE sal='*' GROUP BY 1,2,3";
            // Without groups the next check would pass while comparing nothing.
            QVERIFY(a.Valore("SELECT count(*) FROM (" + gruppi + ")").toInt() > 10);
            // Counts the groups that have no totals row with the same key and the same sums. The
            // amounts are whole numbers, so comparing them for equality is exact.
            QCOMPARE(
                a.Valore(
                     "SELECT count(*) FROM (" + gruppi +
                     ") AS x WHERE NOT EXISTS (SELECT 1 "
                     "FROM T_Totali AS t WHERE t.RisorsaID=x.RisorsaID AND date(Year(t.dtA) "
                     "|| '-' || substr('0' || Month(t.dtA), -2) || '-' || substr('0' || "
                     "Day(t.dtA), -2))=x.d AND (t.Giroconto<>0)=x.g AND t.Ent=x.e AND t.Usc=x.u)")
                    .toInt(),
                0);
        }
        // The check above cannot notice rows in excess. Here the number of rows must be the month
        // groups plus the year groups, so a leftover or doubled row fails.
        QCOMPARE(a.Valore("SELECT count(*) FROM T_Totali").toInt(),
                 a.Valore("SELECT count(*) FROM (SELECT DISTINCT RisorsaID, Year(dtA), Month(dtA), "
                          "Giroconto<>0 FROM T_Mov WHERE sal='*')")
                         .toInt() +
                     a.Valore("SELECT count(*) FROM (SELECT DISTINCT RisorsaID, Year(dtA), "
                              "Giroconto<>0 FROM T_Mov WHERE sal='*')")
                         .toInt());
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(
                Campo(a, "Saldo", r),
                a.Valore("SELECT R.SaldoIni + sum(M.Ent) - sum(M.Usc) FROM T_Risorse R JOIN "
                         "T_Mov M ON M.RisorsaID=R.RisorsaID WHERE M.sal='*' AND R.RisorsaID=?",
                         {r})
                    .toDouble());
    }

    void unErroreNonCambiaNulla() {
        ArchivioAperto a;
        Copione c;
        Prepara(a);
        // The null is in Ent. A good settled row follows, so the error is not simply at the end of
        // the data.
        Movimento(a.db(), 1, QDate(2024, 5, 1), QVariant(), 3,
                  "*");  // a settled row without amount
        Movimento(a.db(), 1, QDate(2024, 6, 1), 1, 0, "*");
        const QStringList prima = Totali(a);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(!AvviaRiorganizzazione(false));
        const QString testo = c.Ultima("MsgBox").Argomenti["testo"].toString();
        QVERIFY2(
            testo.endsWith("Procedura: frmVarRiorganizzazioneArchivioShow!RiorganizzazioneArchivi"),
            qPrintable(testo));
        QCOMPARE(c.Conta("MsgBox"), 1);
        // The stray row of 2000 is still there, though a rebuild that goes through removes it.
        QCOMPARE(Totali(a), prima);
        QCOMPARE(Campo(a, "Saldo"), 999.0);

        // Inside a caller's transaction only the rebuild is undone.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        a.db().BeginTrans();
        a.db().Execute("UPDATE T_Risorse SET Desc='Cassa nuova' WHERE RisorsaID=1");
        QVERIFY(!AvviaRiorganizzazione(true));
        // The failed rebuild must leave the caller's transaction open at level 1, or the
        // CommitTrans below would have nothing to commit.
        QCOMPARE(a.db().LivelloTransazione(), 1);
        a.db().CommitTrans();
        QCOMPARE(a.Valore("SELECT Desc FROM T_Risorse WHERE RisorsaID=1").toString(),
                 QString("Cassa nuova"));
        QCOMPARE(Campo(a, "SaldoIni"), 100.0);
        QCOMPARE(Totali(a), prima);

        // And a good rebuild inside it commits with the caller.
        a.db().Execute("DELETE FROM T_Mov WHERE Ent IS NULL");
        // The row behind the error was deleted before this transaction began, so the Rollback does
        // not bring it back.
        a.db().BeginTrans();
        QVERIFY(AvviaRiorganizzazione(false));
        a.db().Rollback();
        // The rebuild succeeded, yet the old totals are back after the Rollback: it had not
        // committed anything on its own.
        QCOMPARE(Totali(a), prima);
    }

    // A disk that fills, at once or part way through: told at once, the
    // archive as it was; with room the rebuild goes through.
    void discoPieno_data() {
        QTest::addColumn<int>("budget");
        QTest::newRow("subito") << 0;
        QTest::newRow("a metà") << 16 * 1024;
    }
    void discoPieno() {
        QFETCH(int, budget);
        // Declared before the archive, so it is in place when the archive opens and is destroyed
        // only after it.
        VfsGuasto disco;
        ArchivioAperto a;
        Copione c;
        Prepara(a);
        // 400 settled rows nine days apart run from 2000 to October 2009, which gives the rebuild
        // many month and year rows to write.
        for (int i = 0; i < 400; ++i)
            Movimento(a.db(), 1, QDate(2000, 1, 1).addDays(i * 9), 1, 0, "*");
        const QStringList prima = Totali(a);
        // The limit comes only after the fixture is written, or the inserts above would be the
        // ones to fail.
        disco.Concedi(budget);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(!AvviaRiorganizzazione(false));
        // Shows that the failure came from refused writes and not from some other error.
        QVERIFY(disco.Rifiuti() > 0);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(
            c.Ultima("MsgBox").Argomenti["testo"].toString(),
            RapportoDiscoPienoDi(DatiArchivio().DbArchivio->Name(),
                                 "frmVarRiorganizzazioneArchivioShow!RiorganizzazioneArchivi"));
        NessunaScritturaAperta();
        QCOMPARE(Totali(a), prima);
        QCOMPARE(Campo(a, "Saldo"), 999.0);

        disco.SenzaLimiti();
        QVERIFY(AvviaRiorganizzazione(false));
        QCOMPARE(c.Conta("MsgBox"), 1);
        // 100 + 50 + 400 rows of 1 each. The message count above is still 1, so the second run
        // said nothing.
        QCOMPARE(Campo(a, "Saldo"), 550.0);
        NessunaScritturaAperta();
    }

    void dialogo() {
        ArchivioAperto a;
        Finestre w;
        frmVarRiorganizzazione& f = frmVarRiorganizzazione::Istanza();
        QCOMPARE(f.windowTitle(), QString("Riorganizzazione archivio"));
        QCOMPARE(f.property("HelpContextID").toInt(), 90);
        QVERIFY(f.Label1->text().startsWith("Questa funzione deve essere utilizzata"));
        QCOMPARE(f.cmdAvvia->text(), QString("&Avvia elaborazione"));
        // Registered before exec(), which returns only once the dialog is closed; without this
        // click the test would hang there.
        w.Quando("frmVarRiorganizzazione",
                 [](QWidget* d) { d->findChild<QAbstractButton*>("cmdEsci")->click(); });
        f.exec();
        QCOMPARE(w.Rimaste(), 0);
        frmVarRiorganizzazione::Scarica();
    }
};

ZOQ_TEST(tst_Riorganizzazione)
#include "tst_Riorganizzazione.moc"
