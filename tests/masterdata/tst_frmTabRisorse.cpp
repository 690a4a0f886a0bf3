// The accounts editor: checks, balances, cards, payment modes, deletion,
// leaving, and the conversion of an account's amounts into another currency.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <utility>

#include "masterdata/AperturaEditori.h"
#include "masterdata/frmTabModalita.h"
#include "masterdata/frmTabRisorse.h"
#include "masterdata/frmTabRisorseConv.h"
#include "platform/grid/F1Book.h"
#include "platform/win/CasellaMascherata.h"
#include "register/Aperture.h"
#include "register/RicalcolaTotali.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "register/frmLST.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Liste.h"
#include "tests/masterdata/MeseMostrato.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"
#include "tests/support/tastiera.h"

namespace {

// The window's mode is read from two controls: in edit Conferma is enabled and the list of
// accounts is locked, so that the selection cannot change under the edit.
bool inModificaRisorsa(EditorTabella& f) {
    return f.cmdConferma->isEnabled() && !f.lstLst->isEnabled();
}

// Text of the latest message box; the script must have met at least one.
QString testo(zoqtest::Copione& c) { return c.Ultima("MsgBox").Argomenti["testo"].toString(); }

}  // namespace

// Covers the accounts editor on an archive that starts without accounts; a test adds what it needs
// through the helpers, straight into the tables. Messages are answered from a Copione, and the
// windows opened in turn (payment modes, currencies, conversion) are worked by handlers queued in
// Modali before the click that opens them. Results are read from the tables as well as from the
// controls.
class tst_frmTabRisorse : public QObject {
    Q_OBJECT

    std::unique_ptr<zoqtest::ArchivioAperto> archivio;

    jet::Database& db() { return archivio->db(); }
    QVariant valore(const QString& sql, const QVariantList& v = {}) {
        return archivio->Valore(sql, v);
    }
    // altri lists further columns and valori gives their values, one for each, in the same order.
    // With "SaldoIni, Saldo" and {100, 130} the statement ends in (Desc, Tipo, ValutaID, SaldoIni,
    // Saldo) VALUES (?, ?, 1, ?, ?). Both parts are put in by a single arg call.
    int conto(const QString& nome, int tipo, const QString& altri = QString(),
              const QVariantList& valori = {}) {
        db().Execute(QString("INSERT INTO T_Risorse (Desc, Tipo, ValutaID%1) VALUES (?, ?, 1%2)")
                         .arg(altri.isEmpty() ? "" : ", " + altri,
                              QString(", ?").repeated(int(valori.size()))),
                     QVariantList{nome, tipo} + valori);
        return valore("SELECT max(RisorsaID) FROM T_Risorse").toInt();
    }
    // The same text serves as description and symbol; cambio is the rate the conversion uses.
    int valuta(const QString& sigla, double cambio) {
        db().Execute("INSERT INTO T_Valute (Desc, Valuta, cambio) VALUES (?, ?, ?)",
                     {sigla, sigla, cambio});
        return valore("SELECT max(ValutaID) FROM T_Valute").toInt();
    }
    // A transaction of 1 March 2005, the month the register tests show. The two legs of a transfer
    // are made by two calls with the same giroconto number; 0 is an ordinary transaction.
    void movimento(int risorsa, double ent, double usc, int giroconto = 0) {
        db().Execute(
            "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Desc, Giroconto) VALUES "
            "(?, ?, ?, ?, '*', 'm', ?)",
            {QDate(2005, 3, 1), risorsa, ent, usc, giroconto});
    }
    // nome is placed in the statement as a column name, so it must be a literal column of
    // T_Risorse.
    QVariant campo(int id, const char* nome) {
        return valore(QString("SELECT %1 FROM T_Risorse WHERE RisorsaID=?").arg(nome), {id});
    }
    frmTabRisorse& apri(qint32 id) {
        frmTabRisorse& f = frmTabRisorse::Istanza();
        f.Prepara(id);
        f.show();
        // Several tests read the focused widget, which needs an active window. A failed wait is
        // reported as a warning and the test goes on.
        if (!QTest::qWaitForWindowActive(&f)) qWarning("finestra non attiva");
        return f;
    }
    // Every number of the archive that a conversion may touch.
    QStringList importi() {
        QStringList r;
        // The strings keep this order and tests index them: 0 transactions, 1 due dates, 2
        // accounts, 3 totals. A row with a NULL in one of its fields drops out of its string,
        // since || then gives NULL and group_concat skips it.
        for (const char* sql :
             {"SELECT group_concat(MovID || ':' || Ent || '/' || Usc) FROM T_Mov",
              "SELECT group_concat(ScadenzaID || ':' || imp || '/' || imp1) FROM T_Scadenze",
              "SELECT group_concat(RisorsaID || ':' || ValutaID || '/' || SaldoIni || '/' || Saldo "
              "|| '/' || LimiteInf) FROM T_Risorse",
              "SELECT group_concat(RisorsaID || ':' || Ent || '/' || Usc) FROM T_Totali"})
            r << valore(sql).toString();
        return r;
    }

private slots:
    void init() { archivio = std::make_unique<zoqtest::ArchivioAperto>(); }
    void cleanup() {
        // Asked first, so that cleanup does not bring up an editor the test never opened.
        if (frmTabRisorse::Caricata()) frmTabRisorse::Istanza().close();
        archivio.reset();
    }

    // Every refusal of a save: its message, the focus, edit mode kept,
    // nothing stored.
    void controlli_data() {
        // caso picks the branch of the switch in controlli; fuoco is the object name of the
        // control that must have the focus after the refusal.
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("fuoco");
        QTest::addColumn<QString>("digitato");  // in the amount box of cases 1 to 3
        const QString importo = "Digitare un importo valido!";
        QTest::newRow("nome") << 0 << "Specificare una descrizione della risorsa!"
                              << "txt_sCod" << "abc";
        QTest::newRow("saldo abc") << 1 << importo << "txtSaldoIni" << "abc";
        QTest::newRow("limite inf abc") << 2 << importo << "txtLimiteInf" << "abc";
        QTest::newRow("limite sup abc") << 3 << importo << "txtLimiteSup" << "abc";
        QTest::newRow("limiti uguali")
            << 4 << "Il limite superiore deve essere maggiore del limite inferiore!"
            << "txtLimiteSup" << "abc";
        QTest::newRow("carta senza banca")
            << 5 << "Selezionare un c/c bancario collegato a questa carta di credito!"
            << "cboLinkedRis" << "abc";
        QTest::newRow("senza valuta") << 6 << "Selezionare una valuta!"
                                      << "cboValuta" << "abc";
        // Numbers no amount can be, in each amount box.
        for (const QString& t : {"1" + QString(310, '0'), QString("1e400"), QString("nan"),
                                 QString("inf"), QString("-inf"), QString("1e300")}) {
            // Shortens the row's name, which would otherwise carry all 311 digits of the first
            // text.
            const QString n = t.left(12);
            // Each text goes through all three boxes. The 311 digits and 1e400 are beyond the
            // range of a double, nan and the infinities are words a number parser may accept, and
            // 1e300 does fit a double but must be refused all the same.
            QTest::newRow(qPrintable("saldo " + n)) << 1 << importo << "txtSaldoIni" << t;
            QTest::newRow(qPrintable("limite inf " + n)) << 2 << importo << "txtLimiteInf" << t;
            QTest::newRow(qPrintable("limite sup " + n)) << 3 << importo << "txtLimiteSup" << t;
        }
    }
    void controlli() {
        QFETCH(int, caso);
        QFETCH(QString, messaggio);
        QFETCH(QString, fuoco);
        QFETCH(QString, digitato);
        zoqtest::Copione c;
        // Queued before the save, because the message box blocks the click that opens it.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        frmTabRisorse& f = apri(0);
        f.cmdCrea->click();
        // A name made of blanks counts as missing. In the other cases the name is good, so that
        // the save gets as far as the check under test.
        f.txt_sCod->setText(caso == 0 ? " " : "Banca");
        switch (caso) {
            case 1:
                f.txtSaldoIni->setText(digitato);
                break;
            case 2:
            case 3:
                // The limits are checked with the warning switched on, so it is clicked before
                // typing.
                f.chkAvvisaLimiti->click();
                (caso == 2 ? f.txtLimiteInf : f.txtLimiteSup)->setText(digitato);
                break;
            case 4:
                f.chkAvvisaLimiti->click();
                // Equal limits are the edge case: the upper one must be strictly greater.
                f.txtLimiteInf->setText("100");
                f.txtLimiteSup->setText("100");
                break;
            case 5:  // no current account to pay it
                f.cboTipo->setCurrentIndex(f.cboTipo->findText("Carta di credito"));
                QVERIFY(!f.cboLinkedRis->isHidden());
                break;
            case 6:
                // No currency selected at all; a new account would otherwise start with one.
                f.cboValuta->setCurrentIndex(-1);
                break;
        }
        f.cmdConferma->click();
        QCOMPARE(testo(c), messaggio);
        QCOMPARE(QApplication::focusWidget()->objectName(), fuoco);
        // A box refused is ready to be typed over.
        if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            QCOMPARE(box->selectedText(), box->text());
        QVERIFY(inModificaRisorsa(f));
        // The archive began without accounts, so 0 means that the refused one left no row.
        QCOMPARE(valore("SELECT count(*) FROM T_Risorse").toInt(), 0);
    }

    // An amount typed, "." and "," alike the decimal separator: more decimals
    // than the archive's two are refused with the editor's message, not
    // rounded; the box keeps what was typed. Pasted, the same text reads the
    // same: a lone "." before three digits is refused, never thousands.
    void importiDigitati_data() {
        QTest::addColumn<QString>("casella");
        QTest::addColumn<bool>("incollato");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("mostrato");  // after Tab
        QTest::addColumn<double>("salvato");    // -1: refused
        // The typed dot is a decimal comma, so 1.000 is the number one with three decimals: shown
        // as 1,000 and refused, not taken for a thousand.
        QTest::newRow("un migliaio") << "txtSaldoIni" << false << "1.000" << "1,000" << -1.0;
        QTest::newRow("punto delle migliaia") << "txtSaldoIni" << false << "1.234" << "1,234" << -1.0;
        QTest::newRow("tre decimali") << "txtSaldoIni" << false << "0,125" << "0,125" << -1.0;
        QTest::newRow("limite con tre decimali") << "txtLimiteInf" << false << "1.000" << "1,000" << -1.0;
        // Fewer decimals than two are filled up on leaving the box: 7.5 becomes 7,50.
        QTest::newRow("un decimale") << "txtSaldoIni" << false << "7.5" << "7,50" << 7.5;
        QTest::newRow("due decimali") << "txtSaldoIni" << false << "12,50" << "12,50" << 12.5;
        // With no separator typed the number is whole; the thousands dot is added by the display.
        QTest::newRow("intero") << "txtSaldoIni" << false << "1000" << "1.000,00" << 1000.0;
        // A pasted text that will be refused is shown just as it was pasted, dot included, while
        // the same text typed shows a comma.
        for (const char* t : {"0.125", "1.234", "1.000", "10.250"})
            QTest::newRow(qPrintable(QString("incollato ") + t)) << "txtSaldoIni" << true << t << t << -1.0;
        QTest::newRow("limite incollato") << "txtLimiteSup" << true << "1.000" << "1.000" << -1.0;
        // Two digits follow the lone dot, so it is read as the decimal separator: 1234.56 is shown
        // as 1.234,56.
        QTest::newRow("incollato 1234.56") << "txtSaldoIni" << true << "1234.56" << "1.234,56" << 1234.56;
        QTest::newRow("incollato 12.5") << "txtSaldoIni" << true << "12.5" << "12,50" << 12.5;
        // With both separators present there is no doubt: the dot groups and the comma starts the
        // decimals.
        QTest::newRow("incollato raggruppato") << "txtSaldoIni" << true << "1.234,56" << "1.234,56" << 1234.56;
    }
    void importiDigitati() {
        QFETCH(QString, casella);
        QFETCH(bool, incollato);
        QFETCH(QString, digitato);
        QFETCH(QString, mostrato);
        QFETCH(double, salvato);
        // The expected texts and refusals all assume two decimals, so the setting is fixed here
        // before the editor opens.
        DatiArchivio().NumDecimali = 2;
        zoqtest::Copione c;
        frmTabRisorse& f = apri(0);
        f.cmdCrea->click();
        // Typed into whatever has the focus after cmdCrea. The description checked at the end
        // shows that it was the name box.
        zoqtest::Digita(QApplication::focusWidget(), "Banca città");
        if (casella != "txtSaldoIni") f.chkAvvisaLimiti->click();
        auto* box = f.findChild<CasellaMascherata*>(casella);
        box->setFocus();
        // Selected whole, so the typed or pasted text replaces the amount already there.
        box->selectAll();
        if (incollato) {
            QGuiApplication::clipboard()->setText(digitato);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(QApplication::focusWidget(), digitato);
        }
        // Leaving the box is what formats it, so the text is compared after Tab and before the
        // save.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(box->text(), mostrato);
        // The answer is queued for the refused rows alone; for the others no message may appear,
        // as the count below checks.
        if (salvato < 0) c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdConferma->click();
        if (salvato < 0) {
            QCOMPARE(testo(c), QString("Digitare un importo valido!"));
            // Tab had moved the focus away; the refusal must bring it back with the text selected.
            QCOMPARE(QApplication::focusWidget(), box);
            QCOMPARE(box->selectedText(), mostrato);
            QVERIFY(inModificaRisorsa(f));
            QCOMPARE(valore("SELECT count(*) FROM T_Risorse").toInt(), 0);
            return;
        }
        QCOMPARE(c.Conta("MsgBox"), 0);
        QCOMPARE(valore("SELECT Desc FROM T_Risorse").toString(), QString("Banca città"));
        QCOMPARE(valore("SELECT SaldoIni FROM T_Risorse").toDouble(), salvato);
    }

    // Blanks store 0; with the warning off the limits are stored as typed;
    // a new current account gets its kind's modes and no default mode.
    void nuovaRisorsa() {
        zoqtest::Copione c;
        frmTabRisorse& f = apri(0);
        f.cmdCrea->click();
        QVERIFY(f.cboModalitaPredef->isHidden());
        QCOMPARE(f.cboTipo->currentText(), QString("Cassa"));
        QCOMPARE(f.cboValuta->currentText(), QString("Euro"));
        QVERIFY(!f.txtLimiteInf->isEnabled());
        f.txt_sCod->setText("Banca");
        // Chosen by the stored id of the kind, not by its position in the list.
        SelezionaID(f.cboTipo, 10);
        f.txtSaldoIni->clear();
        // Set from code, as the box is disabled while the warning is off. 200 over a blank upper
        // limit would fail the check of the limits, which does not apply here.
        f.txtLimiteInf->setText("200");
        f.txtLimiteSup->clear();
        f.cmdConferma->click();
        QVERIFY(!inModificaRisorsa(f));
        const int id = valore("SELECT RisorsaID FROM T_Risorse WHERE Desc='Banca'").toInt();
        // In order: opening balance, balance, lower and upper limit, warning flag and kind, in one
        // comparison. The cleared boxes read back as 0.0 and the lower limit as 200.0.
        QCOMPARE(valore("SELECT SaldoIni || '/' || Saldo || '/' || LimiteInf || '/' || LimiteSup "
                        "|| '/' || LimiteAttivo || '/' || Tipo FROM T_Risorse"),
                 QVariant("0.0/0.0/200.0/0.0/0/10"));
        QCOMPARE(campo(id, "ModalitaPredefID"), QVariant());
        // The names are sorted in an inner query on both sides, so that the two joined texts
        // compare whatever the order of insertion.
        QCOMPARE(valore("SELECT group_concat(Desc, ',') FROM (SELECT Desc FROM T_Modalita WHERE "
                        "RisorsaID=? ORDER BY Desc)",
                        {id}),
                 valore("SELECT group_concat(Desc, ',') FROM (SELECT Desc FROM "
                        "T_ModalitaPredefinite WHERE TipoRisorsa=10 ORDER BY Desc)"));
        QVERIFY(!f.cboModalitaPredef->isHidden());
        QCOMPARE(f.cboModalitaPredef->count(), 7);  // the blank entry and six modes

        // A duplicate name stores neither the account nor its modes.
        const int modi = valore("SELECT count(*) FROM T_Modalita").toInt();
        // The name differs from the stored one in letter case alone. The count of modes taken just
        // above has to stay the same, which shows that the refused account brought none in.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdCrea->click();
        f.txt_sCod->setText("BANCA");
        SelezionaID(f.cboTipo, 10);
        f.cmdConferma->click();
        QCOMPARE(testo(c), QString("Descrizione già presente in un'altra voce!"));
        QVERIFY(inModificaRisorsa(f));
        QCOMPARE(valore("SELECT count(*) FROM T_Risorse").toInt(), 1);
        QCOMPARE(valore("SELECT count(*) FROM T_Modalita").toInt(), modi);
        f.cmdAnnulla->click();
        // The refusal is the one message of the whole test: the first, good save was silent.
        QCOMPARE(c.Conta("MsgBox"), 1);
    }

    // "Crea nuovo", a name, Tipo opened by keyboard and left with Escape: the
    // list closes and the new account stays in edit with its name; a second
    // Escape cancels it.
    void escSullElencoTipo() {
        frmTabRisorse& f = apri(0);
        f.cmdCrea->click();
        f.txt_sCod->setText("Conto arancio");
        f.cboTipo->setFocus();
        // F4 is the key that opens a combo box's list.
        QTest::keyClick(f.cboTipo, Qt::Key_F4);
        // The list is shown in a window of its own, so its visibility is that window's and not the
        // combo's.
        QWidget* elenco = f.cboTipo->view()->window();
        // Opening and closing may need a few turns of the event loop, hence the waiting form of
        // the check here and below.
        QTRY_VERIFY(elenco->isVisible());
        // Sent to the widget that holds the keyboard, as a real key press would be; the first
        // Escape must stop at the list and not reach the form.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!elenco->isVisible());
        QVERIFY(inModificaRisorsa(f));
        QCOMPARE(f.txt_sCod->text(), QString("Conto arancio"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!inModificaRisorsa(f));
        QCOMPARE(valore("SELECT count(*) FROM T_Risorse WHERE Desc='Conto arancio'").toInt(), 0);
    }

    // The balance follows the typed opening balance; only the account row
    // changes.
    void saldoIniziale() {
        // Opening balance 100 and balance 130: the difference is the deposit of 30, recorded both
        // as a transaction and in the totals.
        const int id = conto("Banca", 10, "SaldoIni, Saldo", {100, 130});
        db().Execute(
            "INSERT INTO T_Totali (dtA, RisorsaID, Giroconto, Ent, Usc) VALUES (?, ?, 0, "
            "30, 0)",
            {QDate(2005, 3, 1), id});
        movimento(id, 30, 0);
        const QStringList prima = importi();
        frmTabRisorse& f = apri(id);
        QCOMPARE(f.panSaldo->text(), QString("130,00"));
        f.cmdVaria->click();
        f.txtSaldoIni->clear();
        // Sent as key presses, so the balance is followed while the text is being typed.
        QTest::keyClicks(f.txtSaldoIni, "150");
        // 150 plus the 30 of transactions.
        QCOMPARE(f.panSaldo->text(), QString("180,00"));
        // No figure from a value the save refuses, nor from one that is no
        // number yet; a blank is 0.
        for (const auto& [digitato, mostrato] : {std::pair{"1.000", ""},
                                                 {"1,00", "31,00"},
                                                 {"-", ""},
                                                 {"", "30,00"},
                                                 {"150", "180,00"}}) {
            // The balance is the value plus 30: 1,00 gives 31,00 and a blank gives 30,00, while
            // 1.000 has three decimals and gives no figure. The last pair puts 150 back, because
            // that is what the save below stores.
            f.txtSaldoIni->clear();
            QTest::keyClicks(f.txtSaldoIni, digitato);
            QCOMPARE(f.panSaldo->text(), QString(mostrato));
        }
        f.cmdConferma->click();
        QVERIFY(!inModificaRisorsa(f));
        QCOMPARE(campo(id, "SaldoIni").toDouble(), 150.0);
        QCOMPARE(campo(id, "Saldo").toDouble(), 180.0);
        // Transactions and totals are compared as they were before the edit. The accounts' string
        // is left out, since the balances in it do change.
        QCOMPARE(importi()[0], prima[0]);
        QCOMPARE(importi()[3], prima[3]);
    }

    // Storing the account keeps its balance in step with its transactions,
    // also when they hold more decimals than the archive (a transfer's
    // converted deposit) or than the typed opening balance.
    void saldoInSintoniaConIMovimenti_data() {
        QTest::addColumn<double>("ent");
        QTest::addColumn<QString>("iniziale");
        QTest::addColumn<double>("saldoIni");
        QTest::addColumn<double>("saldo");
        // 14.285714 must come back whole: rounding the balance to 14.29 would put it out of step
        // with its transaction.
        QTest::newRow("deposito convertito") << 14.285714 << "0" << 0.0 << 14.285714;
        // The opening balance has two decimals and the transaction three, so the sum keeps three:
        // 1.12 + 0.005 = 1.125.
        QTest::newRow("iniziale con decimali") << 0.005 << "1,12" << 1.12 << 1.125;
        QTest::newRow("cifre intere") << 30.0 << "150" << 150.0 << 180.0;
    }
    void saldoInSintoniaConIMovimenti() {
        QFETCH(double, ent);
        QFETCH(QString, iniziale);
        QFETCH(double, saldoIni);
        QFETCH(double, saldo);
        DatiArchivio().NumDecimali = 2;
        // Starts in step: opening balance 0 and a balance equal to the single transaction added
        // next.
        const int id = conto("Banca", 10, "SaldoIni, Saldo", {0, ent});
        movimento(id, ent, 0);
        frmTabRisorse& f = apri(id);
        f.cmdVaria->click();
        f.txtSaldoIni->setText(iniziale);
        f.cmdConferma->click();
        QVERIFY(!inModifica(f));
        QCOMPARE(campo(id, "SaldoIni").toDouble(), saldoIni);
        QCOMPARE(campo(id, "Saldo").toDouble(), saldo);
    }

    void carte() {
        zoqtest::Copione c;
        const int posta = conto("Posta", 20);
        const int carta = conto("Carta", 60, "RisorsaLinkID", {posta});
        frmTabRisorse& f = apri(carta);
        QVERIFY(!f.cboLinkedRis->isHidden());
        QCOMPARE(f.cboLinkedRis->currentText(), QString("Posta"));
        // A card turned into cash loses its paying account.
        f.cmdVaria->click();
        SelezionaID(f.cboTipo, 0);
        // The handler is called directly after the selection, so that the box of the paying
        // account is hidden before the save.
        f.cboTipo_Click();
        QVERIFY(f.cboLinkedRis->isHidden());
        f.cmdConferma->click();
        QCOMPARE(campo(carta, "RisorsaLinkID"), QVariant());
        // Makes it a card paid by Posta again, straight in the table, for the refusals that
        // follow.
        db().Execute("UPDATE T_Risorse SET Tipo=60, RisorsaLinkID=? WHERE RisorsaID=?",
                     {posta, carta});

        // The account a card names keeps its kind and its in-use flag.
        SelezionaID(f.lstLst, posta);
        f.cmdVaria->click();
        f.cboTipo->setCurrentIndex(f.cboTipo->findText("Libretto Postale"));
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdConferma->click();
        QCOMPARE(testo(c), QString("Altre risorse di tipo 'carta di credito' usano questa come "
                                   "'banca associata'. Impossibile quindi cambiarne il tipo!"));
        // The refusal puts the stored kind back. The next save, still in the same edit, therefore
        // gets past this check and reaches the one on the in-use flag.
        QCOMPARE(f.cboTipo->currentText(), QString("C/C Postale"));
        QCOMPARE(QApplication::focusWidget(), f.cboTipo);
        f.chkInUso->setChecked(false);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdConferma->click();
        QCOMPARE(testo(c), QString("Altre risorse in uso di tipo 'carta di credito' usano questa "
                                   "come 'banca associata'. Impossibile quindi impostare come 'NON "
                                   "IN USO' questa risorsa!"));
        QVERIFY(f.chkInUso->isChecked());
        QVERIFY(inModificaRisorsa(f));
        f.cmdAnnulla->click();

        // Nor can it be deleted: refused before any question.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdCancella->click();
        QCOMPARE(testo(c), QString("Impossibile cancellare una risorsa di tipo 'banca' collegata "
                                   "ad una risorsa 'carta di credito'!"));
        // Two refused saves and one refused deletion. A question before the deletion would have
        // made it four.
        QCOMPARE(c.Conta("MsgBox"), 3);
        QCOMPARE(valore("SELECT count(*) FROM T_Risorse").toInt(), 2);
    }

    // An unused account goes with its modes and totals rows; one named by a
    // transaction or by a planned deposit stays whole.
    void eliminazione() {
        zoqtest::Copione c;
        // Three accounts, each with a mode to lose: one unused, one with a transaction, and one
        // named solely as the destination of a planned transfer, through risorsa2id.
        const int libera = conto("Libera", 10);
        db().Execute("INSERT INTO T_Modalita (Desc, RisorsaID) VALUES ('Assegno', ?)", {libera});
        db().Execute(
            "INSERT INTO T_Totali (dtA, RisorsaID, Giroconto, Ent, Usc) VALUES (?, ?, 0, "
            "0, 0)",
            {QDate(2005, 3, 1), libera});
        const int usata = conto("Usata", 0);
        db().Execute("INSERT INTO T_Modalita (Desc, RisorsaID) VALUES ('Contanti', ?)", {usata});
        movimento(usata, 5, 0);
        const int deposito = conto("Deposito", 0);
        db().Execute("INSERT INTO T_Modalita (Desc, RisorsaID) VALUES ('Contanti', ?)", {deposito});
        db().Execute(
            "INSERT INTO T_Scadenze (Desc, RisorsaID, imp, risorsa2id, imp2) VALUES "
            "('Giro', ?, 10, ?, 10)",
            {usata, deposito});
        frmTabRisorse& f = apri(libera);
        c.Rispondi("MsgBox", win::Pulsante::Si);
        f.cmdCancella->click();
        QCOMPARE(testo(c), QString("Vuoi cancellare la voce Libera ?"));
        QCOMPARE(valore("SELECT count(*) FROM T_Risorse WHERE RisorsaID=?", {libera}).toInt(), 0);
        QCOMPARE(valore("SELECT count(*) FROM T_Modalita WHERE RisorsaID=?", {libera}).toInt(), 0);
        QCOMPARE(valore("SELECT count(*) FROM T_Totali WHERE RisorsaID=?", {libera}).toInt(), 0);

        // Each account gets a totals row first, so that a deletion refused half-way would show as
        // a missing row. The accounts, modes and totals are counted one by one for the same
        // reason.
        for (int id : {usata, deposito}) {
            db().Execute(
                "INSERT INTO T_Totali (dtA, RisorsaID, Giroconto, Ent, Usc) VALUES (?, ?, "
                "-1, 0, 0)",
                {QDate(2004, 3, 1), id});
            SelezionaID(f.lstLst, id);
            // Two answers: unlike the account of a card, here the question comes first and the
            // refusal after the Yes.
            c.Rispondi("MsgBox", win::Pulsante::Si);
            c.Rispondi("MsgBox", win::Pulsante::OK);
            f.cmdCancella->click();
            QCOMPARE(testo(c), QString("Impossibile cancellare una voce utilizzata nei movimenti o "
                                       "nello scadenzario!"));
            QCOMPARE(valore("SELECT count(*) FROM T_Risorse WHERE RisorsaID=?", {id}).toInt(), 1);
            QCOMPARE(valore("SELECT count(*) FROM T_Modalita WHERE RisorsaID=?", {id}).toInt(), 1);
            QCOMPARE(valore("SELECT count(*) FROM T_Totali WHERE RisorsaID=?", {id}).toInt(), 1);
        }
    }

    // Leaving refreshes the register; the shown account set out of use
    // switches it to all accounts.
    void uscita() {
        zoqtest::Copione c;
        const int banca = conto("Banca", 10);
        conto("Cassa", 0);
        movimento(banca, 10, 0);
        // The register is set up as in use before the editor opens: month shown for Banca, pick
        // list filled, Banca selected in the main window. These are the things that leaving has to
        // bring up to date.
        zoqtest::MostraMese(3, 2005, banca);
        frmLST::Istanza().Carica(ListaRisorse, 0);
        frmMain::Istanza().Aggiorna();
        SelezionaID(frmMain::Istanza().cboRisorsa, banca);
        QCOMPARE(zoqtest::CellaMese(1, "RISORSA"), QString("Banca"));

        RiempiApertureTabelle();
        QVERIFY(aperture::frmTabRisorse.Disponibile());
        zoqtest::Modali m;
        // Runs inside the call to aperture::frmTabRisorse below, which returns when cmdEsci closes
        // the editor.
        m.Quando("frmTabRisorse", [&](QWidget* w) {
            auto& f = *static_cast<frmTabRisorse*>(w);
            f.cmdVaria->click();
            f.txt_sCod->setText("Banca nuova");
            f.chkInUso->setChecked(false);
            f.cmdConferma->click();
            // The new name is stored, yet the month keeps the old one until the editor is left.
            QCOMPARE(zoqtest::CellaMese(1, "RISORSA"), QString("Banca"));
            f.cmdEsci->click();
        });
        // The id comes back although the account is no longer in use.
        QCOMPARE(aperture::frmTabRisorse(banca), banca);
        QCOMPARE(m.Rimaste(), 0);
        QCOMPARE(frmLST::Istanza().lst[2]->count(), 1);  // Cassa alone is in use
        // 0 stands for no single account, that is all of them.
        QCOMPARE(Mostrato().Risorsa(), 0);
        QCOMPARE(frmMain::Istanza().cboRisorsa->currentIndex(), 0);
        // The entry for all accounts and Cassa.
        QCOMPARE(frmMain::Istanza().cboRisorsa->count(), 2);
        // All accounts shown: the month reloaded without the account filter.
        QCOMPARE(zoqtest::CellaMese(1, "RISORSA"), QString("Banca nuova"));
    }

    // The shown account's currency changed in the editor opened from the
    // register (its pick list's table button), amounts kept: the totals on
    // leaving are labelled with the new currency.
    void uscitaConAltraValuta() {
        zoqtest::Copione c;
        const int usd = valuta("USD", 0.8);
        const int banca = conto("Banca", 10);
        movimento(banca, 10, 0);
        zoqtest::MostraMese(3, 2005, banca);
        frmMain::Istanza().Aggiorna();
        SelezionaID(frmMain::Istanza().cboRisorsa, banca);
        // Gives the starting point: without it the label found at the end might owe nothing to the
        // change of currency.
        RicalcolaTotali();
        QCOMPARE(TotaliCorrenti().ValutaCorrente, QString("EUR"));

        RiempiApertureTabelle();
        zoqtest::Modali m;
        // cmdConferma opens the conversion window because the currency has changed. Its handler is
        // queued further down but still before the editor opens, and is matched by window name.
        m.Quando("frmTabRisorse", [&](QWidget* w) {
            auto& f = *static_cast<frmTabRisorse*>(w);
            f.cmdVaria->click();
            SelezionaID(f.cboValuta, usd);
            f.cmdConferma->click();
            f.cmdEsci->click();
        });
        m.Quando("frmTabRisorseConv",
                 [](QWidget* w) { static_cast<frmTabRisorseConv*>(w)->Command3->click(); });
        QCOMPARE(aperture::frmTabRisorse(banca), banca);
        QCOMPARE(m.Rimaste(), 0);
        QCOMPARE(campo(banca, "ValutaID").toInt(), usd);
        // The account is still in use, so it stays the shown one and the totals take its new
        // currency.
        QCOMPARE(Mostrato().Risorsa(), banca);
        QCOMPARE(TotaliCorrenti().ValutaCorrente, QString("USD"));
        QCOMPARE(frmMain::Istanza().cmdDisp->text(), QString("Disponibilità USD ..."));
    }

    // The payment-modes and currencies buttons: the mode chosen there is
    // selected; the currency list is refilled with the selection kept.
    void pulsantiModalitaEValuta() {
        zoqtest::Copione c;
        const int id = conto("Banca", 10);
        db().Execute("INSERT INTO T_Modalita (Desc, RisorsaID) VALUES ('Assegno', ?)", {id});
        db().Execute("INSERT INTO T_Modalita (Desc, RisorsaID) VALUES ('Bonifico', ?)", {id});
        const int bonifico = valore("SELECT max(ModalitaID) FROM T_Modalita").toInt();
        frmTabRisorse& f = apri(id);
        f.cmdVaria->click();
        zoqtest::Modali m;
        m.Quando("frmTabModalita", [&](QWidget* w) {
            auto* l = w->findChild<QListWidget*>("lstLst");
            // Bonifico is selected in place of whatever the editor opened on, so the default box
            // can have it only from the choice made there.
            SelezionaID(l, bonifico);
            w->findChild<QPushButton*>("cmdEsci")->click();
        });
        f.cmdModalita->click();
        QCOMPARE(LeggiID(f.cboModalitaPredef), bonifico);
        m.Quando("frmTabValute", [&](QWidget* w) {
            // Inserted while the currencies window is open, without using its controls: the second
            // entry can appear in the box only if the list is read again on return.
            db().Execute(
                "INSERT INTO T_Valute (Desc, Valuta, cambio) VALUES ('Dollaro', 'USD', 1)");
            w->findChild<QPushButton*>("cmdEsci")->click();
        });
        f.cmdValuta->click();
        QCOMPARE(m.Rimaste(), 0);
        QCOMPARE(f.cboValuta->count(), 2);
        QCOMPARE(f.cboValuta->currentText(), QString("Euro"));
        f.cmdConferma->click();
        // The mode chosen through the button reaches the account's row with the save.
        QCOMPARE(campo(id, "ModalitaPredefID").toInt(), bonifico);
    }

    // The payment modes' table left with Escape chooses nothing: two modes
    // added there (the last one selected in its list) leave the default box
    // as it was, none or the stored default, and Conferma stores that.
    void modalitaEscNonSceglie_data() {
        QTest::addColumn<bool>("conPredefinita");
        QTest::newRow("nessuna predefinita") << false;
        QTest::newRow("Bancomat predefinita") << true;
    }
    void modalitaEscNonSceglie() {
        QFETCH(bool, conPredefinita);
        zoqtest::Copione c;
        const int id = conto("Banca", 10);
        // Left null in the row without a default; toInt then gives 0, as it does for the empty
        // field compared at the end.
        QVariant predefinita;
        if (conPredefinita) {
            db().Execute("INSERT INTO T_Modalita (Desc, RisorsaID) VALUES ('Bancomat', ?)", {id});
            predefinita = valore("SELECT max(ModalitaID) FROM T_Modalita");
            db().Execute("UPDATE T_Risorse SET ModalitaPredefID=? WHERE RisorsaID=?",
                         {predefinita, id});
        }
        frmTabRisorse& f = apri(id);
        f.cmdVaria->click();
        zoqtest::Modali m;
        m.Quando("frmTabModalita", [](QWidget* w) {
            // Each click opens a prompt. The two handlers queued after this one are used in turn,
            // Assegno and then Carta, so Carta is the mode left selected.
            w->findChild<QPushButton*>("cmdCrea")->click();
            w->findChild<QPushButton*>("cmdCrea")->click();
            QCOMPARE(w->findChild<QListWidget*>("lstLst")->currentItem()->text(),
                     QString("Carta"));
            // The way out under test: leaving with cmdEsci would hand over the selected Carta.
            QTest::keyClick(w->findChild<QListWidget*>("lstLst"), Qt::Key_Escape);
        });
        for (const char* nome : {"Assegno", "Carta"})
            m.Quando("frmTabAsk", [nome](QWidget* w) {
                w->findChild<QLineEdit*>("txt_sCod")->setText(nome);
                w->findChild<QPushButton*>("cmdConferma")->click();
            });
        f.cmdModalita->click();
        QCOMPARE(m.Rimaste(), 0);
        // Trimmed because the entry for no default may hold blanks.
        QCOMPARE(f.cboModalitaPredef->currentText().trimmed(),
                 QString(conPredefinita ? "Bancomat" : ""));
        // 0 is how the editor says that nothing was chosen, even with a mode current in its list.
        QCOMPARE(frmTabModalita::Istanza().IDSelezionato, 0);
        f.cmdConferma->click();
        const QVariant memorizzata = campo(id, "ModalitaPredefID");
        QCOMPARE(memorizzata.isNull(), !conPredefinita);
        QCOMPARE(memorizzata.toInt(), predefinita.toInt());
    }

    // A mode added in the payment-modes editor is the one selected there, and
    // so it is offered in the default box on leaving; the account's stored
    // default changes only with Conferma, and Annulla shows it again.
    void modalitaAggiuntaNonCambiaIlPredefinito() {
        zoqtest::Copione c;
        const int id = conto("Banca", 10);
        db().Execute("INSERT INTO T_Modalita (Desc, RisorsaID) VALUES ('Bancomat', ?)", {id});
        const int bancomat = valore("SELECT max(ModalitaID) FROM T_Modalita").toInt();
        db().Execute("UPDATE T_Risorse SET ModalitaPredefID=? WHERE RisorsaID=?", {bancomat, id});
        frmTabRisorse& f = apri(id);
        QCOMPARE(f.cboModalitaPredef->currentText(), QString("Bancomat"));
        f.cmdVaria->click();
        zoqtest::Modali m;
        m.Quando("frmTabModalita", [](QWidget* w) {
            w->findChild<QPushButton*>("cmdCrea")->click();
            w->findChild<QPushButton*>("cmdEsci")->click();
        });
        m.Quando("frmTabAsk", [](QWidget* w) {
            w->findChild<QLineEdit*>("txt_sCod")->setText("Carta prepagata");
            w->findChild<QPushButton*>("cmdConferma")->click();
        });
        f.cmdModalita->click();
        QCOMPARE(m.Rimaste(), 0);
        QCOMPARE(f.cboModalitaPredef->currentText(), QString("Carta prepagata"));
        // The box already offers the new mode while the account's row still names the old one.
        QCOMPARE(campo(id, "ModalitaPredefID").toInt(), bancomat);
        f.cmdAnnulla->click();
        QCOMPARE(f.cboModalitaPredef->currentText(), QString("Bancomat"));
        QCOMPARE(campo(id, "ModalitaPredefID").toInt(), bancomat);
    }

    // The conversion on a small fixture: an expense, a transfer with
    // another account, a due date and a planned deposit into the account.
    void conversione() {
        zoqtest::Copione c;
        // The original currency has rate 1 and the new one 3, so converted amounts are a third of
        // the old.
        const int x3 = valuta("X3", 3);
        const int a = conto("Conto", 10, "SaldoIni, Saldo, LimiteInf, LimiteSup", {100, 100, 0, 0});
        const int b = conto("Altro", 0);
        movimento(a, 0, 1000);
        // The number 7 ties the two legs together. The withdrawal belongs to the converted account
        // and the deposit to the other, so one changes and one does not.
        movimento(a, 0, 300, 7);  // the transfer's withdrawal
        movimento(b, 300, 0, 7);  // and its deposit, in b's currency
        db().Execute("INSERT INTO T_Scadenze (Desc, RisorsaID, imp) VALUES ('Affitto', ?, 300)",
                     {a});
        // The account being converted is on the receiving side here, in risorsa1id. Its share imp1
        // is in its own currency and must be converted; imp is in the other account's and must
        // stay.
        db().Execute(
            "INSERT INTO T_Scadenze (Desc, RisorsaID, imp, risorsa1id, imp1) VALUES "
            "('Giro', ?, 150, ?, 150)",
            {b, a});
        frmTabRisorse& f = apri(a);
        f.cmdVaria->click();
        SelezionaID(f.cboValuta, x3);
        zoqtest::Modali m;
        m.Quando("frmTabRisorseConv", [](QWidget* w) {
            auto* d = static_cast<frmTabRisorseConv*>(w);
            QCOMPARE(d->windowTitle(), QString("Conversione valute"));
            QCOMPARE(d->cboDecimals->currentIndex(), 2);
            QCOMPARE(d->cboDecimals->currentText(), QString("2 - (Es: 1.455.000,00)"));
            // Command2 converts. In the tests below Command3 keeps the amounts and Command1
            // cancels.
            d->Command2->click();
        });
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdConferma->click();
        QCOMPARE(m.Rimaste(), 0);
        QCOMPARE(testo(c), QString("Conversione importi terminata!"));
        QVERIFY(!inModificaRisorsa(f));
        QVERIFY(f.bImportiConvertiti);
        QVERIFY(f.Progress->isHidden());
        // 1000 / 3 is rounded to the two decimals chosen, 333.33, and 300 / 3 is 100.
        QCOMPARE(valore("SELECT group_concat(Usc) FROM T_Mov WHERE RisorsaID=?", {a}),
                 QVariant("333.33,100.0"));
        // The deposit is in the other account's currency and keeps its 300.
        QCOMPARE(valore("SELECT Ent FROM T_Mov WHERE RisorsaID=?", {b}).toDouble(), 300.0);
        QCOMPARE(campo(a, "SaldoIni").toDouble(), 33.33);
        QCOMPARE(campo(a, "ValutaID").toInt(), x3);
        // The balance rebuilt from the converted rows.
        QCOMPARE(campo(a, "Saldo").toDouble(), 33.33 - 333.33 - 100.0);
        // Affitto goes from 300 to 100 and has no deposit side. Giro keeps its 150, while its
        // deposit goes from 150 to 50.
        QCOMPARE(valore("SELECT group_concat(imp || '/' || imp1) FROM T_Scadenze"),
                 QVariant("100.0/0.0,150.0/50.0"));
    }

    // Equal rates: only the account's amounts are rounded; no transaction is
    // rewritten, no reorganisation runs.
    void conversioneCambiUguali() {
        zoqtest::Copione c;
        const int uno = valuta("UNO", 1);
        // The amounts end in halves and 0.4 to show which way they are rounded when no decimals
        // are kept.
        const int a =
            conto("Conto", 10, "SaldoIni, Saldo, LimiteInf, LimiteSup", {2.5, 2.5, -2.5, 2.4});
        movimento(a, 0, 1.234);
        db().Execute(
            "INSERT INTO T_Totali (dtA, RisorsaID, Giroconto, Ent, Usc) VALUES (?, ?, 0, "
            "0, 99)",
            {QDate(2005, 3, 1), a});  // out of step: a rebuild would mend it
        frmTabRisorse& f = apri(a);
        f.cmdVaria->click();
        SelezionaID(f.cboValuta, uno);
        zoqtest::Modali m;
        m.Quando("frmTabRisorseConv", [](QWidget* w) {
            auto* d = static_cast<frmTabRisorseConv*>(w);
            // The first entry stands for no decimals, as the rounded results show.
            d->cboDecimals->setCurrentIndex(0);
            d->Command2->click();
        });
        f.cmdConferma->click();
        // 2.5 gives 3 and -2.5 gives -2: a half goes upwards, not away from zero. 2.4 gives 2.
        QCOMPARE(valore("SELECT SaldoIni || '/' || LimiteInf || '/' || LimiteSup FROM T_Risorse"),
                 QVariant("3.0/-2.0/2.0"));
        // With no decimals chosen, a rewritten transaction would read 1 instead of 1.234.
        QCOMPARE(valore("SELECT Usc FROM T_Mov").toDouble(), 1.234);
        // The total of 99 disagrees with the transaction on purpose; finding it again proves that
        // the totals were not rebuilt.
        QCOMPARE(valore("SELECT Usc FROM T_Totali").toDouble(), 99.0);
        QVERIFY(!f.bImportiConvertiti);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // "Nessuna conversione" keeps every number; "Annulla" and the close box
    // give the currency back and store nothing; a rate 0 is refused.
    void sceltePrimaDellaConversione_data() {
        QTest::addColumn<QString>("scelta");
        QTest::addColumn<double>("cambioNuovo");
        QTest::addColumn<double>("cambioVecchio");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("nessuna") << "Command3" << 3.0 << 1.0 << "";
        QTest::newRow("annulla") << "Command1" << 3.0 << 1.0 << "";
        QTest::newRow("chiusura") << "" << 3.0 << 1.0 << "";
        // Command2 with one of the two rates at 0: each has its own message, and no amount may
        // change.
        QTest::newRow("nuovo 0") << "Command2" << 0.0 << 1.0
                                 << "Errore: il cambio della nuova valuta non può essere 0";
        QTest::newRow("vecchio 0") << "Command2" << 3.0 << 0.0
                                   << "Errore: il cambio della valuta precedente non può essere 0";
    }
    void sceltePrimaDellaConversione() {
        QFETCH(QString, scelta);
        QFETCH(double, cambioNuovo);
        QFETCH(double, cambioVecchio);
        QFETCH(QString, messaggio);
        zoqtest::Copione c;
        const int nuova = valuta("NEW", cambioNuovo);
        // Currency 1 is the account's present one, so this sets the rate converted from.
        db().Execute("UPDATE T_Valute SET cambio=? WHERE ValutaID=1", {cambioVecchio});
        const int a = conto("Conto", 10, "SaldoIni, Saldo", {100, 100});
        movimento(a, 0, 10);
        // Out of step with the transaction of 10, so a rebuild of the totals would show in the
        // comparison with prima.
        db().Execute(
            "INSERT INTO T_Totali (dtA, RisorsaID, Giroconto, Ent, Usc) VALUES (?, ?, 0, "
            "0, 99)",
            {QDate(2005, 3, 1), a});
        const QStringList prima = importi();
        frmTabRisorse& f = apri(a);
        f.cmdVaria->click();
        SelezionaID(f.cboValuta, nuova);
        zoqtest::Modali m;
        // An empty choice means the window's close box.
        m.Quando("frmTabRisorseConv", [scelta](QWidget* w) {
            if (scelta.isEmpty())
                zoqtest::ChiudiDallUtente(w);
            else
                w->findChild<QPushButton*>(scelta)->click();
        });
        if (!messaggio.isEmpty()) c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdConferma->click();
        QCOMPARE(m.Rimaste(), 0);
        if (!messaggio.isEmpty()) QCOMPARE(testo(c), messaggio);
        QCOMPARE(c.Conta("MsgBox"), messaggio.isEmpty() ? 0 : 1);
        QStringList dopo = importi();
        if (scelta == "Command3") {
            // Stored in the new currency, every number as it was.
            QVERIFY(!inModificaRisorsa(f));
            QCOMPARE(campo(a, "ValutaID").toInt(), nuova);
            // The accounts' string has the currency right after the id. Putting 1 back in its
            // place makes the rest comparable: with new id 2, "1:2/100.0" becomes "1:1/100.0".
            dopo[2].replace(QString(":%1/").arg(nuova), ":1/");
        } else {
            QVERIFY(inModificaRisorsa(f));
            // Where there is a message the refusal came from a rate; the currency box is checked
            // just for the two ways of cancelling.
            if (messaggio.isEmpty()) {
                QCOMPARE(LeggiID(f.cboValuta), 1);
                QCOMPARE(f.focusWidget(), f.cboValuta);
            }
            f.cmdAnnulla->click();
        }
        QCOMPARE(dopo, prima);
    }

    // An error half-way, or a rebuild that fails, leaves every row as it was
    // and the window in edit mode.
    void conversioneInterrotta_data() {
        QTest::addColumn<bool>("riorganizzazione");
        QTest::newRow("scadenze") << false;
        QTest::newRow("riorganizzazione") << true;
    }
    void conversioneInterrotta() {
        QFETCH(bool, riorganizzazione);
        zoqtest::Copione c;
        const int x3 = valuta("X3", 3);
        const int a = conto("Conto", 10, "SaldoIni, Saldo", {100, 100});
        const int b = conto("Altro", 0);
        movimento(a, 0, 1000);
        db().Execute("INSERT INTO T_Scadenze (Desc, RisorsaID, imp) VALUES ('Affitto', ?, 300)",
                     {a});
        // Two ways to fail. The row without amount belongs to the other account and stops the
        // rebuild that follows the conversion. The trigger stops the conversion itself at its
        // first update of a due date, which is why the Affitto row above is needed.
        if (riorganizzazione)  // a settled row without amount stops the rebuild
            db().Execute(
                "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto) VALUES (?, "
                "?, NULL, 1, '*', 0)",
                {QDate(2005, 3, 2), b});
        else
            db().Execute(
                "CREATE TRIGGER guasto BEFORE UPDATE ON T_Scadenze BEGIN "
                "SELECT RAISE(ABORT, 'guasto'); END");
        // Taken after the fault is in place, so that the comparison covers what the conversion did
        // and nothing else.
        const QStringList prima = importi();
        frmTabRisorse& f = apri(a);
        f.cmdVaria->click();
        SelezionaID(f.cboValuta, x3);
        zoqtest::Modali m;
        m.Quando("frmTabRisorseConv",
                 [](QWidget* w) { static_cast<frmTabRisorseConv*>(w)->Command2->click(); });
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdConferma->click();
        QCOMPARE(c.Conta("MsgBox"), 1);
        // The end of the message names the procedure that reported the error, which tells that the
        // failure came from the intended step.
        QVERIFY(testo(c).endsWith(riorganizzazione
                                      ? "Procedura: frmVarRiorganizzazioneArchivioShow!"
                                        "RiorganizzazioneArchivi"
                                      : "Procedura: frmTabRisorse!cmdConferma"));
        // All four tables are compared: amounts converted before the error must be back to their
        // old values too.
        QCOMPARE(importi(), prima);
        QVERIFY(inModificaRisorsa(f));
        QVERIFY(!f.bImportiConvertiti);
        // The window has to accept input again after the failure, or the edit could be neither
        // corrected nor cancelled.
        QVERIFY(f.isEnabled());
        f.cmdAnnulla->click();
    }
};

ZOQ_TEST(tst_frmTabRisorse)
#include "tst_frmTabRisorse.moc"
