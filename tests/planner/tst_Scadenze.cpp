// Generation of a rule's rows: the fields and the sign rule, transfers as
// all their legs, regeneration around settled rows, the end date, the two
// questions, one write per run, and totals that stay exact.
#include <QProgressBar>
#include <QTest>

#include "planner/Scadenze.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"
#include "startup/modUtilKTV.h"
#include "tests/planner/Scadenzario.h"
#include "tests/support/copione.h"
#include "tests/support/discopieno.h"
#include "tests/support/registro.h"
#include "tests/support/vfsguasto.h"

using namespace zoqtest;

namespace {

// Builds a rule from the values of its boxes, saves it with Salva, runs the generation through
// Genera or Ricalcola and reads the outcome back from T_Mov and from the rule's own nrscadenze and
// lastdate. The count and the end date are taken from the values passed to the run, so a test can
// change them without saving again, while the category is read from the stored rule. Failure tests
// take a picture of rows and totals first and compare it afterwards. Rapporti collects the error
// reports while it lives, so its place in a test decides which runs it hears.
struct Rapporti {
    QStringList procedure;
    QList<long> numeri;
    Rapporti() {
        // The lambda keeps a pointer to this object, so the object must stay where it was built
        // and must remove the reporter before it goes.
        ImpostaSegnalatoreErrori([this](long n, const QString&, const QString& procedura) {
            procedure << procedura;
            numeri << n;
        });
    }
    // Takes the lambda away; left in place, the next report would write into destroyed lists.
    ~Rapporti() { ImpostaSegnalatoreErrori({}); }
};

}  // namespace

class tst_Scadenze : public QObject {
    Q_OBJECT
private slots:
    // An income or expense rule puts the amount without its sign in its own column, so -50 on
    // income gives Ent 50. A rule of the mixed category lets the sign choose: -50 gives Usc 50 and
    // 30 gives Ent 30.
    void segno_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("importo");
        QTest::addColumn<double>("ent");
        QTest::addColumn<double>("usc");
        QTest::newRow("entrata negativa") << 0 << "-50" << 50.0 << 0.0;
        QTest::newRow("uscita positiva") << 1 << "50" << 0.0 << 50.0;
        QTest::newRow("entrambe negativa") << 2 << "-50" << 0.0 << 50.0;
        // Zero has no side to choose; the case shows that the row is written all the same, with
        // both columns at 0.
        QTest::newRow("entrambe zero") << 2 << "0" << 0.0 << 0.0;
        QTest::newRow("entrambe positiva") << 2 << "30" << 30.0 << 0.0;
    }
    void segno() {
        QFETCH(int, tipo);
        QFETCH(QString, importo);
        QFETCH(double, ent);
        QFETCH(double, usc);
        Scadenzario s;
        ValoriScadenza v = s.Movimento(tipo == 0 ? s.entrate : tipo == 1 ? s.uscite : s.varie,
                                       importo);
        // One occurrence, so that the recordset must reach its end after a single MoveNext.
        v.PerN = "1";
        const int id = s.Salva(v);
        QVERIFY(s.Genera(id, v));
        auto rs = s.r.archivio.db().OpenRecordset("SELECT * FROM T_Mov", jet::dbOpenSnapshot);
        QVERIFY(!rs->Eof());
        QCOMPARE(rs->Fields("Ent").Value().toDouble(), ent);
        QCOMPARE(rs->Fields("Usc").Value().toDouble(), usc);
        QCOMPARE(rs->Fields("Desc").Value().toString(), QString("Affitto"));
        QCOMPARE(rs->Fields("check").Value().toString(), QString("c"));
        QCOMPARE(rs->Fields("Rif").Value().toString(), QString("R1"));
        QCOMPARE(rs->Fields("RisorsaID").Value().toInt(), s.banca);
        QCOMPARE(rs->Fields("GruppoID").Value().toInt(), v.GruppoID);
        // A Null field comes back as an invalid QVariant. Reading it with toInt would give 0 and
        // hide the difference between no subcategory and the number 0.
        QVERIFY(!rs->Fields("SottogruppoID").Value().isValid());
        QCOMPARE(rs->Fields("ScadenzaID").Value().toInt(), id);
        // A plain movement starts with a Null settlement mark, while the legs of a transfer start
        // with an empty string, as the lists in the transfer tests show.
        QVERIFY(!rs->Fields("sal").Value().isValid());
        QCOMPARE(rs->Fields("Giroconto").Value().toInt(), 0);
        QCOMPARE(rs->Fields("dtA").Value().toDate(), QDate(2024, 1, 10));
        rs->MoveNext();
        QVERIFY(rs->Eof());
        QCOMPARE(s.Campo(id, "nrscadenze").toInt(), 1);
        QCOMPARE(s.Campo(id, "lastdate").toDate(), QDate(2024, 1, 10));
    }

    // Five occurrences of a transfer with one withdrawal and two deposits: 5 x 3 = 15 rows, and
    // the 130 withdrawn equals the 100 and 30 paid in.
    void giroconti() {
        Scadenzario s;
        s.r.archivio.db().Execute("INSERT INTO T_Modalita (Desc, RisorsaID) VALUES ('Bonifico', ?)",
                                  {s.banca});
        ValoriScadenza v = s.Giroconto(true);
        // The highest key is that of the payment mode inserted just above.
        v.Trasferimento.GirModalitaID =
            s.r.archivio.Valore("SELECT max(ModalitaID) FROM T_Modalita").toInt();
        const int contatore = s.r.archivio.Valore("SELECT ID FROM T_Cont").toInt();
        const int id = s.Salva(v);
        QVERIFY(s.Genera(id, v));

        // The counter holds the last transfer number given out. It grows by one per occurrence,
        // not per leg, so fifteen rows use five numbers.
        QCOMPARE(s.r.archivio.Valore("SELECT ID FROM T_Cont").toInt(), contatore + 5);
        QCOMPARE(s.r.archivio.Valore("SELECT count(DISTINCT Giroconto) FROM T_Mov").toInt(), 5);
        QCOMPARE(s.r.archivio.Valore("SELECT count(*) FROM T_Mov WHERE ScadenzaID=?", {id}).toInt(), 15);
        // The rows come by date and the first three are the legs of January. The two numbers are
        // money in, then money out.
        QCOMPARE(s.Righe(id).mid(0, 3),
                 QStringList({"10/01/2024 banca 0 130 '' G", "10/01/2024 cassa 100 0 '' G",
                              "10/01/2024 carta 30 0 '' G"}));
        // The withdrawal alone has the payment mode; each occurrence its number.
        QCOMPARE(s.r.archivio.Valore("SELECT count(*) FROM T_Mov WHERE ModalitaID IS NOT NULL "
                                     "AND Usc=130 AND RisorsaID=?", {s.banca}).toInt(), 5);
        // Without the filter on account and amount the count is still 5, so no deposit leg has a
        // payment mode.
        QCOMPARE(s.r.archivio.Valore("SELECT count(*) FROM T_Mov WHERE ModalitaID IS NOT NULL")
                     .toInt(), 5);
        // The third number given out belongs to the third month: its three legs share it and are
        // dated 10 March.
        QCOMPARE(s.r.archivio.Valore("SELECT count(*) FROM T_Mov WHERE Giroconto=? ",
                                     {contatore + 3}).toInt(), 3);
        QCOMPARE(s.r.archivio.Valore("SELECT dtA FROM T_Mov WHERE Giroconto=? LIMIT 1",
                                     {contatore + 3}).toDate(), QDate(2024, 3, 10));
        s.TotaliEsatti();
    }

    void rigenerazione() {
        Scadenzario s;
        ValoriScadenza v = s.Movimento(s.uscite, "50");
        const int id = s.Salva(v);
        QVERIFY(s.Genera(id, v));
        QList<int> ids = s.MovID(id);
        QCOMPARE(ids.size(), 5);
        // The March row, in the middle, is settled, so the new run has rows to replace both before
        // and after it.
        s.Salda(ids[2]);
        const double saldo = s.r.Campo("Saldo", s.banca);
        QCOMPARE(saldo, 950.0);

        v.Importo = "70";
        s.Salva(v, id);
        QVERIFY(s.Genera(id, v));
        // March keeps its old 50 and gets no second row of 70 on the same date; the other four are
        // written anew with the new amount.
        QCOMPARE(s.Righe(id), QStringList({"10/01/2024 banca 0 70 Null 0",
                                           "10/02/2024 banca 0 70 Null 0",
                                           "10/03/2024 banca 0 50 '*' 0",
                                           "10/04/2024 banca 0 70 Null 0",
                                           "10/05/2024 banca 0 70 Null 0"}));
        // The same key proves that the settled row was left alone, not deleted and written again
        // with equal values.
        QCOMPARE(s.MovID(id)[2], ids[2]);
        // The settled occurrence counts too: the run wrote four rows, but the schedule has five.
        QCOMPARE(s.Campo(id, "nrscadenze").toInt(), 5);
        QCOMPARE(s.Campo(id, "lastdate").toDate(), QDate(2024, 5, 10));
        // Replacing unsettled rows, even with another amount, must not move the account's balance.
        QCOMPARE(s.r.Campo("Saldo", s.banca), saldo);
        s.TotaliEsatti();

        // A shorter schedule: the later unsettled rows go, the settled one stays.
        v.PerN = "2";
        QVERIFY(s.Genera(id, v));
        QCOMPARE(s.Righe(id), QStringList({"10/01/2024 banca 0 70 Null 0",
                                           "10/02/2024 banca 0 70 Null 0",
                                           "10/03/2024 banca 0 50 '*' 0"}));
        // Three rows remain but the count says 2: it is the length of the schedule, which the
        // settled March row now lies beyond.
        QCOMPARE(s.Campo(id, "nrscadenze").toInt(), 2);
    }

    void giroSaldatoInParte() {
        Scadenzario s;
        ValoriScadenza v = s.Giroconto(false);
        v.PerN = "2";
        const int id = s.Salva(v);
        QVERIFY(s.Genera(id, v));
        // The deposit of the first transfer settled: its withdrawal stays too.
        const QList<int> ids = s.MovID(id);
        // Index 1 is the cash leg, since the withdrawal of the same date comes first.
        s.Salda(ids[1]);
        // With a single deposit the total and the first deposit are the same sum, so both change
        // together.
        v.Trasferimento.GirImp = v.Trasferimento.GirImp1 = 80;
        s.Salva(v, id);
        QVERIFY(s.Genera(id, v));
        QCOMPARE(s.Righe(id), QStringList({"10/01/2024 banca 0 100 '' G",
                                           "10/01/2024 cassa 100 0 '*' G",
                                           "10/02/2024 banca 0 80 '' G",
                                           "10/02/2024 cassa 80 0 '' G"}));
        // One settled leg holds the whole transfer: both rows of January keep their keys and the
        // old 100. Rewriting only the withdrawal at 80 would leave the two sides unequal. February
        // has no settled leg and is replaced.
        QCOMPARE(s.MovID(id).mid(0, 2), ids.mid(0, 2));
        s.TotaliEsatti();
    }

    void dataFinale() {
        Scadenzario s;
        ValoriScadenza v = s.Movimento(s.uscite, "10");
        // With the count switched off and its box emptied, the end date alone stops the run.
        v.PerNVolte = false;
        v.PerN.clear();
        // The end date is included: 10 January, 10 February and 10 March give three rows.
        v.Al = "10-03-2024";
        const int id = s.Salva(v);
        QVERIFY(s.Genera(id, v));
        QCOMPARE(s.Righe(id).size(), 3);
        QCOMPARE(s.Campo(id, "lastdate").toDate(), QDate(2024, 3, 10));

        // Before the first occurrence: nothing, and the date value 0.
        v.Al = "09-01-2024";
        QVERIFY(s.Genera(id, v));
        // The three rows of the run before are gone: a run that yields no occurrence still clears
        // the unsettled ones.
        QCOMPARE(s.Righe(id), QStringList());
        QCOMPARE(s.Campo(id, "lastdate").toDouble(), 0.0);
        QCOMPARE(s.Campo(id, "nrscadenze").toInt(), 0);
    }

    void domande() {
        Scadenzario s;
        Copione c;
        ValoriScadenza v = s.Movimento(s.uscite, "10");
        v.TpoPer = 0;
        v.Per = -1;
        const int id = s.Salva(v);
        QVERIFY(s.Genera(id, v));

        v.PerN = "301";
        // The answer is queued before the run that asks. MsgBox counts further down show that the
        // other runs asked nothing.
        c.Rispondi("MsgBox", win::Pulsante::No);
        QVERIFY(!s.Genera(id, v));
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Stai creando molte scadenze, (301), sei sicuro?"));
        // 300 passes without a question and 301 asks, so the limit itself is still allowed.
        v.PerN = "300";
        QVERIFY(s.Genera(id, v));
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(s.Righe(id).size(), 300);

        v.PerNVolte = false;
        v.PerN.clear();
        v.Dal = "01-01-2024";
        v.TpoPer = 2;
        v.Per = 0;
        // From 1 January 2024 to 1 January 2028 there are 1461 days, and 40 more reach 10
        // February: 1501 days ask. The day before, 1500, does not.
        v.Al = "10-02-2028";
        s.Salva(v, id);
        c.Rispondi("MsgBox", win::Pulsante::No);
        QVERIFY(!s.Genera(id, v));
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("L'intervallo di date (dal 01-01-2024 al 10-02-28) è elevato, vuoi "
                         "continuare?"));
        // After No the 300 rows of the earlier run and their count stand, although the rule itself
        // has already been saved with its new dates.
        QCOMPARE(s.Righe(id).size(), 300);
        QCOMPARE(s.Campo(id, "nrscadenze").toInt(), 300);
        v.Al = "09-02-2028";
        QVERIFY(s.Genera(id, v));
        QCOMPARE(c.Conta("MsgBox"), 2);
        // Four years of twelve months and two months of 2028 make 50.
        QCOMPARE(s.Righe(id).size(), 50);  // the 1st of each month to February 2028
    }

    void noNonCambiaNulla() {
        Scadenzario s;
        Copione c;
        ValoriScadenza v = s.Movimento(s.uscite, "10");
        const int id = s.Salva(v);
        QVERIFY(s.Genera(id, v));
        // All movements are compared, not just the rule's, so that a change to any other row would
        // show too.
        const QStringList prima = s.r.Movimenti();
        v.PerN = "400";
        c.Rispondi("MsgBox", win::Pulsante::No);
        QVERIFY(!s.Genera(id, v));
        QCOMPARE(s.r.Movimenti(), prima);
        QCOMPARE(s.Campo(id, "nrscadenze").toInt(), 5);
        QCOMPARE(s.Campo(id, "lastdate").toDate(), QDate(2024, 5, 10));
        QVERIFY(!Ricalcola(id + 1, CaselleDi(v), nullptr));  // no such rule
    }

    // The failing insert is chosen so that work is already done when it comes: two rows written in
    // the first case, the withdrawal without its deposits in the second.
    void guastoAMeta_data() {
        QTest::addColumn<bool>("giroconto");
        QTest::addColumn<int>("inserimento");  // the insert that fails
        QTest::newRow("terzo movimento") << false << 3;
        QTest::newRow("seconda gamba") << true << 2;
    }
    void guastoAMeta() {
        QFETCH(bool, giroconto);
        QFETCH(int, inserimento);
        Scadenzario s;
        ValoriScadenza v = giroconto ? s.Giroconto(true) : s.Movimento(s.uscite, "10");
        const int id = s.Salva(v);
        QVERIFY(s.Genera(id, v));
        // The first occurrence is settled and so is not inserted again. The inserts counted below
        // start from February: the third is April, or for the transfer the second leg of February.
        s.Salda(s.MovID(id)[0]);
        const QStringList movimenti = s.r.Movimenti(), totali = s.r.Totali();
        // Transfer numbers are taken during the run, so the counter must go back with the rows.
        const QVariant contatore = s.r.archivio.Valore("SELECT ID FROM T_Cont");

        s.r.archivio.db().Execute("CREATE TEMP TABLE conta (n INTEGER)");
        s.r.archivio.db().Execute("INSERT INTO conta VALUES (0)");
        // RAISE(ABORT) undoes only the failing statement and leaves the transaction open with the
        // earlier inserts in it. Their removal is therefore the run's own work, which is what the
        // test looks at.
        s.r.archivio.db().Execute(
            QString("CREATE TEMP TRIGGER guasto BEFORE INSERT ON T_Mov BEGIN "
                    "UPDATE conta SET n=n+1; SELECT RAISE(ABORT, 'guasto') "
                    "WHERE (SELECT n FROM conta)=%1; END")
                .arg(inserimento));
        // One more occurrence than before, so a count of 6 tells a completed run from the 5 of an
        // undone one.
        v.PerN = "6";
        QWidget finestra;
        // The window owns the bar. The run disables the window that holds the bar it was given and
        // must enable it again even when it fails.
        auto* bar = new QProgressBar(&finestra);
        bool disabilitata = false;
        // Seen as the bar moves: the events that a timer needs run only
        // about fifty times a second, and a run that fails early may let
        // none through.
        QObject::connect(bar, &QProgressBar::valueChanged, &finestra,
                         [&] { disabilitata = !finestra.isEnabled(); });
        {
            Rapporti rapporti;
            QVERIFY(!Ricalcola(id, CaselleDi(v), bar));
            // One report only, in the name of the inner procedure that failed; the caller adds
            // none.
            QCOMPARE(rapporti.procedure, QStringList{"frmStrScad!ScriviMov"});
        }
        QVERIFY(disabilitata);
        QVERIFY(finestra.isEnabled());
        // The trigger has to go before the last run, which would otherwise meet it again.
        s.r.archivio.db().Execute("DROP TRIGGER guasto");
        QCOMPARE(s.r.Movimenti(), movimenti);
        QCOMPARE(s.r.Totali(), totali);
        QCOMPARE(s.r.archivio.Valore("SELECT ID FROM T_Cont"), contatore);
        QCOMPARE(s.Campo(id, "nrscadenze").toInt(), 5);
        QCOMPARE(s.Campo(id, "lastdate").toDate(), QDate(2024, 5, 10));
        // The movements' recordset is shared, so a new record left pending by the failed insert
        // would still be there for whoever uses it next.
        QCOMPARE(DatiArchivio().rsMov->EditMode(), int(jet::dbEditNone));

        // The next run goes through.
        QVERIFY(s.Genera(id, v));
        QCOMPARE(s.Campo(id, "nrscadenze").toInt(), 6);
    }

    // A disk that fills at the run's first write or at its commit: told at
    // once, nothing of the run left, and the same run goes through once
    // there is room.
    void discoPieno_data() {
        QTest::addColumn<int>("budget");
        QTest::newRow("alla prima scrittura") << 0;
        // The new rows stay in memory until the commit, which fails.
        QTest::newRow("al commit") << 32 * 1024;
    }
    void discoPieno() {
        QFETCH(int, budget);
        // Declared before the archive's fixture, so that it is in place when the archive opens and
        // is destroyed after it.
        VfsGuasto disco;
        Scadenzario s;
        ValoriScadenza v = s.Movimento(s.uscite, "10");
        const int id = s.Salva(v);
        QVERIFY(s.Genera(id, v));
        s.Salda(s.MovID(id)[0]);
        const QStringList movimenti = s.r.Movimenti(), totali = s.r.Totali();
        // 300 is the highest count that asks no question, so the one MsgBox counted below can only
        // be the report of the full disk.
        v.PerN = "300";
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        // The limit starts here; saving, generating and settling above had all the room they
        // needed.
        disco.Concedi(budget);
        QVERIFY(!Ricalcola(id, CaselleDi(v), nullptr));
        // Shows that the run failed because a write was refused and not for some other reason.
        QVERIFY(disco.Rifiuti() > 0);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 RapportoDiscoPienoDi(DatiArchivio().DbArchivio->Name(), "frmStrScad!Ricalcola"));
        NessunaScritturaAperta();
        QCOMPARE(s.r.Movimenti(), movimenti);
        QCOMPARE(s.r.Totali(), totali);
        QCOMPARE(s.Campo(id, "nrscadenze").toInt(), 5);

        disco.SenzaLimiti();
        QVERIFY(Ricalcola(id, CaselleDi(v), nullptr));
        QCOMPARE(s.Campo(id, "nrscadenze").toInt(), 300);
        QCOMPARE(s.r.archivio.Valore("SELECT count(*) FROM T_Mov WHERE ScadenzaID=?", {id}).toInt(),
                 300);
        // Still the message of the failed run: the repeated one neither reports nor asks.
        QCOMPARE(c.Conta("MsgBox"), 1);
        s.TotaliEsatti();
        NessunaScritturaAperta();
    }

    void errori() {
        Scadenzario s;
        ValoriScadenza v = s.Movimento(s.uscite, "10");
        const int id = s.Salva(v);
        QVERIFY(s.Genera(id, v));
        const QStringList movimenti = s.r.Movimenti();
        // Made after the good run, it hears the three failures below, in order.
        Rapporti rapporti;

        // 40000 is above 32767, the highest 16-bit number, and is reported as 6, Visual Basic's
        // overflow.
        v.PerN = "40000";
        QVERIFY(!s.Genera(id, v));
        // A rule without a category cannot choose its amount's column.
        s.r.archivio.db().Execute("UPDATE T_Scadenze SET GruppoID=NULL WHERE ScadenzaID=?", {id});
        v.PerN = "5";
        QVERIFY(!s.Genera(id, v));
        QCOMPARE(s.r.Movimenti(), movimenti);

        // Without the counter row no transfer is written.
        const int g = s.Salva(s.Giroconto(false));
        // A transfer takes its number from this row. The missing row is reported as 3021, and the
        // movements stay as they were.
        s.r.archivio.db().Execute("DELETE FROM T_Cont");
        QVERIFY(!s.Genera(g, s.Giroconto(false)));
        QCOMPARE(s.r.Movimenti(), movimenti);
        QCOMPARE(rapporti.procedure, QStringList({"frmStrScad!Ricalcola", "frmStrScad!ScriviMov",
                                                  "frmStrScad!ScriviMov"}));
        // One number per failure, in step with the procedures: the count too large, the Null
        // category, the missing counter.
        QCOMPARE(rapporti.numeri, QList<long>({6, 94, 3021}));
    }

    void eliminaNonSaldati() {
        Scadenzario s;
        const int id = s.Salva(s.Movimento(s.uscite, "10"));
        int giorno = 1;
        // One row per mark on 1 to 5 January, so the date tells which is left. Only the asterisk
        // counts as settled: Null, empty, a blank and any other letter are deleted.
        for (const QVariant& sal : {QVariant(), QVariant(""), QVariant(" "), QVariant("x"),
                                    QVariant("*")})
            s.r.archivio.db().Execute(
                "INSERT INTO T_Mov (dtA, RisorsaID, Usc, sal, ScadenzaID) VALUES (?,?,0,?,?)",
                {QDate(2024, 1, giorno++), s.banca, sal, id});
        // An unsettled row of another rule, which the deletion must not touch.
        s.r.archivio.db().Execute(
            "INSERT INTO T_Mov (dtA, RisorsaID, Usc, ScadenzaID) VALUES (?,?,0,?)",
            {QDate(2024, 1, 9), s.banca, id + 1});
        // EliminaNonSaldati takes no argument: it works on the rule where the shared recordset
        // stands, so that has to be found first.
        QVERIFY(TrovaID(DatiArchivio().rsScadenze, id));
        EliminaNonSaldati();
        QCOMPARE(s.Righe(id), QStringList{"05/01/2024 banca 0 0 '*' 0"});
        QCOMPARE(s.Righe(id + 1).size(), 1);
    }
};

ZOQ_TEST(tst_Scadenze)
#include "tst_Scadenze.moc"
