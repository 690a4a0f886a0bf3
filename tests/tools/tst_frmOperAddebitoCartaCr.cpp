// The credit-card settlement: the opening, the checks and questions of
// Conferma, the rows, rates and balances it writes, the remembered choices,
// failed writes and the register's reload through the Operations menu.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "platform/grid/F1Book.h"
#include "platform/win/CasellaMascherata.h"
#include "register/Aperture.h"
#include "register/ColonneGriglia.h"
#include "register/Comandi.h"
#include "register/RicalcolaTotali.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "register/frmMain.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "startup/frmCalc.h"
#include "startup/frmCalendario.h"
#include "tests/support/registro.h"
#include "tests/tools/Carte.h"
#include "tools/AperturaStrumenti.h"
#include "tools/frmOperAddebitoCartaCr.h"

using namespace zoqtest;

namespace {

// Both questions are compared word for word with the messages shown. This one depends on the
// balance before the settlement: a card at 50 raises it, one at -250 does not.
const QString kDomandaSaldoPositivo =
    "La carta di credito ha un saldo positivo: il saldo di una carta di credito dovrebbe essere "
    "sempre minore o uguale a 0. Vuoi continuare comunque?";
// Asked when balance plus amount ends above zero. With -250, paying 300 leaves 50 and raises it,
// while paying 250 leaves 0 and does not.
const QString kDomandaDopo =
    "Dopo l'operazione di addebito, la carta di credito avrà un saldo positivo (una carta di "
    "credito dovrebbe avere un saldo sempre negativo o uguale a zero). Vuoi continuare comunque?";

// Takes the texts in list order, so comparing the result checks the sorting as well as the
// contents.
QStringList Voci(QComboBox* c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
    return r;
}

// Compares with the exact pure red, so any other shade counts as not red.
bool Rosso(QWidget* w) { return w->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }

// Types keys into the calculator while it is up.
void Digita(QWidget* calcolatrice, const QString& tasti) {
    // A key can close the calculator or move its focus, so both are looked up again before every
    // key. Once the window is hidden the remaining keys are dropped, and when nothing has focus
    // the window itself receives the key.
    for (QChar t : tasti) {
        if (!calcolatrice->isVisible()) return;
        QWidget* fuoco = calcolatrice->focusWidget() ? calcolatrice->focusWidget() : calcolatrice;
        // Works for Latin-1 characters only, since any other character converts to 0.
        QTest::keyClick(fuoco, t.toLatin1());
    }
}

}  // namespace

// Drives the settlement window through the Carte fixture. The steps for the window and the answers
// to its messages are queued first, then the window is opened. Rows, balances, totals and
// remembered choices are read from the archive once the opening call returns. The queueing must
// come first because the opening call does not return while the window is up.
class tst_frmOperAddebitoCartaCr : public QObject {
    Q_OBJECT

private slots:
    // The flag is shared by the whole program and outlives a test. controlli expects it still down
    // at the end and saldoSemplice expects it raised, so each test has to start with it down.
    void init() { DatiArchivio().bMovModificati = false; }
    void cleanup() {
        // ricaricaRegistro fills the shared openings and also expects its menu item to be disabled
        // at the start, so whatever a test registered is emptied here.
        aperture::frmOperAddebitoCartaCr.Svuota();
        aperture::frmGiroconti.Svuota();
        aperture::NuovoGiroconto.Svuota();
        aperture::frmGirocontiEdit.Svuota();
        // The register window is a single shared instance. Destroying it keeps the month shown by
        // one test out of the next.
        frmMain::Distruggi();
    }

    // What the window shows when it opens, and its pop-up aids.
    void apertura() {
        Carte c;
        // No card in use: the message alone.
        c.archivio.db().Execute("UPDATE T_Risorse SET InUso=0 WHERE Tipo=60");
        // The answer is queued before the opening, because the message comes up inside Carica and
        // nothing could answer it from here.
        c.Ok();
        frmOperAddebitoCartaCr::Carica();
        QCOMPARE(c.Messaggi(), QStringList{"Non esiste alcuna risorsa di tipo 'Carta di credito' "
                                           "nella tabella delle risorse!"});
        QCOMPARE(c.modali.Inattese, QStringList());
        // There is no WHERE clause, so every resource is put in use, not just the cards switched
        // off above. True is stored as -1.
        c.archivio.db().Execute("UPDATE T_Risorse SET InUso=-1");

        // The clock is fixed because the proposed date depends on it. On 15 March 2024 the box
        // offers the last day of the month before, 29-02-2024 in a leap year.
        c.copione.Ora = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
        c.Finestra([&](frmOperAddebitoCartaCr& f) {
            QCOMPARE(f.windowTitle(), "Addebito saldo spese con carta di credito");
            QCOMPARE(Voci(f.cboRisorsa), (QStringList{"Carta", "Carta USA"}));
            QCOMPARE(f.cboRisorsa->currentData().toInt(), c.carta);
            // The panel keeps the sign of the balance, while the amount box proposes the debt as a
            // positive figure: -250,50 becomes 250,50.
            QCOMPARE(f.panSaldo->text(), "EUR -250,50");
            QVERIFY(Rosso(f.panSaldo));
            QCOMPARE(f.txtSaldo->text(), "250,50");
            double v = 0;
            // Numerico must read back the text that the window itself wrote, decimal comma
            // included, giving 250.5.
            QVERIFY(f.txtSaldo->Numerico(&v));
            QCOMPARE(v, 250.5);
            QCOMPARE(f.txtSpese->text(), "");
            QCOMPARE(f.lblValuta[0]->text(), "EUR");
            QCOMPARE(f.lblValuta[1]->text(), "EUR");
            QCOMPARE(f.frmBanca->title(), " Addebitare sul c/c bancario: Banca ");
            QCOMPARE(f.txtDta->text(), "29-02-2024");
            // Categories that may hold expenses, in the editors' order.
            QCOMPARE(Voci(f.cboGruppo),
                     (QStringList{"- Banca", "- Zeta", "\u00B1 Altro", "\u00B1 Varie"}));
            // With nothing remembered, the first category of the list is the one proposed.
            QCOMPARE(f.cboGruppo->currentData().toInt(), c.gruppoBanca);
            // A blank entry leads the list so that the fee can go without a sub-category. Nothing
            // is selected at first, not even that entry.
            QCOMPARE(Voci(f.cboSottogruppo), (QStringList{" ", "Bolli", "Spese"}));
            QCOMPARE(f.cboSottogruppo->currentIndex(), -1);
            // The blank entry carries 0, the same value that is remembered when a settlement has
            // no sub-category.
            QCOMPARE(f.cboSottogruppo->itemData(0).toInt(), 0);
            QCOMPARE(f.focusWidget(), f.cboRisorsa);

            // Another card: its currency and balance.
            Carte::Scegli(f.cboRisorsa, c.cartaUsa);
            QCOMPARE(f.panSaldo->text(), "USD -100,00");
            QCOMPARE(f.lblValuta[1]->text(), "USD");
            QCOMPARE(f.txtSaldo->text(), "100,00");
            // The balance is changed in the archive while the window is open. Selecting the card
            // again must show 30,00 and not the earlier -250,50, so the balance has to be read at
            // each selection.
            c.archivio.db().Execute("UPDATE T_Risorse SET Saldo=30 WHERE RisorsaID=?", {c.carta});
            Carte::Scegli(f.cboRisorsa, c.carta);
            QCOMPARE(f.panSaldo->text(), "EUR 30,00");
            QVERIFY(!Rosso(f.panSaldo));
            // A positive balance leaves no debt to pay, so the proposal is 0,00 and not -30,00.
            QCOMPARE(f.txtSaldo->text(), "0,00");
            Carte::Scegli(f.cboGruppo, f.cboGruppo->itemData(1).toInt());  // "- Zeta"
            QCOMPARE(Voci(f.cboSottogruppo), QStringList{" "});

            // The calculator on each amount box, the calendar on the date.
            f.txtSaldo->setText("12,5");
            // The handler is set before the click because the click opens the calculator and
            // returns only after it has closed. The calculator starts from the box: 12,5 times 2
            // gives 25.
            c.modali.Quando("frmCalc", [](QWidget* w) { Digita(w, "x2=="); });
            f.cmdSaldo->click();
            QCOMPARE(f.txtSaldo->text(), "25");
            QTest::qWait(20);  // the answerer sees the calculator go before it comes again
            // This box is empty, so the sum stands on its own: 7 plus 8 gives 15.
            c.modali.Quando("frmCalc", [](QWidget* w) { Digita(w, "7+8=="); });
            f.cmdSpese->click();
            QCOMPARE(f.txtSpese->text(), "15");
            QCOMPARE(f.Command3D1->toolTip(), "Calendario");
            QCOMPARE(f.cmdSaldo->toolTip(), "Calcolatrice");
            // The calendar starts on the box's date: OK gives it back.
            c.modali.Quando("frmCalendario", [](QWidget* w) {
                static_cast<frmCalendario*>(w)->cmdOK->click();
            });
            f.Command3D1->click();
            QCOMPARE(f.txtDta->text(), "29-02-2024");
        });
        frmOperAddebitoCartaCr::Carica();
        // The checks made on the window live in the queued steps. A step that never ran would
        // check nothing, so none may be left over.
        QCOMPARE(c.modali.Rimaste(), 0);
        // Opening the window, changing its boxes and leaving it without Conferma must write no
        // rows and remember no choices.
        QCOMPARE(c.NumeroMovimenti(), 0);
        QCOMPARE(c.Ricordati(), QStringList());
    }

    // The fee's category list searches the names past their signs as keys
    // are typed, as the register's pick list does; the sub-categories follow.
    void ricercaDelGruppo() {
        Carte c;
        c.Finestra([&](frmOperAddebitoCartaCr& f) {
            f.cboGruppo->setFocus();
            // The entry is "- Zeta", so a search that began at the sign would find nothing for
            // this key.
            QTest::keyClick(f.cboGruppo, 'z');
            QCOMPARE(f.cboGruppo->currentText(), "- Zeta");
            QCOMPARE(Voci(f.cboSottogruppo), QStringList{" "});
            // Waits out the interval in which keys add up to one search. Without the pause the
            // next keys would extend the search to "zba", which matches no category.
            QTest::qWait(QApplication::keyboardInputInterval() + 50);
            QTest::keyClicks(f.cboGruppo, "ba");
            QCOMPARE(f.cboGruppo->currentText(), "- Banca");
            QCOMPARE(Voci(f.cboSottogruppo), (QStringList{" ", "Bolli", "Spese"}));
        });
        frmOperAddebitoCartaCr::Carica();
    }

    // Each refusal: its message and focus, the window open, nothing written.
    void controlli_data() {
        QTest::addColumn<QString>("prima");  // SQL run before the opening
        // An empty text in importo, spese or data means that the box keeps what the window
        // proposed.
        QTest::addColumn<QString>("importo");
        QTest::addColumn<QString>("spese");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("senzaGruppo");
        QTest::addColumn<QString>("messaggio");
        // Holds the object name of the widget that must have the focus after the refusal.
        QTest::addColumn<QString>("fuoco");
        const QString importo = "Importo non valido!";
        const QString intervallo = "La data deve essere compresa tra il 1980 e il 2079!";
        const QString negativo = "Non ha senso saldare un importo minore o uguale a 0!";
        // The remembered card is the one out of use. The window must leave the card unselected,
        // not fall back on another, and so Conferma refuses. The row needs the card Dismessa,
        // which controlli creates before running this SQL.
        QTest::newRow("carta dismessa")
            << "INSERT INTO CFG (dsc, nVal, sVal) SELECT 'CRED_RISORSAID', RisorsaID, '' FROM "
               "T_Risorse WHERE Desc='Dismessa'"
            << "" << "" << "" << false << "Bisogna selezionare una risorsa 'carta di credito'!"
            << "cboRisorsa";
        QTest::newRow("senza banca")
            << "UPDATE T_Risorse SET RisorsaLinkID=NULL WHERE Desc='Carta'" << "" << "" << ""
            << false
            << "La carta di credito selezionata non possiede una banca collegata per gli addebiti!"
            << "cboRisorsa";
        // The link is filled in but leads to no resource, and must be refused exactly like a
        // missing link.
        QTest::newRow("banca cancellata")
            << "UPDATE T_Risorse SET RisorsaLinkID=999 WHERE Desc='Carta'" << "" << "" << ""
            << false
            << "La carta di credito selezionata non possiede una banca collegata per gli addebiti!"
            << "cboRisorsa";
        // Used for an exact 0 and for the tiny remainder, about 5.6e-17, left by binary fractions.
        // Both rows type 10 as the amount, so that the refusal can come only from the balance.
        const QString zero = "La carta di credito ha un saldo=0, non ha senso saldare spese non "
                             "fatte!";
        QTest::newRow("saldo 0") << "UPDATE T_Risorse SET Saldo=0 WHERE Desc='Carta'" << "10"
                                 << "" << "" << false << zero << "cboRisorsa";
        // 0,1 + 0,2 - 0,3 as the sums leave it.
        QTest::newRow("saldo 0 con resto")
            << "UPDATE T_Risorse SET Saldo=0.1+0.2-0.3 WHERE Desc='Carta'" << "10" << "" << ""
            << false << zero << "cboRisorsa";
        QTest::newRow("data") << "" << "" << "" << "abc" << false << "Data non valida!" << "txtDta";
        // This row and the next are the days just outside the accepted range, which runs from
        // 01-01-1980 to 31-12-2079.
        QTest::newRow("2080") << "" << "" << "" << "01-01-2080" << false << intervallo << "txtDta";
        QTest::newRow("1979") << "" << "" << "" << "31-12-1979" << false << intervallo << "txtDta";
        QTest::newRow("importo x") << "" << "x" << "" << "" << false << importo << "txtSaldo";
        QTest::newRow("spese x") << "" << "" << "x" << "" << false << importo << "txtSpese";
        // A negative fee counts as an invalid amount, whereas a negative settlement has a message
        // of its own, as the row with -3 shows.
        QTest::newRow("spese negative") << "" << "" << "-5" << "" << false << importo << "txtSpese";
        // "1.234" and "0.125" typed: more decimals than the archive keeps.
        QTest::newRow("importo 1,234") << "" << "1,234" << "" << "" << false << importo
                                       << "txtSaldo";
        QTest::newRow("spese 0,125") << "" << "" << "0,125" << "" << false << importo << "txtSpese";
        QTest::newRow("importo 0") << "" << "0" << "" << "" << false << negativo << "txtSaldo";
        // A single space stands for the emptied box, because an empty text in this table would
        // leave the proposal in place. It is read as 0 and refused as 0.
        QTest::newRow("importo vuoto") << "" << " " << "" << "" << false << negativo << "txtSaldo";
        QTest::newRow("importo negativo") << "" << "-3" << "" << "" << false << negativo
                                          << "txtSaldo";
        // The fee of 5 is valid in itself. What is refused is that it has no category to be booked
        // under.
        QTest::newRow("spese senza gruppo") << "" << "" << "5" << "" << true
                                            << "Specificare un gruppo per le spese!" << "cboGruppo";
        // A remembered category no longer offered is not replaced by another.
        for (const char* ricordato : {"(SELECT GruppoID FROM T_Gruppi WHERE Desc='Auto')", "999"})
            QTest::newRow(qPrintable(QString("gruppo ricordato ") + ricordato))
                << QString("INSERT INTO CFG (dsc, nVal, sVal) VALUES ('CRED_GRUPPOID', %1, '')")
                       .arg(ricordato)
                << "" << "5" << "" << false << "Specificare un gruppo per le spese!"
                << "cboGruppo";
        // Numbers no amount can be.
        const QString zeri = "1" + QString(310, '0');
        // Texts that a plain conversion to double may accept or overflow on. A 1 with 310 zeros
        // and 1e400 lie beyond the largest double, about 1.8e308, while 1e300 is finite and must
        // be refused all the same. Each text is tried in both boxes.
        for (const QString& t : {zeri, QString("1e400"), QString("nan"), QString("inf"),
                                 QString("-inf"), QString("1e300")}) {
            // Only the first 12 characters go into the row name, since the longest text has 311.
            QTest::newRow(qPrintable("importo " + t.left(12)))
                << "" << t << "" << "" << false << importo << "txtSaldo";
            QTest::newRow(qPrintable("spese " + t.left(12)))
                << "" << "" << t << "" << false << importo << "txtSpese";
        }
    }
    void controlli() {
        QFETCH(QString, prima);
        QFETCH(QString, importo);
        QFETCH(QString, spese);
        QFETCH(QString, data);
        QFETCH(bool, senzaGruppo);
        QFETCH(QString, messaggio);
        QFETCH(QString, fuoco);
        Carte c;
        // The card has a debt and a linked bank, so being out of use is the only reason to refuse
        // it. It must exist before the row's SQL runs, since that SQL looks it up by name.
        c.Carta("Dismessa", 1, -10, c.banca);
        c.archivio.db().Execute("UPDATE T_Risorse SET InUso=0 WHERE Desc='Dismessa'");
        if (!prima.isEmpty()) c.archivio.db().Execute(prima);
        // A refusal must not use up a transfer number, so the counter is compared again at the
        // end.
        const QVariant contatore = c.archivio.Valore("SELECT ID FROM T_Cont");
        // Read after the row's SQL, which may itself add remembered choices.
        const QStringList ricordati = c.Ricordati();
        c.Ok();
        c.Finestra([&](frmOperAddebitoCartaCr& f) {
            if (!importo.isEmpty()) f.txtSaldo->setText(importo);
            if (!spese.isEmpty()) f.txtSpese->setText(spese);
            if (!data.isEmpty()) f.txtDta->setText(data);
            if (senzaGruppo) f.cboGruppo->setCurrentIndex(-1);
            f.cmdConferma->click();
            QVERIFY(f.isVisible());
            // With no focused widget the name is empty, so the comparison fails cleanly instead of
            // following a null pointer.
            QCOMPARE(f.focusWidget() ? f.focusWidget()->objectName() : QString(), fuoco);
            // A box refused is ready to be typed over.
            if (auto* box = qobject_cast<QLineEdit*>(f.focusWidget()))
                QCOMPARE(box->selectedText(), box->text());
            // Empty boxes were read as 0.
            if (importo.trimmed().isEmpty() && fuoco == "txtSaldo")
                QCOMPARE(f.txtSaldo->text(), "0");
        });
        frmOperAddebitoCartaCr::Carica();
        // The list must hold this one message, so a second refusal or a question after the first
        // would fail too.
        QCOMPARE(c.Messaggi(), QStringList{messaggio});
        QCOMPARE(c.NumeroMovimenti(), 0);
        QCOMPARE(c.archivio.Valore("SELECT ID FROM T_Cont"), contatore);
        QCOMPARE(c.Ricordati(), ricordati);
        QVERIFY(!DatiArchivio().bMovModificati);
    }

    // Remembered choices that no longer apply are not replaced: a category out
    // of use leaves none (and no sub-categories), a fee kept as an infinity
    // is not proposed.
    void ricordatiNonPiuValidi() {
        Carte c;
        c.archivio.db().Execute(
            "INSERT INTO CFG (dsc, nVal, sVal) SELECT 'CRED_GRUPPOID', GruppoID, '' FROM "
            "T_Gruppi WHERE Desc='Auto'");
        // The sub-category itself is a real one. It must still not be offered, because its list
        // stays empty, without even the blank entry, when no category is selected.
        c.archivio.db().Execute(
            "INSERT INTO CFG (dsc, nVal, sVal) VALUES ('CRED_SOTTOGRUPPOID', ?, '')", {c.bolli});
        // The literal 9e999 is too large for a double, and SQLite stores it as infinity.
        c.archivio.db().Execute(
            "INSERT INTO CFG (dsc, nVal, sVal) VALUES ('CRED_SPESE', 9e999, '')");
        c.Finestra([&](frmOperAddebitoCartaCr& f) {
            QCOMPARE(f.cboGruppo->currentIndex(), -1);
            QCOMPARE(f.cboSottogruppo->count(), 0);
            QCOMPARE(f.txtSpese->text(), "");
        });
        frmOperAddebitoCartaCr::Carica();
        QCOMPARE(c.modali.Rimaste(), 0);
    }

    // The two questions: No writes nothing, Sì settles.
    void domande_data() {
        QTest::addColumn<double>("saldo");
        QTest::addColumn<QString>("importo");
        // The answers are given in the order in which the questions come up, and domande lists the
        // questions expected in that same order.
        QTest::addColumn<QStringList>("risposte");
        QTest::addColumn<QStringList>("domande");
        QTest::addColumn<bool>("scritto");
        // The No to the first question ends the attempt, so the second one must not appear,
        // although 50 plus 10 would be positive too.
        QTest::newRow("positivo, no") << 50.0 << "10" << QStringList{"no"}
                                      << QStringList{kDomandaSaldoPositivo} << false;
        // The balance is positive before, at 50, and after, at 60, so both questions are asked and
        // both need a Sì.
        QTest::newRow("positivo, sì") << 50.0 << "10" << QStringList{"si", "si"}
                                      << QStringList{kDomandaSaldoPositivo, kDomandaDopo} << true;
        QTest::newRow("oltre il debito, no") << -250.0 << "300" << QStringList{"no"}
                                             << QStringList{kDomandaDopo} << false;
        QTest::newRow("oltre il debito, sì") << -250.0 << "300" << QStringList{"si"}
                                             << QStringList{kDomandaDopo} << true;
        QTest::newRow("pari") << -250.0 << "250" << QStringList{} << QStringList{} << true;
        // 0,7 - 0,4 is 0,29999999999999993: paying the 0,30 shown leaves 0.
        QTest::newRow("pari con resto") << -(0.7 - 0.4) << "0,3" << QStringList{}
                                        << QStringList{} << true;
    }
    void domande() {
        QFETCH(double, saldo);
        QFETCH(QString, importo);
        QFETCH(QStringList, risposte);
        QFETCH(QStringList, domande);
        QFETCH(bool, scritto);
        Carte c;
        // The opening balance is set together with the current one, so that the two agree while
        // the card has no rows.
        c.archivio.db().Execute("UPDATE T_Risorse SET Saldo=?, SaldoIni=? WHERE RisorsaID=?",
                                {saldo, saldo, c.carta});
        for (const QString& r : risposte) r == "si" ? c.Si() : c.No();
        c.Salda(importo, "", -1, -1, "10-03-2024");
        QCOMPARE(c.Messaggi(), domande);
        // Two rows are the two legs of the transfer. No fee was given, so there is no third.
        QCOMPARE(c.NumeroMovimenti(), scritto ? 2 : 0);
        QCOMPARE(c.Ricordati().isEmpty(), !scritto);
        if (scritto)
            QVERIFY(std::fabs(c.Campo("Saldo", c.carta) - saldo -
                              QString(importo).replace(',', '.').toDouble()) < 1e-9);
    }

    // A plain settlement in one currency: two settled legs under one new
    // transfer number, balances and totals moved, the limit warning after
    // the commit, the choices remembered.
    void saldoSemplice() {
        Carte c;
        // Shows the month in which the settlement will fall, so that the totals kept in memory
        // have to change with it.
        c.Mostra(2, 2024, c.banca);
        // The bank starts at 1000 and 250,50 leaves it, so it ends at 749,50, under the lower
        // limit of 800. That is what brings up the warning.
        c.archivio.db().Execute(
            "UPDATE T_Risorse SET LimiteAttivo=-1, LimiteInf=800, LimiteSup=5000 WHERE RisorsaID=?",
            {c.banca});
        c.copione.Ora = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
        // Read before the settlement: the new transfer takes the number after the one stored.
        const int numero = c.archivio.Valore("SELECT ID FROM T_Cont").toInt() + 1;
        c.Ok();  // the limit warning
        c.Salda(QString(), QString());
        // The fields are the account, the description, income, expense, the settled mark, the
        // transfer number, the category and the sub-category. A leg has no category, hence the two
        // nulls.
        const QString leg = "%1|Saldo carta di credito|%2|%3|*|%4|null|null";
        QCOMPARE(c.Righe(), (QStringList{leg.arg(c.banca).arg(0).arg(250.5).arg(numero),
                                         leg.arg(c.carta).arg(250.5).arg(0).arg(numero)}));
        QCOMPARE(c.archivio.Valore("SELECT count(*) FROM T_Mov WHERE dtA=?", {QDate(2024, 2, 29)})
                     .toInt(),
                 2);
        QCOMPARE(c.Campo("Saldo", c.carta), 0.0);
        QCOMPARE(c.Campo("Saldo", c.banca), 749.5);
        // Totals are pairs of income and expense. The first day of a month names the row of that
        // month, and 31 December names the row of the year.
        QCOMPARE(c.Totale(c.banca, QDate(2024, 2, 1), true), qMakePair(0.0, 250.5));
        QCOMPARE(c.Totale(c.banca, QDate(2024, 12, 31), true), qMakePair(0.0, 250.5));
        QCOMPARE(c.Totale(c.carta, QDate(2024, 2, 1), true), qMakePair(250.5, 0.0));
        QCOMPARE(c.Totale(c.carta, QDate(2024, 12, 31), true), qMakePair(250.5, 0.0));
        // The last argument picks the transfer totals when true and the ordinary ones when false.
        // A settlement without a fee must leave the ordinary ones at zero.
        QCOMPARE(c.Totale(c.banca, QDate(2024, 2, 1), false), qMakePair(0.0, 0.0));
        const QStringList m = c.Messaggi();
        QCOMPARE(m.size(), 1);
        QVERIFY(m[0].contains("'Banca'"));
        QVERIFY(DatiArchivio().bMovModificati);
        // The shown totals followed: they equal a fresh recomputation.
        const TTotaliCorrenti tenuti = TotaliCorrenti();
        RicalcolaTotali();
        QCOMPARE(TotaliCorrenti(), tenuti);
        // A fee left empty is remembered as 0, while the proposed category is remembered even
        // though no fee row used it.
        QCOMPARE(c.Ricordati(), (QStringList{QString("CRED_GRUPPOID=%1|").arg(c.gruppoBanca),
                                             QString("CRED_RISORSAID=%1|").arg(c.carta),
                                             "CRED_SOTTOGRUPPOID=0|", "CRED_SPESE=0|"}));
        c.ComeRiorganizzato({c.banca, c.carta});
    }

    // Two currencies and a fee; a current account whose rate is 0 is
    // charged at rate 1. The next opening proposes the last choices;
    // Annulla, Esc and the close box keep them.
    void dueValuteESpese() {
        Carte c;
        const int zero = c.Valuta("Zero", "ZZZ", 0);
        const int bancaZero = c.Risorsa("Banca Zero", zero, 500);
        // A card in dollars linked to the account whose currency has rate 0. Dividing by that rate
        // would give no usable amount, which is why the later settlement needs the substitute
        // rate.
        const int cartaZero = c.Carta("Carta Zero", c.usd, -100, bancaZero);
        c.Finestra([&](frmOperAddebitoCartaCr& f) {
            Carte::Scegli(f.cboRisorsa, c.cartaUsa);
            QCOMPARE(f.lblValuta[0]->text(), "USD");
            f.txtSaldo->setText("100");
            f.txtSpese->setText("5");
            Carte::Scegli(f.cboGruppo, c.gruppoBanca);
            Carte::Scegli(f.cboSottogruppo, c.spese);
            f.txtDta->setText("10-03-2024");
            f.cmdConferma->click();
        });
        frmOperAddebitoCartaCr::Carica();
        const QString leg = "%1|Saldo carta di credito|%2|%3|*|%4|null|null";
        // The card receives 100 in its own currency while the bank pays 80, a rate of 0.8. The fee
        // of 5 is converted in the same way to 4. Its row carries transfer number 0 because it is
        // an ordinary expense and not a leg.
        QCOMPARE(c.Righe(),
                 (QStringList{leg.arg(c.banca).arg(0).arg(80).arg(1),
                              leg.arg(c.cartaUsa).arg(100).arg(0).arg(1),
                              QString("%1|Spese di gestione carta di credito|0|4|*|0|%2|%3")
                                  .arg(c.banca)
                                  .arg(c.gruppoBanca)
                                  .arg(c.spese)}));
        QCOMPARE(c.Campo("Saldo", c.cartaUsa), 0.0);
        // 1000 less the 80 of the transfer and the 4 of the fee.
        QCOMPARE(c.Campo("Saldo", c.banca), 916.0);
        QCOMPARE(c.Totale(c.banca, QDate(2024, 3, 1), false), qMakePair(0.0, 4.0));
        QCOMPARE(c.Totale(c.banca, QDate(2024, 3, 1), true), qMakePair(0.0, 80.0));
        // The fee is remembered as typed, 5 in the card's currency, and not as the 4 charged to
        // the bank, so that the next opening can propose it again.
        QCOMPARE(c.Ricordati(), (QStringList{QString("CRED_GRUPPOID=%1|").arg(c.gruppoBanca),
                                             QString("CRED_RISORSAID=%1|").arg(c.cartaUsa),
                                             QString("CRED_SOTTOGRUPPOID=%1|").arg(c.spese),
                                             "CRED_SPESE=5|"}));

        // The next opening proposes the last choices.
        c.Finestra([&](frmOperAddebitoCartaCr& f) {
            QCOMPARE(f.cboRisorsa->currentData().toInt(), c.cartaUsa);
            QCOMPARE(f.panSaldo->text(), "USD 0,00");
            QCOMPARE(f.cboGruppo->currentData().toInt(), c.gruppoBanca);
            QCOMPARE(f.cboSottogruppo->currentData().toInt(), c.spese);
            QCOMPARE(f.txtSpese->text(), "5,00");
        });
        frmOperAddebitoCartaCr::Carica();

        // A fee of 0 writes no fee row and needs no category (none in use).
        c.archivio.db().Execute("UPDATE T_Gruppi SET InUso=0");
        c.Finestra([&](frmOperAddebitoCartaCr& f) {
            QCOMPARE(f.cboGruppo->count(), 0);
            Carte::Scegli(f.cboRisorsa, cartaZero);
            f.txtSpese->setText("0");
            f.txtDta->setText("11-03-2024");
            f.cmdConferma->click();
        });
        frmOperAddebitoCartaCr::Carica();
        // The first three rows belong to the settlement above. Here 100 dollars at 0.8 and an
        // account rate taken as 1 make 80, so the account goes from 500 to 420.
        QCOMPARE(c.Righe().mid(3), (QStringList{leg.arg(bancaZero).arg(0).arg(80).arg(2),
                                                leg.arg(cartaZero).arg(100).arg(0).arg(2)}));
        QCOMPARE(c.Campo("Saldo", bancaZero), 420.0);
        QCOMPARE(c.Ricordati(), (QStringList{"CRED_GRUPPOID=0|",
                                             QString("CRED_RISORSAID=%1|").arg(cartaZero),
                                             "CRED_SOTTOGRUPPOID=0|", "CRED_SPESE=0|"}));
        c.ComeRiorganizzato({c.banca, c.cartaUsa, bancaZero, cartaZero});

        // Left without settling: nothing written, nothing remembered.
        const QStringList righe = c.Righe();
        const QStringList ultimi = c.Ricordati();
        // Picks a card and a fee that differ from the remembered ones, so that a way out which
        // saved the choices would show up in the final comparison.
        const auto compila = [&](frmOperAddebitoCartaCr& f) {
            Carte::Scegli(f.cboRisorsa, c.carta);
            f.txtSpese->setText("7");
        };
        c.Finestra([&](frmOperAddebitoCartaCr& f) {
            compila(f);
            f.cmdAnnulla->click();
        });
        frmOperAddebitoCartaCr::Carica();
        c.Finestra([&](frmOperAddebitoCartaCr& f) {
            compila(f);
            QTest::keyClick(f.txtSpese, Qt::Key_Escape);
        });
        frmOperAddebitoCartaCr::Carica();
        c.Finestra([&](frmOperAddebitoCartaCr& f) {
            compila(f);
            QVERIFY(ChiudiDallUtente(&f));
        });
        frmOperAddebitoCartaCr::Carica();
        QCOMPARE(c.modali.Rimaste(), 0);
        QCOMPARE(c.Righe(), righe);
        QCOMPARE(c.Ricordati(), ultimi);
    }

    // A write that fails half way leaves everything as it was, with one
    // report and no limit warning; so does a missing transfer counter.
    void errori() {
        Carte c;
        c.Mostra(3, 2024, c.banca);
        c.Salda("10", "", -1, -1, "05-03-2024");  // a first settlement, remembered
        // After the first settlement the bank stands at 990. The next one would take 240,50 and a
        // fee of 3, leaving 746,50 under the limit of 800, so a warning would be due if the write
        // went through.
        c.archivio.db().Execute(
            "UPDATE T_Risorse SET LimiteAttivo=-1, LimiteInf=800, LimiteSup=5000 WHERE RisorsaID=?",
            {c.banca});
        const QStringList righe = c.Righe(), totali = c.Totali(), ricordati = c.Ricordati();
        const double banca = c.Campo("Saldo", c.banca), carta = c.Campo("Saldo", c.carta);
        const TTotaliCorrenti mostrati = TotaliCorrenti();
        const QVariant contatore = c.archivio.Valore("SELECT ID FROM T_Cont");
        // The first settlement falls in the month shown and raises the flag. It is lowered here so
        // that the check at the end concerns only the failed one.
        DatiArchivio().bMovModificati = false;
        // Only the fee row has a category, so the trigger lets the two legs in and stops the write
        // at the third row. The legs already inserted must then be undone.
        c.archivio.db().Execute("CREATE TRIGGER blocca BEFORE INSERT ON T_Mov WHEN "
                                "NEW.GruppoID IS NOT NULL BEGIN SELECT RAISE(ABORT, 'no'); END");
        c.Ok();
        c.Finestra([&](frmOperAddebitoCartaCr& f) {
            f.txtSpese->setText("3");
            f.txtDta->setText("06-03-2024");
            f.cmdConferma->click();
            // The window stays open with the typed values in place, so that the user can try
            // again.
            QVERIFY(f.isVisible());
            QCOMPARE(f.txtSpese->text(), "3");
            QCOMPARE(f.txtSaldo->text(), "240,50");
        });
        frmOperAddebitoCartaCr::Carica();
        const QStringList m = c.Messaggi();
        QCOMPARE(m.size(), 1);
        QVERIFY(m[0].contains("frmOperAddebitoCartaCr!cmdConferma_Click"));
        QCOMPARE(c.Righe(), righe);
        QCOMPARE(c.Totali(), totali);
        QCOMPARE(c.Campo("Saldo", c.banca), banca);
        QCOMPARE(c.Campo("Saldo", c.carta), carta);
        // The mark for a limit already notified must stay at 0, or a later settlement that really
        // passes the limit could go without its warning.
        QCOMPARE(c.Campo("AvvisatoSforo", c.banca), 0.0);
        QCOMPARE(TotaliCorrenti(), mostrati);
        QCOMPARE(c.Ricordati(), ricordati);
        // The number taken for the failed transfer must be given back together with the rows.
        QCOMPARE(c.archivio.Valore("SELECT ID FROM T_Cont"), contatore);
        QVERIFY(!DatiArchivio().bMovModificati);
        c.archivio.db().Execute("DROP TRIGGER blocca");

        // No counter row: no transfer number 0, nothing written.
        c.archivio.db().Execute("DELETE FROM T_Cont");
        c.Ok();
        c.Finestra([&](frmOperAddebitoCartaCr& f) {
            f.cmdConferma->click();
            QVERIFY(f.isVisible());
        });
        frmOperAddebitoCartaCr::Carica();
        QCOMPARE(c.Messaggi().size(), 1);
        QCOMPARE(c.Righe(), righe);
        QCOMPARE(c.Ricordati(), ricordati);
    }

    // Through the Operations menu: the register reloads only for a
    // settlement dated in its month, else the totals are recomputed.
    void ricaricaRegistro() {
        Carte c;
        frmMain& f = frmMain::Istanza();
        QAction* voce = f.findChild<QAction*>("mnuOperazioniCartaCr");
        // The menu item stays disabled until the openings are filled, which the next call does.
        QVERIFY(!voce->isEnabled());
        RiempiApertureStrumenti();
        QVERIFY(voce->isEnabled());
        c.copione.Ora = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
        const auto uscita = [&](int riga) { return c.grd->NumeroCella(riga, NumColonna("USCITA")); };
        const auto conferma = [&](const QString& spese) {
            // The fee text is copied into the step. An empty text leaves the proposed fee, and any
            // other also selects the first category, which a fee row needs.
            c.Finestra([spese](frmOperAddebitoCartaCr& w) {
                if (!spese.isEmpty()) {
                    w.txtSpese->setText(spese);
                    Carte::Scegli(w.cboGruppo, w.cboGruppo->itemData(0).toInt());
                }
                w.cmdConferma->click();
            });
            // The menu command opens the window itself, so Carica is not called here.
            comandi::Esegui("mnuOperazioniCartaCr");
        };

        // Another month shown: the flag stays, the totals follow.
        c.Mostra(3, 2024, c.banca);
        conferma("");
        QVERIFY(!DatiArchivio().bMovModificati);
        // The settlement is dated 29-02-2024 while March is shown, so no row of it may appear.
        QCOMPARE(NrRigheMese, short(0));
        const TTotaliCorrenti tenuti = TotaliCorrenti();
        RicalcolaTotali();
        QCOMPARE(TotaliCorrenti(), tenuti);

        // The month of the settlement, one account: its leg appears.
        c.archivio.db().Execute("UPDATE T_Risorse SET Saldo=-40 WHERE RisorsaID=?", {c.carta});
        // The first settlement brought the card to 0, which would now be refused, hence the new
        // debt of 40 set just before.
        c.Mostra(2, 2024, c.banca);
        conferma("");
        // February now holds the bank legs of both settlements: the 250,50 of the first and the 40
        // checked on row 2.
        QCOMPARE(NrRigheMese, short(2));
        QCOMPARE(uscita(2), 40.0);
        QVERIFY(!DatiArchivio().bMovModificati);  // reset by the reload

        // All accounts: transfers are left out, the fee row is shown.
        c.archivio.db().Execute("UPDATE T_Risorse SET Saldo=-20 WHERE RisorsaID=?", {c.carta});
        c.Mostra(2, 2024, 0);
        conferma("2");
        // Three settlements have written six legs in this month, yet only the fee of 2 is listed.
        QCOMPARE(NrRigheMese, short(1));
        QCOMPARE(uscita(1), 2.0);
        QCOMPARE(c.modali.Rimaste(), 0);
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included after it, as the last line does.
ZOQ_TEST(tst_frmOperAddebitoCartaCr)
#include "tst_frmOperAddebitoCartaCr.moc"
