// The transaction store on the register sheet: saving, abandoning and
// deleting rows, mandatory data, balance limits, and writes that fail.
#include <QLabel>
#include <QTest>

#include "analyses/frmAnaTotali.h"
#include "platform/grid/F1Book.h"
#include "register/CancellaRec.h"
#include "register/ColonneGriglia.h"
#include "register/MostraStop.h"
#include "register/SalvaRec.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "register/frmMain.h"
#include "startup/modGenerale.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"
#include "tests/support/registromov.h"

using namespace zoqtest;

namespace {

// The error reports shown meanwhile, by procedure.
struct RapportiSalva {
    // Names are kept in order of arrival, so a test can check both how many reports came and from
    // where.
    QStringList procedure;
    RapportiSalva() {
        // The handler captures this object, so it must not stay installed after the object is
        // gone.
        ImpostaSegnalatoreErrori(
            [this](long, const QString&, const QString& procedura) { procedure << procedura; });
    }
    // Puts an empty handler in place before the captured list is destroyed.
    ~RapportiSalva() { ImpostaSegnalatoreErrori({}); }
};

// On an empty table max() yields null, which toInt() turns into 0.
int UltimoID(Registro& r) { return r.archivio.Valore("SELECT max(MovID) FROM T_Mov").toInt(); }

// Reads the ID from the sheet, not the archive, so comparing it with UltimoID shows that the
// stored key came back to the row.
int CellaID(Registro& r, int riga) { return int(r.grd->NumeroCella(riga, NumColonna("ID"))); }

// Totals are keyed by date: the first day for a month, the last day for a year. Transactions in
// March 2005 must show up under both keys.
const QDate kMarzo(2005, 3, 1);
const QDate kAnno(2005, 12, 31);

}  // namespace

// Each slot builds its own Registro, with an archive and a sheet, and a Copione that answers
// message boxes and records them. Rows are entered through Nuovo and Modifica, which lead to a
// save, and the outcome is then compared in the places that must agree: the sheet, T_Mov, the
// stored totals, the account balance and the totals on display.
class tst_SalvaRec : public QObject {
    Q_OBJECT
private slots:
    void modificaESaldatura() {
        Registro r;
        Copione c;
        const int banca = r.Risorsa("Banca");
        r.Mostra(3, 2005, banca);

        const int riga = r.Nuovo(r.Movimento(10, banca, 100, 0, true));
        // Zero means no row is open for editing. After a refused or failed save it holds the row's
        // number instead.
        QCOMPARE(RigaInModifica, short(0));
        // Counts the stored rows of the month, without the blank line for a new transaction.
        QCOMPARE(NrRigheMese, short(1));
        QCOMPARE(CellaID(r, riga), UltimoID(r));
        QCOMPARE(r.Totale(banca, kMarzo), qMakePair(100.0, 0.0));
        QCOMPARE(r.Totale(banca, kAnno), qMakePair(100.0, 0.0));
        QCOMPARE(r.Campo("Saldo", banca), 100.0);

        // 100 taken out, 80 added back: -20 net on all three.
        r.Modifica(riga, {{"ENTRATA", 80}});
        QCOMPARE(r.Totale(banca, kMarzo), qMakePair(80.0, 0.0));
        QCOMPARE(r.Totale(banca, kAnno), qMakePair(80.0, 0.0));
        QCOMPARE(r.Campo("Saldo", banca), 80.0);
        QCOMPARE(TotaliCorrenti().EntrateMese, 80.0);
        QCOMPARE(TotaliCorrenti().Disponibilita, 80.0);
        QCOMPARE(frmAnaTotali::Istanza().lblEntrateMese->text(), "80,00");

        // An unsettled row counts nowhere, however it is edited...
        const int seconda = r.Nuovo(r.Movimento(12, banca, 50, 0, false));
        // With no settled mark, neither the old 50 nor the new 80 reaches the totals.
        r.Modifica(seconda, {{"ENTRATA", 80}});
        QCOMPARE(r.Totale(banca, kMarzo), qMakePair(80.0, 0.0));
        QCOMPARE(r.Campo("Saldo", banca), 80.0);
        // ...until it is settled: then all of it counts.
        r.Modifica(seconda, {{"SALDO", "*"}});
        // The first row's 80 plus the 80 just settled.
        QCOMPARE(r.Totale(banca, kMarzo), qMakePair(160.0, 0.0));
        QCOMPARE(r.Totale(banca, kAnno), qMakePair(160.0, 0.0));
        QCOMPARE(r.Campo("Saldo", banca), 160.0);
        // The amount edited while the row was unsettled had been stored, though it did not count
        // then.
        QCOMPARE(r.archivio.Valore("SELECT Ent FROM T_Mov WHERE MovID=?", {CellaID(r, seconda)})
                     .toDouble(),
                 80.0);
        // None of these saves asked the user anything.
        QCOMPARE(c.Chiamate().size(), 0);
    }

    // Rows with too little in them to be worth storing. A description alone is not enough, and
    // neither the settled mark nor zeros and blanks add to it.
    void righeDaNonConservare_data() {
        QTest::addColumn<QVariantMap>("celle");
        QTest::newRow("una cella") << QVariantMap{{"DESCRIZIONE", "Spesa"}};
        QTest::newRow("e il segno di saldato")
            << QVariantMap{{"DESCRIZIONE", "Spesa"}, {"SALDO", "*"}};
        QTest::newRow("zeri e spazi") << QVariantMap{
            {"DESCRIZIONE", "Spesa"}, {"ENTRATA", 0}, {"USCITA", "0"}, {"RIF", "   "}};
        // Four filled cells, yet none of these columns makes the row worth keeping.
        QTest::newRow("celle nascoste")
            << QVariantMap{{"GIORNO", 5}, {"RISORSAID", 1}, {"GIROCONTO", 4}, {"GRUPPOID", 2}};
    }

    void righeDaNonConservare() {
        QFETCH(QVariantMap, celle);
        Registro r;
        Copione c;
        const int banca = r.Risorsa("Banca");
        r.Mostra(3, 2005, banca);
        r.Nuovo(r.Movimento(10, banca, 100, 0, true));
        // Snapshot of the stored transactions, to prove that the abandoned row leaves the archive
        // as it was.
        const QStringList movimenti = r.Movimenti();

        r.Nuovo(celle);
        QCOMPARE(RigaInModifica, short(0));
        QCOMPARE(NrRigheMese, short(1));
        // One stored row plus the blank line for the next one, so the abandoned row was cleared
        // from the sheet.
        QCOMPARE(r.grd->UltimaRiga(), 2);
        QCOMPARE(r.Movimenti(), movimenti);
    }

    // The balance runs 10 + 100 - 30 - 5 = 75. Emptying the second row gives 30 back, making 105,
    // and deleting the first takes 100 away, leaving 5.
    void rigaSvuotataECancellazione() {
        Registro r;
        Copione c;
        const int banca = r.Risorsa("Banca", 1, 10);
        r.Mostra(3, 2005, banca);
        const int prima = r.Nuovo(r.Movimento(3, banca, 100, 0, true));
        const int seconda = r.Nuovo(r.Movimento(4, banca, 0, 30, true));
        const int terza = r.Nuovo(r.Movimento(5, banca, 0, 5, true));
        // Taken now because row numbers shift once a row above is removed, while the ID stays with
        // its transaction.
        const int idTerza = CellaID(r, terza);

        // Emptied down to one cell: gone from the archive and the sheet.
        r.Modifica(seconda, {{"GRUPPO", QVariant()},
                             {"RISORSA", QVariant()},
                             {"USCITA", QVariant()},
                             {"DESCRIZIONE", QVariant()}});
        QCOMPARE(RigaInModifica, short(0));
        QCOMPARE(NrRigheMese, short(2));
        QCOMPARE(r.grd->UltimaRiga(), 3);
        QCOMPARE(CellaID(r, seconda), idTerza);  // the rows below moved up
        QCOMPARE(r.NumeroMovimenti(), 2);
        // The opening 10 belongs to the balance alone and does not appear in the totals.
        QCOMPARE(r.Totale(banca, kMarzo), qMakePair(100.0, 5.0));
        QCOMPARE(r.Campo("Saldo", banca), 105.0);

        // Deleting the active row.
        r.grd->RigaAttiva(prima);
        // CancellaRec takes no argument and works on the sheet's active row, so that row has to be
        // set first.
        CancellaRec();
        QCOMPARE(NrRigheMese, short(1));
        QCOMPARE(r.grd->UltimaRiga(), 2);
        // The third transaction has now moved up twice, from row 3 to row 1.
        QCOMPARE(CellaID(r, 1), idTerza);
        QCOMPARE(r.Totale(banca, kMarzo), qMakePair(0.0, 5.0));
        QCOMPARE(r.Totale(banca, kAnno), qMakePair(0.0, 5.0));
        QCOMPARE(r.Campo("Saldo", banca), 5.0);
        QCOMPARE(TotaliCorrenti().UsciteMese, 5.0);

        // The new-transaction line holds nothing to delete.
        r.grd->RigaAttiva(2);
        // Row 2 is the blank line here. The call returns without a message and the one remaining
        // transaction stays.
        CancellaRec();
        QCOMPARE(r.NumeroMovimenti(), 1);
        QCOMPARE(c.Chiamate().size(), 0);
    }

    // Each case overrides cells of an otherwise valid row and names the notice and the column
    // expected. The flag tutteLeRisorse opens the register without choosing one account, which the
    // two account cases use.
    void datiMancanti_data() {
        QTest::addColumn<QVariantMap>("celle");
        QTest::addColumn<bool>("tutteLeRisorse");
        QTest::addColumn<QString>("avviso");
        QTest::addColumn<QString>("colonna");
        QTest::newRow("giorno vuoto")
            << QVariantMap{{"GIORNO", QVariant()}} << false << "Inserire giorno"
            << "GIORNO";
        QTest::newRow("giorno 0") << QVariantMap{{"GIORNO", 0}} << false << "Inserire giorno"
                                  << "GIORNO";
        QTest::newRow("giorno -3") << QVariantMap{{"GIORNO", -3}} << false << "Inserire giorno"
                                   << "GIORNO";
        // March has 31 days, so 32 is the first day past its end.
        QTest::newRow("giorno 32 di marzo")
            << QVariantMap{{"GIORNO", 32}} << false << "Inserire giorno"
            << "GIORNO";
        QTest::newRow("nessuna risorsa scelta")
            << QVariantMap{{"RISORSA", QVariant()}, {"RISORSAID", QVariant()}} << true
            << "Inserire risorsa"
            << "RISORSA";
        // Just the ID is replaced, which shows that an ID of 0 is enough to refuse the row.
        QTest::newRow("risorsa senza ID")
            << QVariantMap{{"RISORSAID", 0}} << true << "Inserire risorsa"
            << "RISORSA";
        QTest::newRow("gruppo obbligatorio")
            << QVariantMap{{"GRUPPO", QVariant()}} << false << "Inserire gruppo"
            << "GRUPPO";
    }

    void datiMancanti() {
        QFETCH(QVariantMap, celle);
        QFETCH(bool, tutteLeRisorse);
        QFETCH(QString, avviso);
        QFETCH(QString, colonna);
        Registro r;
        Copione c;
        const int banca = r.Risorsa("Banca");
        r.Mostra(3, 2005, tutteLeRisorse ? 0 : banca);
        QVariantMap m = r.Movimento(10, banca, 100, 0, true);
        // A null value overwrites the cell's entry and does not remove it, so the cell is entered
        // as empty.
        for (auto it = celle.begin(); it != celle.end(); ++it) m[it.key()] = it.value();

        const int riga = r.Nuovo(m);
        frmMain& f = frmMain::Istanza();
        // isHidden() looks at the panel's own state, whereas isVisible() would also depend on its
        // parent windows being shown.
        QVERIFY(!f.picStop->isHidden());
        QCOMPARE(f.lblStop->text(), avviso);
        QCOMPARE(r.grd->RigaAttiva(), riga);
        // The cursor is put on the column to be filled in, in the refused row.
        QCOMPARE(r.grd->ColonnaAttiva(), int(NumColonna(colonna)));
        // The row stays open so that it can be completed, and nothing has reached the count, the
        // transactions or the totals.
        QCOMPARE(RigaInModifica, short(riga));
        QCOMPARE(NrRigheMese, short(0));
        QCOMPARE(r.NumeroMovimenti(), 0);
        QCOMPARE(r.Totali(), QStringList());
        // The refused save left the notice up, so it is taken down before the case ends.
        MostraStop(false, QString());
    }

    // The highest day accepted follows the month on display: 2004 is a leap year, so 29 February
    // must be stored as entered.
    void ultimoGiornoDelMese() {
        Registro r;
        Copione c;
        const int banca = r.Risorsa("Banca");
        r.Mostra(2, 2004, banca);
        r.Nuovo(r.Movimento(29, banca, 1, 0, true));
        QCOMPARE(RigaInModifica, short(0));
        QCOMPARE(r.archivio.Valore("SELECT dtA FROM T_Mov").toDateTime().date(),
                 QDate(2004, 2, 29));
    }

    // The limits are 0 and 1000, and the balance starts at 1000. It moves to -50, -60, 0 and
    // -0.01, and a warning is due just when it passes from inside to outside.
    void limitiDelSaldo() {
        Registro r;
        Copione c;
        const int banca = r.Risorsa("Banca", 1, 1000);
        r.archivio.db().Execute(
            "UPDATE T_Risorse SET LimiteAttivo=-1, LimiteInf=0, LimiteSup=1000 WHERE RisorsaID=?",
            {banca});
        r.Mostra(3, 2005, banca);
        // The -1 values cannot come from a real reading, so they reveal a reply that never ran.
        int livello = -1, movimenti = -1;
        // Answering through a function lets the test look at the archive while the box is up,
        // which a check after the save could not do.
        const auto risposta = [&](const QVariantMap&) {
            livello = r.archivio.db().LivelloTransazione();
            movimenti = r.NumeroMovimenti();
            return QVariant(int(win::Pulsante::OK));
        };
        c.RispondiCon("MsgBox", risposta);

        r.Nuovo(r.Movimento(10, banca, 0, 1050, true));
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Attenzione: il saldo attuale (-50,00) della risorsa 'Banca' è fuori dai limiti "
                 "impostati di 0,00 e 1.000,00");
        QCOMPARE(livello, 0);  // shown after the commit, with the row stored
        QCOMPARE(movimenti, 1);
        // This flag records that the user has been warned, and it silences further boxes while the
        // balance stays outside.
        QVERIFY(r.archivio.Valore("SELECT AvvisatoSforo FROM T_Risorse").toBool());

        // The balance goes from -50 to -60.
        r.Nuovo(r.Movimento(11, banca, 0, 10, true));  // still outside: no second box
        QCOMPARE(c.Conta("MsgBox"), 1);
        // -60 + 60 = 0, and a balance equal to the lower limit counts as inside, so the flag is
        // cleared.
        r.Nuovo(r.Movimento(12, banca, 60, 0, true));  // exactly 0: inside again
        QVERIFY(!r.archivio.Valore("SELECT AvvisatoSforo FROM T_Risorse").toBool());
        c.RispondiCon("MsgBox", risposta);
        // One cent below the limit is enough, and with the flag cleared the warning comes again.
        r.Nuovo(r.Movimento(13, banca, 0, 0.01, true));
        QCOMPARE(c.Conta("MsgBox"), 2);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Attenzione: il saldo attuale (-0,01) della risorsa 'Banca' è fuori dai limiti "
                 "impostati di 0,00 e 1.000,00");
    }

    // The balance is rounded at each save, while the totals keep the plain binary sum. The
    // comparisons use == because QCOMPARE on doubles is fuzzy and would hide the difference.
    void saldoArrotondatoTotaliNo() {
        Registro r;
        Copione c;
        const int cassa = r.Risorsa("Cassa", 1, 0.1);
        r.Mostra(3, 2005, cassa);
        r.Nuovo(r.Movimento(1, cassa, 0.2, 0, true));
        // Unrounded, 0.1 + 0.2 gives 0.30000000000000004, which is not equal to 0.3.
        QVERIFY(r.Campo("Saldo", cassa) == 0.3);
        r.Nuovo(r.Movimento(2, cassa, 0.1, 0, true));
        const double ent = r.Totale(cassa, kMarzo).first;
        // The total must carry the same tiny excess as the sum computed here, in the same order of
        // addition.
        QVERIFY(ent == 0.2 + 0.1);
        QVERIFY(ent != 0.3);
        QVERIFY(r.Campo("Saldo", cassa) == 0.4);
    }

    void scritturaInterrotta_data() {
        QTest::addColumn<bool>("nuova");
        QTest::newRow("riga nuova") << true;
        QTest::newRow("riga modificata") << false;
    }

    // A save that fails while writing the totals must leave no trace: not in the archive, not in
    // the totals held in memory, not on the labels. The row stays open, and the same save succeeds
    // once the cause is removed.
    void scritturaInterrotta() {
        QFETCH(bool, nuova);
        Registro r;
        Copione c;
        const int banca = r.Risorsa("Banca", 1, 0);
        r.Mostra(3, 2005, banca);
        const int esistente = r.Nuovo(r.Movimento(2, banca, 40, 0, true));
        // Any save now leaves the limits and would warn.
        r.archivio.db().Execute(
            "UPDATE T_Risorse SET LimiteAttivo=-1, LimiteInf=0, LimiteSup=10 WHERE RisorsaID=?",
            {banca});
        // RAISE(ABORT) makes the statement fail. Inserts and updates are both blocked, so the save
        // fails whether it adds a totals row or changes one.
        r.archivio.db().Execute(
            "CREATE TRIGGER blocca_ins BEFORE INSERT ON T_Totali BEGIN SELECT RAISE(ABORT, "
            "'bloccato'); END");
        r.archivio.db().Execute(
            "CREATE TRIGGER blocca_upd BEFORE UPDATE ON T_Totali BEGIN SELECT RAISE(ABORT, "
            "'bloccato'); END");

        // These snapshots come after the first row is stored and before the failing save, so they
        // hold the state that must survive.
        const QStringList movimenti = r.Movimenti(), totali = r.Totali();
        const double saldo = r.Campo("Saldo", banca);
        const TTotaliCorrenti mostrati = TotaliCorrenti();
        frmMain& f = frmMain::Istanza();
        const QString etichetta = f.lblSaldo->text();
        const QString entrate = frmAnaTotali::Istanza().lblEntrateMese->text();

        int riga = esistente;
        {
            // The inner block ends the collector's life before the retry, so it covers the failing
            // save alone.
            RapportiSalva rapporti;
            if (nuova)
                riga = r.Nuovo(r.Movimento(3, banca, 25, 0, true));
            else
                r.Modifica(esistente, {{"ENTRATA", 70}});
            // Exactly one report is expected for the failure, not one from each level it passes
            // through.
            QCOMPARE(rapporti.procedure, QStringList{"TotaliADD!TotaliADD"});
        }
        QCOMPARE(c.Conta("MsgBox"), 0);  // no limit warning
        // The row is still open with what was typed, which is what lets the later SalvaRec() try
        // it again.
        QCOMPARE(RigaInModifica, short(riga));
        // The transaction itself is unchanged too, so its write and the totals stand or fall
        // together.
        QCOMPARE(r.Movimenti(), movimenti);
        QCOMPARE(r.Totali(), totali);
        QCOMPARE(r.Campo("Saldo", banca), saldo);
        QVERIFY(!r.archivio.Valore("SELECT AvvisatoSforo FROM T_Risorse").toBool());
        // The figures in memory must not run ahead of the archive when the write is undone.
        QVERIFY(TotaliCorrenti() == mostrati);
        QCOMPARE(f.lblSaldo->text(), etichetta);
        QCOMPARE(frmAnaTotali::Istanza().lblEntrateMese->text(), entrate);
        QCOMPARE(NrRigheMese, short(1));

        // Once the archive takes writes again the same save goes through.
        r.archivio.db().Execute("DROP TRIGGER blocca_ins");
        r.archivio.db().Execute("DROP TRIGGER blocca_upd");
        // The retry brings the balance to 65 or 70, above the upper limit of 10, so this time the
        // warning needs an answer.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        SalvaRec();
        QCOMPARE(RigaInModifica, short(0));
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(CellaID(r, riga), nuova ? UltimoID(r) : CellaID(r, esistente));
        // A new row adds 25 to the existing 40, making 65. The edit replaces 40 with 70.
        QCOMPARE(r.Totale(banca, kMarzo).first, nuova ? 65.0 : 70.0);
        QCOMPARE(r.Campo("Saldo", banca), nuova ? 65.0 : 70.0);
        QCOMPARE(NrRigheMese, short(nuova ? 2 : 1));
    }

    // The transaction is removed from the archive while the sheet still shows it. Both saving and
    // deleting must then report the problem and leave totals and balance alone.
    void movimentoSparito() {
        Registro r;
        Copione c;
        const int banca = r.Risorsa("Banca");
        r.Mostra(3, 2005, banca);
        const int riga = r.Nuovo(r.Movimento(10, banca, 100, 0, true));
        // Direct SQL goes past the register, so the totals still include the 100 of the deleted
        // row.
        r.archivio.db().Execute("DELETE FROM T_Mov WHERE MovID=?", {CellaID(r, riga)});
        const QStringList totali = r.Totali();

        c.Rispondi("MsgBox", win::Pulsante::OK);
        r.Modifica(riga, {{"ENTRATA", 80}});
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Errore: movimento da modificare non trovato!");
        // The edit is not closed, and the old 100 has not been taken out of the totals.
        QCOMPARE(RigaInModifica, short(riga));
        QCOMPARE(r.Totali(), totali);
        QCOMPARE(r.Campo("Saldo", banca), 100.0);

        // The failed save left the row open. Closing it by hand lets CancellaRec be tried on its
        // own.
        RigaInModifica = 0;
        r.grd->RigaAttiva(riga);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        CancellaRec();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Errore durante la cancellazione!");
        // As the deletion failed, the sheet keeps the row and the count does not drop.
        QCOMPARE(NrRigheMese, short(1));
        QCOMPARE(r.grd->UltimaRiga(), 2);
        QCOMPARE(r.Totali(), totali);
        // One box for the failed save and one for the failed deletion.
        QCOMPARE(c.Conta("MsgBox"), 2);
    }
};

ZOQ_TEST(tst_SalvaRec)
#include "tst_SalvaRec.moc"
