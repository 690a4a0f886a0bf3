// The transfer editor: rates, imbalance and fill, the checks of Conferma,
// the rows it writes, editing, cancelling, failed writes and planner mode.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "archives/RiorganizzazioneArchivio.h"
#include "platform/win/CasellaMascherata.h"
#include "register/RicalcolaTotali.h"
#include "register/TotaliCorrenti.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "tests/support/discopieno.h"
#include "tests/support/registro.h"
#include "tests/support/vfsguasto.h"
#include "tests/tools/Giroconti.h"
#include "tools/frmGirocontiEdit.h"

using namespace zoqtest;

namespace {

// Drives the transfer editor from inside its own modal showing and then compares what it wrote
// with the rows, balances and totals of the archive. A test queues a function with Editor and
// calls NuovoGiroconto, ModificaGiroconto or ModificaScadGiroconto; the function runs while that
// call waits, fills the boxes and presses a button, and the result is checked after the call
// returns. Answers to message boxes are queued beforehand with Ok. ValoreCasella reads an amount
// box as a number and gives -1 when it holds none, a value no test expects. The totals shown and
// bMovModificati are shared by the whole program, so tests take copies or reset them first.
double ValoreCasella(CasellaMascherata* c) {
    double v = -1;
    return c->Numerico(&v) ? v : -1;
}

// Balances and totals as the reorganisation would rebuild them.
void ComeRiorganizzato(Giroconti& g) {
    // The list names the four accounts these tests use; a transfer on another account would need
    // it added here.
    g.ComeRiorganizzato({g.banca, g.cassa, g.contoUsa, g.contoX});
}

}  // namespace

// The rates explain the amounts used below: EUR counts 1, Conto USA 0.8 and Conto X 0.3. So 40 EUR
// and 75 USD balance a withdrawal of 100 EUR, as 40 + 75 x 0.8 = 100.
class tst_frmGirocontiEdit : public QObject {
    Q_OBJECT

    // Account names of the data tables.
    static int Conto(Giroconti& g, const QString& nome) {
        // An unknown or empty name gives 0, which stands for no account: a table entry such as
        // "=5" is an amount whose account was never chosen.
        if (nome == "banca") return g.banca;
        if (nome == "cassa") return g.cassa;
        if (nome == "usa") return g.contoUsa;
        if (nome == "x") return g.contoX;
        return 0;
    }

private slots:
    void init() { DatiArchivio().bMovModificati = false; }

    // Banca (EUR) pays 100 into Conto USA (USD at 0.8).
    void cambiEtichette() {
        Giroconti g;
        // A QVERIFY or QCOMPARE that fails in here leaves only this function, not the test; the
        // checks after the dialog still run, and the test is marked as failed.
        g.Editor([&](frmGirocontiEdit& f) {
            QCOMPARE(f.windowTitle(), "Inserimento giroconto");
            // A new dialog starts on one account in both lists, settled, today.
            QCOMPARE(f.cboRis[0]->currentText(), f.cboRis[1]->currentText());
            QCOMPARE(f.cboRis[2]->currentIndex(), -1);
            QVERIFY(f.chkSal->isChecked());
            // isVisibleTo asks whether the box would show inside the dialog. The withdrawal and
            // the first deposit are always part of a transfer, so they have no tick to offer; the
            // other deposits stay disabled until ticked.
            QVERIFY(!f.chkAbil[0]->isVisibleTo(&f) && !f.chkAbil[1]->isVisibleTo(&f));
            QVERIFY(!f.cboRis[2]->isEnabled() && !f.txtImp[3]->isEnabled());
            QCOMPARE(f.txtDta->text(), QDate::currentDate().toString("dd-MM-yyyy"));

            Giroconti::Compila(f, "15-03-2005", {g.banca, "100"}, {{g.contoUsa, ""}});
            QVERIFY(!f.cmdConferma->isEnabled());
            // The fill converts what is missing into the deposit's currency: 100 EUR / 0.8 = 125
            // USD. The label shows the inverse of the same rate, 1 / 0.8 = 1.25.
            f.cmdFill[1]->click();
            QCOMPARE(ValoreCasella(f.txtImp[1]), 125.0);
            QCOMPARE(f.lblValuta[0]->text(), "EUR");
            QCOMPARE(f.lblValuta[1]->text(), "USD");
            QCOMPARE(f.lblCambio[1]->text(), "EUR/USD = 1,25");
            QCOMPARE(f.lblCambio[1]->toolTip(), "USD/EUR = 0,8");
            QCOMPARE(f.lblDescSaldo->text(), "Sbilancio EUR =");
            QCOMPARE(f.lblSaldo->text(), "0,00");
            QCOMPARE(f.Sbilancio(), 0.0);
            QVERIFY(f.cmdConferma->isEnabled());

            // Unticking a deposit empties it and takes it out of the imbalance.
            f.chkAbil[2]->setChecked(true);
            // The list is closed first, in case the tick has dropped it down, and the account is
            // then picked from the code.
            f.cboRis[2]->hidePopup();
            Giroconti::Scegli(f, 2, g.contoX);
            f.txtImp[2]->setText("10");
            QCOMPARE(f.lblCambio[2]->text(), "EUR/XXX = 3,33333333");
            // 10 at 0.3 adds 3 EUR, so the deposits make 103 against 100 and Conferma goes grey
            // until the leg is taken out.
            QVERIFY(!f.cmdConferma->isEnabled());
            f.chkAbil[2]->setChecked(false);
            QCOMPARE(f.cboRis[2]->currentIndex(), -1);
            QCOMPARE(f.txtImp[2]->text(), "");
            QCOMPARE(f.lblCambio[2]->text(), "");
            // A rate of 0 is that of a leg without account; it keeps the leg out of the sum even
            // if an amount were left in it.
            QCOMPARE(f.Cambio(2), 0.0);
            QVERIFY(f.cmdConferma->isEnabled());
        });
        // The function above never presses Conferma, so the number returned is 0 and no row is
        // written.
        QCOMPARE(frmGirocontiEdit::NuovoGiroconto(), 0);
        QCOMPARE(g.NumeroMovimenti(), 0);
    }

    // Fill results: the leg's amount after its fill button.
    void riempimento_data() {
        // gamba is the leg whose fill button is pressed: 0 the withdrawal, 1 and up the deposits.
        // conferma tells whether the transfer balances afterwards.
        QTest::addColumn<QString>("prelievo");
        QTest::addColumn<QStringList>("versamenti");  // "account=amount"
        QTest::addColumn<int>("gamba");
        QTest::addColumn<double>("atteso");
        QTest::addColumn<bool>("conferma");
        // The withdrawal is filled from the sum of the deposits: 50 + 62.5 x 0.8 = 100.
        QTest::newRow("prelievo dalla somma") << "" << QStringList{"cassa=50", "usa=62,5"} << 0
                                              << 100.0 << true;
        // The other deposit already exceeds the withdrawal: 10 - 30 = -20 becomes 0. The transfer
        // stays 20 out of balance, so Conferma stays grey.
        QTest::newRow("negativo diventa zero") << "10" << QStringList{"cassa=20", "cassa=30"} << 1
                                               << 0.0 << false;
        // 100 / 0.3 is cut to six decimals; what that leaves out is far below the 0.002 allowed,
        // so Conferma is on.
        QTest::newRow("sei decimali") << "100" << QStringList{"x="} << 1 << 333.333333 << true;
        QTest::newRow("stessa valuta") << "80" << QStringList{"cassa=30", "cassa="} << 2 << 50.0
                                       << true;
    }
    void riempimento() {
        QFETCH(QString, prelievo);
        QFETCH(QStringList, versamenti);
        QFETCH(int, gamba);
        QFETCH(double, atteso);
        QFETCH(bool, conferma);
        Giroconti g;
        g.Editor([&](frmGirocontiEdit& f) {
            QList<Gamba> v;
            // Splits "account=amount" at the sign. An entry with nothing after it, such as "x=",
            // leaves the amount empty for the fill to write.
            for (const QString& s : versamenti)
                v << Gamba{Conto(g, s.section('=', 0, 0)), s.section('=', 1)};
            Giroconti::Compila(f, "15-03-2005", {g.banca, prelievo}, v);
            f.cmdFill[gamba]->click();
            // The tolerance is for binary fractions, not for rounding: one decimal more or less
            // than six in 333.333333 would fail.
            QVERIFY(std::fabs(ValoreCasella(f.txtImp[gamba]) - atteso) < 1e-9);
            QCOMPARE(f.cmdConferma->isEnabled(), conferma);
        });
        frmGirocontiEdit::NuovoGiroconto();
    }

    // Conferma while the imbalance is below 0.002. The finer deposits are
    // written by the program, as a fill writes them: typed, they would have
    // more decimals than the archive keeps.
    void soglia_data() {
        QTest::addColumn<double>("versamento");
        // The withdrawal is 10, so the deposits leave 0.0015, 0.002 and 0. The bound is strict: an
        // imbalance of 0.002 is already refused.
        QTest::addColumn<bool>("abilitato");
        QTest::newRow("0,0015") << 9.9985 << true;
        QTest::newRow("0,002") << 9.998 << false;
        QTest::newRow("pari") << 10.0 << true;
    }
    void soglia() {
        QFETCH(double, versamento);
        QFETCH(bool, abilitato);
        Giroconti g;
        g.Editor([&](frmGirocontiEdit& f) {
            Giroconti::Compila(f, "15-03-2005", {g.banca, "10"}, {{g.cassa, ""}});
            // ImpostaValore puts the number in the box without typing it, which lets 9.9985
            // through; the imbalance is then recomputed by hand on the next line.
            f.txtImp[1]->ImpostaValore(versamento);
            f.RicalcolaSaldo();  // as the fill does after writing
            QCOMPARE(f.lblCambio[1]->text(), "EUR/EUR = 1,0");
            QCOMPARE(f.cmdConferma->isEnabled(), abilitato);
        });
        frmGirocontiEdit::NuovoGiroconto();
    }

    // Each refused Conferma: its message, nothing written, the dialog open,
    // the box refused ready to be typed over. An amount typed that Conferma
    // refuses gives no imbalance: in its place the same message says why
    // Conferma is grey.
    void controlli_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("prelievo");  // "account=amount"
        QTest::addColumn<QStringList>("versamenti");
        QTest::addColumn<QString>("messaggio");
        // True where the amounts as typed already give no imbalance: Conferma is then grey and the
        // message stands in the label. False where the refusal comes from pressing Conferma or
        // from a missing withdrawal account.
        QTest::addColumn<bool>("grigio");
        const QString intervallo = "La data deve essere compresa tra il 1980 e il 2079!";
        const QString importi = "Valori degli importi non validi!";
        QTest::newRow("data") << "abc"
                              << "banca=10" << QStringList{"cassa=10"} << "Data non valida!"
                              << false;
        QTest::newRow("1979") << "31-12-1979"
                              << "banca=10" << QStringList{"cassa=10"} << intervallo << false;
        QTest::newRow("2080") << "01-01-2080"
                              << "banca=10" << QStringList{"cassa=10"} << intervallo << false;
        // The second deposit is ticked but has neither account nor amount. The message is the one
        // on amounts, so amounts are checked before accounts.
        QTest::newRow("importo vuoto")
            << "15-03-2005"
            << "banca=10" << QStringList{"cassa=10", "="} << importi << false;
        QTest::newRow("importo negativo")
            << "15-03-2005"
            << "banca=-10" << QStringList{"cassa=-10"} << importi << true;
        // Numbers no amount can be, the same on both sides so that they balance.
        for (const QString& t : {"1" + QString(310, '0'), QString("1e400"), QString("nan"),
                                 QString("inf"), QString("1e300")})
            QTest::newRow(qPrintable("importo " + t.left(12)))
                << "15-03-2005"
                << "banca=" + t << QStringList{"cassa=" + t} << importi << true;
        // "1.000" typed: more decimals than the archive keeps, balanced or not.
        QTest::newRow("tre decimali")
            << "15-03-2005"
            << "banca=1,000" << QStringList{"cassa=1,000"} << importi << true;
        QTest::newRow("versamento 100,005")
            << "15-03-2005"
            << "banca=100" << QStringList{"cassa=100,005"} << importi << true;
        // The difference of 0.001 would pass the 0.002 bound: what refuses it is the third
        // decimal, not the imbalance.
        QTest::newRow("versamento 100,001")
            << "15-03-2005"
            << "banca=100" << QStringList{"cassa=100,001"} << importi << true;
        // Zero on both sides balances, so Conferma can be pressed and the refusal comes only from
        // its own check.
        QTest::newRow("zero") << "15-03-2005"
                              << "banca=0" << QStringList{"cassa=0"}
                              << "Il valore del giroconto non deve essere ZERO!" << false;
        QTest::newRow("stessa risorsa")
            << "15-03-2005"
            << "banca=10" << QStringList{"banca=10"}
            << "Le risorse di versamento devono essere diverse da quella di prelievo!" << false;
        // The 5 without account has no rate and adds nothing, so 10 against 10 balances and
        // Conferma is on; the missing account is found when it is pressed.
        QTest::newRow("versamento senza risorsa")
            << "15-03-2005"
            << "banca=10" << QStringList{"cassa=10", "=5"}
            << "Selezionare la risorsa di versamento!" << false;
        QTest::newRow("prelievo senza risorsa")
            << "15-03-2005"
            << "=10" << QStringList{"cassa=10"} << "Selezionare la risorsa di prelievo!" << false;
    }
    void controlli() {
        QFETCH(QString, data);
        QFETCH(QString, prelievo);
        QFETCH(QStringList, versamenti);
        QFETCH(QString, messaggio);
        QFETCH(bool, grigio);
        Giroconti g;
        // The counter that numbers the transfers is read first, because a refused Conferma must
        // not use up a number.
        const QVariant contatore = g.archivio.Valore("SELECT ID FROM T_Cont");
        g.Ok();
        g.Editor([&](frmGirocontiEdit& f) {
            QList<Gamba> v;
            for (const QString& s : versamenti)
                v << Gamba{Conto(g, s.section('=', 0, 0)), s.section('=', 1)};
            Giroconti::Compila(f, data, {Conto(g, prelievo.section('=', 0, 0)),
                                         prelievo.section('=', 1)},
                               v);
            if (grigio) {
                QCOMPARE(f.lblSaldo->text(), messaggio);
                // No fill from an imbalance that is not known.
                const QString prima = f.txtImp[1]->text();
                f.cmdFill[1]->click();
                QCOMPARE(f.txtImp[1]->text(), prima);
            }
            // A withdrawal without account has no rate: Conferma waits for one.
            if (grigio || prelievo.startsWith('=')) {
                // A disabled button ignores click(), so the slot is called directly: Conferma must
                // refuse by its own check and not rely on being grey.
                QVERIFY(!f.cmdConferma->isEnabled());
                f.cmdConferma_Click();
            } else {
                QVERIFY(f.cmdConferma->isEnabled());
                f.cmdConferma->click();
            }
            QVERIFY(f.isVisible());
            // Only a text box can have its text selected. When the refusal leaves the focus on a
            // list, as a missing account may, there is nothing to compare.
            if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                QCOMPARE(box->selectedText(), box->text());
        });
        QCOMPARE(frmGirocontiEdit::NuovoGiroconto(), 0);
        // Exactly one message: the first check that fails ends Conferma, and the others do not
        // report after it.
        QCOMPARE(g.Messaggi(), QStringList{messaggio});
        QCOMPARE(g.NumeroMovimenti(), 0);
        QCOMPARE(g.archivio.Valore("SELECT ID FROM T_Cont"), contatore);
        QVERIFY(!DatiArchivio().bMovModificati);
    }

    // The rows of a new transfer, settled and not.
    void righeSalvate() {
        Giroconti g;
        g.Mostra(3, 2005, g.banca);
        g.Editor([&](frmGirocontiEdit& f) {
            // The date is typed with slashes and a short year, the texts with spaces around them,
            // so the rows below also show what is normalised and trimmed before writing.
            Giroconti::Compila(f, "15/3/05", {g.banca, "100"},
                               {{g.cassa, "40"}, {g.contoUsa, "75"}}, "  Affitto  ");
            f.txtDta->setFocus();
            // The real key moves the focus out of the box, and leaving it is what rewrites the
            // date: separators become dashes and the year gets four digits, but day and month are
            // not padded.
            QTest::keyClick(f.txtDta, Qt::Key_Tab);  // normalised on leaving the box
            QCOMPARE(f.txtDta->text(), "15-3-2005");
            f.cboMod->setCurrentIndex(f.cboMod->findText("Bonifico"));
            f.txtChk->setText("x");
            f.txtRif->setText(" r1 ");
            f.cmdConferma->click();
        });
        QCOMPARE(frmGirocontiEdit::NuovoGiroconto(), 1);
        // The static date is how the caller learns where the transfer went: the register uses the
        // like to move to its month. It is null after a cancelled dialog.
        QCOMPARE(frmGirocontiEdit::DataGiroconto.toDate(), QDate(2005, 3, 15));
        QVERIFY(DatiArchivio().bMovModificati);
        const QString modo =
            g.archivio.Valore("SELECT ModalitaID FROM T_Modalita WHERE Desc='Bonifico'").toString();
        // All legs share one date, so reading it from any single row is enough.
        QCOMPARE(g.archivio.Valore("SELECT count(DISTINCT dtA) FROM T_Mov").toInt(), 1);
        QCOMPARE(g.archivio.Valore("SELECT dtA FROM T_Mov LIMIT 1").toDateTime().date(),
                 QDate(2005, 3, 15));
        // The payment mode is written on the withdrawal alone, the deposits having null in its
        // place; mark, description, check and reference are repeated on every leg.
        QCOMPARE(g.Gambe(), (QStringList{
                                QString("%1|0|100|*|1|null|Affitto|x|r1|%2").arg(g.banca).arg(modo),
                                QString("%1|40|0|*|1|null|Affitto|x|r1|null").arg(g.cassa),
                                QString("%1|75|0|*|1|null|Affitto|x|r1|null").arg(g.contoUsa)}));
        // Balances move in each account's own currency: Banca goes from 1000 to 900, while Conto
        // USA rises by the 75 USD deposited and not by their 60 EUR.
        QCOMPARE(g.Campo("Saldo", g.banca), 900.0);
        QCOMPARE(g.Campo("Saldo", g.cassa), 90.0);
        QCOMPARE(g.Campo("Saldo", g.contoUsa), 275.0);
        QCOMPARE(g.Totale(g.banca, QDate(2005, 3, 1), true), qMakePair(0.0, 100.0));
        // The shown totals followed: they equal a fresh recomputation.
        const TTotaliCorrenti tenuti = TotaliCorrenti();
        // The copy was taken before this call, which rebuilds the shared totals from the rows;
        // comparing the other way round would compare the rebuilt totals with themselves.
        RicalcolaTotali();
        QCOMPARE(TotaliCorrenti(), tenuti);

        // Not settled: an empty sal, no balance or total moves.
        const QStringList totali = g.Totali();
        g.Editor([&](frmGirocontiEdit& f) {
            Giroconti::Compila(f, "16-03-2005", {g.cassa, "5"}, {{g.banca, "5"}});
            f.chkSal->setChecked(false);
            f.cmdConferma->click();
        });
        QCOMPARE(frmGirocontiEdit::NuovoGiroconto(), 2);
        // The first three legs belong to the transfer before and are skipped. An unsettled leg has
        // an empty mark, not a null one, while the texts left blank are null.
        QCOMPARE(g.Gambe().mid(3), (QStringList{QString("%1|0|5||2|null||||null").arg(g.cassa),
                                                QString("%1|5|0||2|null||||null").arg(g.banca)}));
        QCOMPARE(g.Totali(), totali);
        QCOMPARE(g.Campo("Saldo", g.cassa), 90.0);
        ComeRiorganizzato(g);
    }

    // A mark other than "*" reads unsettled: the editor shows the transfer
    // so, and saving it unchanged settles nothing.
    void marcaNonSaldata() {
        Giroconti g;
        const int n = g.Nuovo("15-03-2005", {g.banca, "100"}, {{g.cassa, "100"}}, "Affitto");
        QVERIFY(n > 0);
        // The mark is changed behind the program's back, so the stored balances still count the
        // transfer as settled. The reorganisation brings them in line before the totals are
        // copied; otherwise the comparison would start from wrong figures.
        g.archivio.db().Execute("UPDATE T_Mov SET sal='x' WHERE Giroconto=?", {n});
        RiorganizzaArchivio(false);
        const QStringList totali = g.Totali();
        g.Editor([&](frmGirocontiEdit& f) {
            QVERIFY(!f.chkSal->isChecked());
            f.cmdConferma->click();
        });
        frmGirocontiEdit::ModificaGiroconto(n);
        QCOMPARE(g.Totali(), totali);
        ComeRiorganizzato(g);
    }

    // Re-saving a transfer unchanged: new legs, the same number, due date and
    // totals. Annulla and the close box write nothing.
    void modificaEAnnulla() {
        Giroconti g;
        const int n = g.Nuovo("15-03-2005", {g.banca, "100"}, {{g.cassa, "40"}, {g.contoUsa, "75"}},
                              "Affitto");
        // Nothing in the dialog shows this value. It is planted in the rows to see whether saving
        // carries it over to the new legs.
        g.archivio.db().Execute("UPDATE T_Mov SET ScadenzaID=7");
        const QStringList totali = g.Totali();
        const double saldo = g.Campo("Saldo", g.banca);
        // Saving replaces the legs instead of updating them, so the highest MovID before the edit
        // tells the new rows from the old.
        const int ultimo = g.archivio.Valore("SELECT max(MovID) FROM T_Mov").toInt();
        // Usc above 0 picks the withdrawal, the leg from which the dialog reads the mode.
        g.archivio.db().Execute("UPDATE T_Mov SET ModalitaID=(SELECT ModalitaID FROM T_Modalita "
                                "WHERE Desc='Bonifico') WHERE Usc>0");

        g.Editor([&](frmGirocontiEdit& f) {
            QCOMPARE(f.windowTitle(), "Modifica giroconto");
            QCOMPARE(f.txtDta->text(), "15-03-2005");
            QCOMPARE(f.txtDesc->text(), "Affitto");
            QCOMPARE(f.cboRis[0]->currentData().toInt(), g.banca);
            QCOMPARE(f.cboMod->currentText(), "Bonifico");
            QCOMPARE(f.cboRis[2]->currentData().toInt(), g.contoUsa);
            QVERIFY(f.chkAbil[2]->isChecked() && !f.chkAbil[3]->isChecked());
            QCOMPARE(f.txtImp[2]->text(), "75,00");
            QVERIFY(f.chkSal->isChecked());
            QVERIFY(f.cmdConferma->isEnabled());
            f.cmdConferma->click();
        });
        frmGirocontiEdit::ModificaGiroconto(n);
        QVERIFY(DatiArchivio().bMovModificati);
        // Three legs above the old maximum, with the same number and the planted due date. With
        // three rows in all, checked next, the old ones must be gone.
        QCOMPARE(g.archivio.Valore("SELECT count(*) FROM T_Mov WHERE MovID>? AND Giroconto=? AND "
                                   "ScadenzaID=7",
                                   {ultimo, n})
                     .toInt(),
                 3);
        QCOMPARE(g.NumeroMovimenti(), 3);
        QCOMPARE(g.Totali(), totali);
        QCOMPARE(g.Campo("Saldo", g.banca), saldo);
        ComeRiorganizzato(g);

        // Annulla and the close box.
        const QStringList gambe = g.Gambe();
        // The save just made raised the flag; it is lowered so that the last check speaks for the
        // three cancelled dialogs alone.
        DatiArchivio().bMovModificati = false;
        g.Editor([&](frmGirocontiEdit& f) {
            Giroconti::Compila(f, "15-03-2005", {g.banca, "10"}, {{g.cassa, "10"}});
            f.cmdAnnulla->click();
        });
        QCOMPARE(frmGirocontiEdit::NuovoGiroconto(), 0);
        QVERIFY(frmGirocontiEdit::DataGiroconto.isNull());
        g.Editor([&](frmGirocontiEdit& f) {
            Giroconti::Compila(f, "15-03-2005", {g.banca, "10"}, {{g.cassa, "10"}});
            // Closes the window as the user would, a way out that does not pass through the
            // Annulla button.
            QVERIFY(ChiudiDallUtente(&f));
        });
        QCOMPARE(frmGirocontiEdit::NuovoGiroconto(), 0);
        g.Editor([&](frmGirocontiEdit& f) {
            // The new amounts balance at 20, so this edit could have been saved: the rows stay as
            // they were because of Escape, not because of a check.
            f.txtImp[0]->setText("20");
            f.txtImp[1]->setText("20");
            QTest::keyClick(f.txtImp[1], Qt::Key_Escape);
        });
        frmGirocontiEdit::ModificaGiroconto(n);
        QCOMPARE(g.Gambe(), gambe);
        QVERIFY(!DatiArchivio().bMovModificati);
    }

    // A write that fails half way leaves the archive, the totals and the
    // dialog as they were; a transfer the dialog cannot hold is not opened.
    void errori() {
        Giroconti g;
        g.Mostra(3, 2005, g.banca);
        const int n = g.Nuovo("15-03-2005", {g.banca, "100"}, {{g.cassa, "40"}, {g.contoUsa, "75"}});
        // Rows and stored totals are copied here, and the totals kept in memory just below: a
        // failed write must leave all three alone.
        const QStringList gambe = g.Gambe(), totali = g.Totali();
        const TTotaliCorrenti mostrati = TotaliCorrenti();
        DatiArchivio().bMovModificati = false;
        // Only the leg on Conto USA is refused, and it is the last of the three. The old legs and
        // the new ones handled before it have to be restored as a whole.
        g.archivio.db().Execute(QString("CREATE TRIGGER blocca BEFORE INSERT ON T_Mov WHEN "
                                        "NEW.RisorsaID=%1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                                    .arg(g.contoUsa));
        g.Ok();
        g.Editor([&](frmGirocontiEdit& f) {
            // 80 + 150 x 0.8 = 200: the new amounts balance, so Conferma is on and the save gets
            // as far as the trigger.
            f.txtImp[0]->setText("200");
            f.txtImp[1]->setText("80");
            f.txtImp[2]->setText("150");
            f.cmdConferma->click();
            QVERIFY(f.isVisible());
            // The dialog still holds the transfer's number and the text as typed, "200" and not
            // "200,00": it was not reloaded, so the user can try again.
            QCOMPARE(f.Numero(), n);
            QCOMPARE(f.txtImp[0]->text(), "200");
        });
        frmGirocontiEdit::ModificaGiroconto(n);
        const QStringList m = g.Messaggi();
        QCOMPARE(m.size(), 1);
        QVERIFY(m[0].contains("frmGirocontiEdit!cmdConferma_Click"));
        QCOMPARE(g.Gambe(), gambe);
        QCOMPARE(g.Totali(), totali);
        QCOMPARE(g.Campo("Saldo", g.banca), 900.0);
        QCOMPARE(TotaliCorrenti(), mostrati);
        QVERIFY(!DatiArchivio().bMovModificati);
        g.archivio.db().Execute("DROP TRIGGER blocca");

        // No counter row: no transfer number 0.
        g.archivio.db().Execute("DELETE FROM T_Cont");
        g.Ok();
        g.Editor([&](frmGirocontiEdit& f) {
            Giroconti::Compila(f, "15-03-2005", {g.banca, "10"}, {{g.cassa, "10"}});
            f.cmdConferma->click();
            QVERIFY(f.isVisible());
        });
        QCOMPARE(frmGirocontiEdit::NuovoGiroconto(), 0);
        QCOMPARE(g.Messaggi().size(), 1);
        QCOMPARE(g.Gambe(), gambe);

        // Four deposits, or two withdrawals: refused, the rows stay.
        for (int k = 0; k < 4; ++k)
            g.archivio.db().Execute(
                "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto) VALUES (?,?,1,0,'*',9)",
                {QDate(2005, 3, 2), g.cassa});
        g.archivio.db().Execute(
            "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto) VALUES (?,?,0,4,'*',9)",
            {QDate(2005, 3, 2), g.banca});
        // Number 8 gets two withdrawals and no deposit, number 9 above has one withdrawal and four
        // deposits: one case for each limit of the dialog. Both are written directly, as the
        // editor cannot make them.
        g.archivio.db().Execute(
            "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto) VALUES (?,?,0,4,'*',8)",
            {QDate(2005, 3, 2), g.banca});
        g.archivio.db().Execute(
            "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto) VALUES (?,?,0,4,'*',8)",
            {QDate(2005, 3, 2), g.cassa});
        const QStringList tutte = g.Gambe();
        g.Ok(2);
        // No function is queued for the editor, because it must not open: the two answers prepared
        // are for the refusals alone.
        frmGirocontiEdit::ModificaGiroconto(9);
        frmGirocontiEdit::ModificaGiroconto(8);
        const QString rifiuto = "Impossibile modificare il giroconto: ha più di un prelievo o più "
                                "di tre versamenti!";
        QCOMPARE(g.Messaggi(), (QStringList{rifiuto, rifiuto}));
        QCOMPARE(g.Gambe(), tutte);
        QCOMPARE(g.modali.Rimaste(), 0);
    }

    // A full disk refuses the transfer: told at once, no leg written, the
    // dialog as typed; Conferma saves it once there is room.
    void discoPieno() {
        // Declared before the fixture, so it is in place when the archive is opened and, as locals
        // are destroyed in reverse order, still there when the fixture goes.
        VfsGuasto disco;
        Giroconti g;
        g.Mostra(3, 2005, g.banca);
        const QStringList totali = g.Totali();
        g.Ok();
        g.Editor([&](frmGirocontiEdit& f) {
            Giroconti::Compila(f, "15-03-2005", {g.banca, "100"},
                               {{g.cassa, "40"}, {g.contoUsa, "75"}});
            // Room is withdrawn only now, after the fixture and the dialog have done their own
            // writing, so that the first write to fail is that of Conferma.
            disco.Concedi(0);
            f.cmdConferma->click();
            // Checked with the dialog still open, because the same showing goes on to save.
            // Reading the messages empties the list, so the empty one found at the end means that
            // the second attempt reported nothing.
            QCOMPARE(g.Messaggi(),
                     QStringList{RapportoDiscoPienoDi(DatiArchivio().DbArchivio->Name(),
                                                      "frmGirocontiEdit!cmdConferma_Click")});
            NessunaScritturaAperta();
            QVERIFY(f.isVisible());
            QCOMPARE(f.txtImp[0]->text(), QString("100"));
            QCOMPARE(g.NumeroMovimenti(), 0);
            QCOMPARE(g.Totali(), totali);
            QCOMPARE(g.Campo("Saldo", g.banca), 1000.0);

            disco.SenzaLimiti();
            // Same dialog, nothing typed again. The transfer then gets number 1, so the failed
            // attempt did not use up a number.
            f.cmdConferma->click();
        });
        QCOMPARE(frmGirocontiEdit::NuovoGiroconto(), 1);
        QCOMPARE(g.Messaggi(), QStringList());
        QCOMPARE(g.NumeroMovimenti(), 3);
        QCOMPARE(g.Campo("Saldo", g.banca), 900.0);
        ComeRiorganizzato(g);
        NessunaScritturaAperta();
    }

    // Planner mode: the planned transfer in and out, nothing in the archive.
    void scadenza() {
        Giroconti g;
        const int modo =
            g.archivio.Valore("SELECT ModalitaID FROM T_Modalita WHERE Desc='Bonifico'").toInt();
        // The planned transfer travels in this structure: the dialog is filled from it and, on
        // Conferma, writes back into it. Account 0 means that the leg is not used.
        GirocontoScadenza s;
        s.GirRisorsaID = g.banca;
        s.GirRisorsa1ID = g.cassa;
        s.GirModalitaID = modo;
        s.GirRif = "rata";
        s.GirCheck = "v";
        s.GirImp = 50;
        s.GirImp1 = 50;
        g.Editor([&](frmGirocontiEdit& f) {
            QCOMPARE(f.windowTitle(), "Modifica giroconto scadenzario");
            // A planned transfer has no date of its own here, so the box shows dashes and is
            // disabled together with its button; the description comes from the caller and cannot
            // be changed either.
            QCOMPARE(f.txtDta->text(), "-------");
            QVERIFY(!f.txtDta->isEnabled() && !f.Command3D1->isEnabled());
            QVERIFY(!f.txtDesc->isEnabled());
            QVERIFY(f.chkSal->isHidden());
            QCOMPARE(f.txtDesc->text(), "Mutuo casa");
            QCOMPARE(f.cboRis[1]->currentData().toInt(), g.cassa);
            QCOMPARE(f.cboMod->currentText(), "Bonifico");
            QCOMPARE(ValoreCasella(f.txtImp[1]), 50.0);
            f.txtRif->setText("  rata 2  ");
            // A lone space is trimmed to an empty string, so a box that looks blank is also stored
            // blank.
            f.txtChk->setText(" ");
            f.cmdConferma->click();
        });
        QVERIFY(frmGirocontiEdit::ModificaScadGiroconto(s, "Mutuo casa"));
        QCOMPARE(s.GirRif, "rata 2");
        QCOMPARE(s.GirCheck, "");
        QCOMPARE(s.GirRisorsaID, g.banca);
        QCOMPARE(s.GirModalitaID, modo);
        QCOMPARE(s.GirImp, 50.0);
        QCOMPARE(s.GirRisorsa1ID, g.cassa);
        QCOMPARE(s.GirImp1, 50.0);
        QCOMPARE(s.GirRisorsa2ID, 0);
        QCOMPARE(s.GirImp2, 0.0);
        QCOMPARE(s.GirRisorsa3ID, 0);

        // Two deposits into one account are accepted; the blank mode is 0.
        s.GirRisorsa3ID = g.cassa;  // cleared by the write-back when unticked
        // The third deposit is set while the second is not, a gap the dialog must open as it
        // stands. Its 9 puts the transfer out of balance until it is unticked.
        s.GirImp3 = 9;
        g.Editor([&](frmGirocontiEdit& f) {
            QVERIFY(f.chkAbil[3]->isChecked());
            f.chkAbil[3]->setChecked(false);
            // The first entry of the list is the blank mode. The amounts then share out the same
            // withdrawal: 30 + 20 = 50.
            f.cboMod->setCurrentIndex(0);
            f.txtImp[1]->setText("30");
            f.chkAbil[2]->setChecked(true);
            f.cboRis[2]->hidePopup();
            Giroconti::Scegli(f, 2, g.cassa);
            f.txtImp[2]->setText("20");
            f.cmdConferma->click();
        });
        QVERIFY(frmGirocontiEdit::ModificaScadGiroconto(s, "Mutuo casa"));
        QCOMPARE(s.GirModalitaID, 0);
        QCOMPARE(s.GirRisorsa2ID, g.cassa);
        QCOMPARE(s.GirImp1, 30.0);
        QCOMPARE(s.GirImp2, 20.0);
        // Unticking clears the leg in the structure too, account and amount, so the values put in
        // before the call do not survive it.
        QCOMPARE(s.GirRisorsa3ID, 0);
        QCOMPARE(s.GirImp3, 0.0);

        // Annulla writes nothing back.
        const GirocontoScadenza prima = s;
        // The reference is changed but Conferma is never pressed: the call returns false and the
        // structure keeps the old text.
        g.Editor([&](frmGirocontiEdit& f) { f.txtRif->setText("altro"); });
        QVERIFY(!frmGirocontiEdit::ModificaScadGiroconto(s, "Mutuo casa"));
        QCOMPARE(s.GirRif, prima.GirRif);
        QCOMPARE(g.NumeroMovimenti(), 0);
        QVERIFY(!DatiArchivio().bMovModificati);
    }
};

// The include after this line brings in the code moc generates for the class, needed here because
// a Q_OBJECT class is defined in a .cpp.
ZOQ_TEST(tst_frmGirocontiEdit)
#include "tst_frmGirocontiEdit.moc"
