// The planner window: opening, its period lists, how a stored rule is shown,
// the transfer editor, confirming (stored and generated, refused, declined),
// the end options, deleting and closing.
#include <QComboBox>
#include <QFileInfo>
#include <QTextBrowser>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "planner/AperturaScadenzario.h"
#include "planner/frmStrScad.h"
#include "platform/grid/FormatoNumero.h"
#include "platform/win/CasellaMascherata.h"
#include "platform/win/FormatiItaliani.h"
#include "register/Aperture.h"
#include "register/Comandi.h"
#include "startup/CasellaData.h"
#include "platform/help/cHtmlHelp.h"
#include "startup/Liste.h"
#include "tests/planner/Scadenzario.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/figlio.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"
#include "tools/frmGirocontiEdit.h"

using namespace zoqtest;

namespace {

// Copies the item texts in list order, so one comparison covers the number of entries, their
// wording and their order.
QStringList Voci(const QComboBox* c) {
    QStringList v;
    for (int i = 0; i < c->count(); ++i) v << c->itemText(i);
    return v;
}

// Reads the text of the last MsgBox the script recorded, so it is called after the click that
// opens the box. When one click opens two boxes, only the second one's text is seen.
QString Testo(Copione& c) { return c.Ultima("MsgBox").Argomenti["testo"].toString(); }

}  // namespace

// Drives the planner window through its own controls and checks the outcome both on the window and
// in the archive. Each test function gets a new archive and script from init and opens its window
// with Apri. Answers to boxes and handlers for modal windows are set before the click that needs
// them, because that click returns only once the box or window is closed. In these tests Stato()
// is 0 while a rule is only shown, 1 while a new one is typed and 2 after the generation of a
// stored rule was declined.
class tst_frmStrScad : public QObject {
    Q_OBJECT

    std::unique_ptr<Scadenzario> s;
    std::unique_ptr<Copione> c;
    std::unique_ptr<frmStrScad> f;

    // A fresh window opened on the rule id (0: the first), shown.
    frmStrScad& Apri(int id = 0) {
        // The new window is built before the old one is destroyed, and a reference returned by an
        // earlier call dangles afterwards. Use f after a second Apri.
        f = std::make_unique<frmStrScad>();
        // The rule is loaded before the window is shown. With id 0 the first entry of the list is
        // taken; in an empty archive no row is current and the boxes stay empty.
        f->Prepara(id);
        f->show();
        return *f;
    }
    // Counts the stored rules by description straight from the table: 0 after a refused save, and
    // still 1 after a second save that must update the rule rather than add another.
    int Conta(const QString& desc) {
        return s->r.archivio.Valore("SELECT count(*) FROM T_Scadenze WHERE Desc=?", {desc}).toInt();
    }
    // A new monthly transaction rule typed into the window.
    void Scrivi(const QString& desc, const QString& volte = "3") {
        // Crea comes first because the boxes of a rule that is only shown are disabled. Scrivi
        // stops before Conferma, so the caller can still spoil a value or queue an answer.
        f->cmdCrea->click();
        f->txt_sCod->setText(desc);
        ScegliID(f->cboGruppo, s->uscite);
        ScegliID(f->cboRisorsa, s->banca);
        f->txtImporto->setText("50");
        f->txtDtaDa->setText("10-01-2024");
        f->txtOgniN->setText("1");
        // The period type is chosen before the period, since choosing it fills cboPer. The day
        // entries carry a leading space, hence " 10".
        Scegli(f->cboTpoPer, "Mesi");
        Scegli(f->cboPer, " 10");
        // The option is clicked before the count is typed: optTpoSca1 ends the rule after a number
        // of occurrences, optTpoSca2 on a date, and each one empties the other's box.
        f->optTpoSca1->click();
        f->txtPerN->setText(volte);
    }

private slots:
    // Qt Test runs init before each test function and cleanup after it, a failed one included, so
    // no rule or queued answer passes from one test to the next.
    void init() {
        s = std::make_unique<Scadenzario>();
        c = std::make_unique<Copione>();
    }
    // The order is the reverse of use: the window goes first, while the script and the archive it
    // was opened with still exist.
    void cleanup() {
        f.reset();
        c.reset();
        s.reset();
    }

    // Checks the window on an empty archive, then with rules stored, opened both without an id and
    // with one.
    void apertura() {
        Apri();
        QCOMPARE(f->windowTitle(), QString("Scadenzario"));
        QCOMPARE(f->lstLst->currentRow(), -1);
        QVERIFY(f->txt_sCod->text().isEmpty());
        QVERIFY(f->panModificheMov->isVisible());
        QCOMPARE(f->lblPrelievo->text(), QString("- giroconto non definito -"));
        // No rule: Modifica, Elimina and Stampa are grey and do nothing.
        for (QPushButton* p : {f->cmdVaria, f->cmdCancella, f->cmdStampa})
            QVERIFY2(!p->isEnabled(), qPrintable(p->objectName()));
        QVERIFY(f->cmdCrea->isEnabled());
        // The handlers are called directly because a click on a disabled button emits nothing.
        // This shows that each handler also stops by itself when no rule is current.
        f->cmdVaria_Click();
        QCOMPARE(f->Stato(), short(0));
        f->cmdStampa_Click();
        f->cmdCancella_Click();
        // No recorded call means that neither the delete question nor the print was started.
        QCOMPARE(c->Chiamate().size(), 0);

        const int bolletta = s->Salva(s->Movimento(s->uscite, "20", "Bolletta"));
        s->Salva(s->Movimento(s->uscite, "500", "Affitto"));
        Apri();
        // Affitto was stored second but is shown, so the first entry is the first of the list, not
        // the oldest rule.
        QCOMPARE(f->txt_sCod->text(), QString("Affitto"));
        for (QPushButton* p : {f->cmdVaria, f->cmdCancella, f->cmdStampa})
            QVERIFY2(p->isEnabled(), qPrintable(p->objectName()));
        Apri(bolletta);
        QCOMPARE(f->txt_sCod->text(), QString("Bolletta"));
        // A rule is shown read-only until Modifica is pressed.
        QVERIFY(!f->txt_sCod->isEnabled());
    }

    // Follows the period list through months, weeks and days. The stored Per is a position in this
    // list, so changing the order or the number of entries changes the meaning of rules already
    // saved.
    void periodi() {
        Apri();
        f->cmdCrea->click();
        Scegli(f->cboTpoPer, "Mesi");
        QStringList mesi;
        for (int g = 1; g <= 31; ++g) mesi << QString(" %1").arg(g);
        // Positions count from 0: days 1 to 31 take 0 to 30, "ultimo giorno" is 31, the dashes 32,
        // and "primo" to "ultimo" 33 to 36.
        mesi << "ultimo giorno" << "----------------" << "primo" << "secondo" << "terzo"
             << "ultimo";
        QCOMPARE(Voci(f->cboPer), mesi);
        QCOMPARE(f->lblPeriodi->text(), QString("il"));
        QVERIFY(f->cboPer->isVisible() && !f->cboGio->isVisible());

        // The separator moves to "primo" and shows the weekday.
        f->cboPer->setCurrentIndex(32);
        // Position 32 is the row of dashes, which is no period, so the selection has moved on to
        // 33.
        QCOMPARE(f->cboPer->currentText(), QString("primo"));
        QVERIFY(f->cboGio->isVisible() && f->lblMese->isVisible());
        QCOMPARE(f->cboGio->currentText(), QString("Lunedi"));
        QCOMPARE(f->lblMese->text(), QString("del mese"));
        // The weekday stays chosen when a plain day hides its box: Valori() still gives 3
        // afterwards, so a hidden cboGio does not mean that Gio is empty.
        f->cboGio->setCurrentIndex(3);
        Scegli(f->cboPer, " 5");
        QVERIFY(!f->cboGio->isVisible() && !f->lblMese->isVisible());
        QCOMPARE(f->Valori().Gio, 3);

        Scegli(f->cboTpoPer, "Settimane");
        // Weeks start from Domenica at position 0, which makes Venerdi 5.
        QCOMPARE(Voci(f->cboPer), QStringList({"Domenica", "Lunedi", "Martedi", "Mercoledi",
                                               "Giovedi", "Venerdi", "Sabato"}));
        QCOMPARE(f->lblPeriodi->text(), QString("di"));
        Scegli(f->cboTpoPer, "Giorni");
        for (QWidget* w : std::initializer_list<QWidget*>{f->cboPer, f->lblPeriodi, f->cboGio,
                                                          f->lblMese})
            QVERIFY(!w->isVisible());
        // Days need no period, and -1 is what an empty selection gives.
        QCOMPARE(f->Valori().Per, -1);
    }

    // Checks how each stored field reaches its control, and how the total label follows the stored
    // count and type.
    void movimentoMostrato() {
        s->r.archivio.db().Execute("INSERT INTO T_Sottogruppi (GruppoID, Desc) VALUES (?, 'Gas')",
                                   {s->uscite});
        const int gas = s->r.archivio.Valore("SELECT SottogruppoID FROM T_Sottogruppi "
                                             "WHERE Desc='Gas'").toInt();
        ValoriScadenza v = s->Movimento(s->uscite, "50", "Bolletta");
        v.SottogruppoID = gas;
        const int id = s->Salva(v);
        // Writes the count and type into the rule's row and opens a new window on it. The rule was
        // only saved, without generating anything, so the label must come from the stored count:
        // 12 times 50,00 gives 600,00.
        const auto nr = [&](const QVariant& n, const char* tipo = "M") {
            s->r.archivio.db().Execute("UPDATE T_Scadenze SET nrscadenze=?, Tipo=? WHERE ScadenzaID=?",
                                       {n, tipo, id});
            Apri(id);
            return f->lblTotale->text();
        };
        QCOMPARE(nr(12), QString("12 movimenti generati\n Totale: 600,00 EUR"));
        QCOMPARE(f->cboGruppo->currentText(), QString("- Casa"));
        QCOMPARE(f->cboSottogruppo->currentText(), QString("Gas"));
        QCOMPARE(f->cboRisorsa->currentText(), QString("Banca"));
        QCOMPARE(f->lblValutaImporto->text(), QString("Importo singolo (EUR)"));
        // The first payment entry is a blank, so a rule can be shown without one.
        QCOMPARE(f->cboModalita->itemText(0), QString(" "));
        QCOMPARE(f->txtImporto->text(), QString("50,00"));
        QCOMPARE(f->txtRif->text(), QString("R1"));
        QCOMPARE(f->txtDtaDa->text(), QString("10-01-2024"));
        QCOMPARE(f->cboPer->currentText(), QString(" 10"));
        QVERIFY(f->optTpoSca1->isChecked());
        QCOMPARE(f->txtPerN->text(), QString("5"));
        QVERIFY(f->panModificheMov->isVisible() && !f->panModificheGir->isVisible());
        // A count of 0 and a null count both leave the label empty, rather than showing a total of
        // zero.
        QCOMPARE(nr(0), QString());
        QCOMPARE(nr(QVariant()), QString());
        QVERIFY(nr(12, "G").startsWith("12 giroconti generati\n"));
    }

    // On a system whose locale is C, a number shown before the program set
    // its Italian forms leaves none of C's: "Importo singolo" shows 5 as
    // "5,00" and 1234,56 as "1.234,56". Run in a child of its own, where no
    // number was shown before.
    void importoItaliano() {
        // The parent run only starts this same function again in a child process with the C
        // locale, then returns. The lines below run in the child alone.
        if (!NelFiglio())
            return VerificaNelFiglio("tst_frmStrScad", "importoItaliano",
                                     {{"LANG", "C"}, {"LC_ALL", "C"}, {"LC_NUMERIC", "C"}});
        // Makes the default locale follow the environment given to the child. The next check
        // confirms that the decimal point really is C's, without which the test would prove
        // nothing.
        QLocale::setDefault(QLocale::system());
        QCOMPARE(QLocale().decimalPoint(), QString("."));
        // Formats a number on purpose before the Italian forms are set, so that any form kept from
        // this first use would show up in the amounts below.
        QCOMPARE(grid::FormattaNumeroCella(1.5, "0.0"), QString("1.5"));
        win::ImpostaFormatiItaliani();
        const int cinque = s->Salva(s->Movimento(s->uscite, "5", "Cinque"));
        const int mille = s->Salva(s->Movimento(s->uscite, "1234,56", "Mille"));
        Apri(cinque);
        QCOMPARE(f->txtImporto->text(), QString("5,00"));
        Apri(mille);
        QCOMPARE(f->txtImporto->text(), QString("1.234,56"));
    }

    // Checks how a stored transfer is shown: its two labels, the values kept for the editor, and
    // the fallback when the withdrawal is missing.
    void giroconto() {
        const int id = s->Salva(s->Giroconto(false));
        s->r.archivio.db().Execute("INSERT INTO T_Modalita (RisorsaID, Desc) VALUES (?, 'Bonifico')",
                                   {s->banca});
        const int bonifico =
            s->r.archivio.Valore("SELECT ModalitaID FROM T_Modalita WHERE Desc='Bonifico'").toInt();
        // The withdrawal and its single deposit are both set to 500, so the two labels show the
        // same amount. Only the withdrawal has a payment type and a reference, which is why only
        // its label has those lines.
        s->r.archivio.db().Execute(
            "UPDATE T_Scadenze SET imp=500, imp1=500, ModalitaID=?, Rif='R1' WHERE ScadenzaID=?",
            {bonifico, id});
        Apri(id);
        QVERIFY(f->optGir->isChecked());
        QVERIFY(f->panModificheGir->isVisible() && !f->panModificheMov->isVisible());
        QCOMPARE(f->lblPrelievo->text(),
                 QString("Banca\n     500,00 EUR\n\nModalità: Bonifico\nRif.: R1\n"));
        QCOMPARE(f->lblVersamento->text(), QString("Cassa\n     500,00 EUR\n"));
        QVERIFY(f->lblPrelievo->isEnabled());
        QCOMPARE(f->GirocontoScadenza.GirModalitaID, bonifico);

        // Any other type is a transfer; a withdrawal of 0 is no transfer.
        s->r.archivio.db().Execute("UPDATE T_Scadenze SET Tipo='X', RisorsaID=NULL WHERE ScadenzaID=?",
                                   {id});
        Apri(id);
        QVERIFY(f->optGir->isChecked());
        // With the account null the withdrawal label falls back to its placeholder and the deposit
        // label is emptied, although the amounts are still in the row.
        QCOMPARE(f->lblPrelievo->text(), QString("- giroconto non definito -"));
        QCOMPARE(f->lblVersamento->text(), QString());
    }

    // The transfer editor works on the window's own copy of the transfer: Annulla leaves the copy
    // alone, Conferma replaces it, and neither writes a transaction.
    void editorGiroconto() {
        const int id = s->Salva(s->Giroconto(false));
        Apri(id);
        f->cmdVaria->click();
        // Two spaces count as no description, so the editor is refused before it opens.
        f->txt_sCod->setText("  ");
        c->Rispondi("MsgBox", win::Pulsante::OK);
        f->cmdGiroconto->click();
        QCOMPARE(Testo(*c), QString("Inserire la descrizione della scadenza!"));

        f->txt_sCod->setText("Risparmio");
        // Taken before the editor is used, to compare at the end: confirming the editor must not
        // add a transaction.
        const int movimenti = s->r.NumeroMovimenti();
        {
            Modali m;
            // The handler is set before the click, because the modal editor holds the click until
            // it is closed. Rimaste() at 0 then proves that the editor did open and that the
            // checks inside the handler ran.
            m.Quando("frmGirocontiEdit", [](QWidget* w) {
                auto* e = static_cast<frmGirocontiEdit*>(w);
                QCOMPARE(e->txtDesc->text(), QString("Risparmio"));
                e->txtRif->setText("nuovo");
                e->cmdAnnulla->click();
            });
            f->cmdGiroconto->click();
            QCOMPARE(m.Rimaste(), 0);
        }
        // The text typed before Annulla is dropped, and the stored reference G1 is still there.
        QCOMPARE(f->GirocontoScadenza.GirRif, QString("G1"));
        {
            Modali m;
            m.Quando("frmGirocontiEdit", [](QWidget* w) {
                auto* e = static_cast<frmGirocontiEdit*>(w);
                e->txtRif->setText("nuovo");
                e->cmdConferma->click();
            });
            f->cmdGiroconto->click();
            QCOMPARE(m.Rimaste(), 0);
        }
        QCOMPARE(f->GirocontoScadenza.GirRif, QString("nuovo"));
        QVERIFY(f->lblPrelievo->text().contains("Rif.: nuovo\n"));
        QCOMPARE(s->r.NumeroMovimenti(), movimenti);
    }

    // Goes through one confirmation that succeeds and two that are refused. A refusal must leave
    // the window in the same mode with the typed values, so the user can correct them.
    void conferma() {
        Apri();
        Scrivi("Affitto");
        f->cmdConferma->click();
        QCOMPARE(f->Stato(), short(0));
        QCOMPARE(f->lstLst->currentItem()->text(), QString("Affitto"));
        const int id = LeggiID(f->lstLst);
        QCOMPARE(s->Righe(id).size(), 3);
        // Three occurrences of 50,00 make 150,00.
        QCOMPARE(f->lblTotale->text(), QString("3 movimenti generati\n Totale: 150,00 EUR"));
        QVERIFY(f->cmdAnnulla->isEnabled() == false && f->cmdVaria->isEnabled());

        // A failing check: its message, the focus on its box, nothing stored.
        Scrivi("Luce");
        // A lone minus sign is not a number. It is treated as a missing value, and the box is
        // found empty after the message.
        f->txtOgniN->setText("-");
        c->Rispondi("MsgBox", win::Pulsante::OK);
        f->cmdConferma->click();
        QCOMPARE(Testo(*c), QString("'Ogni n.' obbligatorio!"));
        // Asks for the focus widget within the window, which holds even when the test's window is
        // not the active one on the desktop.
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(f->txtOgniN));
        QCOMPARE(f->txtOgniN->text(), QString());
        QCOMPARE(Conta("Luce"), 0);
        QCOMPARE(f->Stato(), short(1));

        // The same description in other letters: the plain box, the values kept.
        f->txtOgniN->setText("1");
        f->txt_sCod->setText("affitto");
        c->Rispondi("MsgBox", win::Pulsante::OK);
        f->cmdConferma->click();
        QCOMPARE(Testo(*c), QString("Descrizione già presente in un'altra voce!"));
        QCOMPARE(c->Ultima("MsgBox").Argomenti["icona"].toInt(), int(win::Icona::Nessuna));
        QCOMPARE(f->Stato(), short(1));
        QCOMPARE(f->txtPerN->text(), QString("3"));
        // Only the first Affitto is stored: neither refused attempt left a row behind.
        QCOMPARE(s->r.archivio.Valore("SELECT count(*) FROM T_Scadenze").toInt(), 1);
    }

    // Declining the generation comes after the rule is saved, so the rule exists without its
    // transactions. The window then holds the user in the edit: Annulla is disabled, Esc does
    // nothing and closing is refused until a confirmation succeeds.
    void generazioneRifiutata() {
        Apri();
        // A count of 400 brings up a question that states the number. The counts of 3 and 4 used
        // elsewhere have no answer queued for one.
        Scrivi("Affitto", "400");
        c->Rispondi("MsgBox", win::Pulsante::No);
        f->cmdConferma->click();
        QVERIFY(Testo(*c).contains("400"));
        QCOMPARE(Conta("Affitto"), 1);
        QCOMPARE(f->Stato(), short(2));
        QVERIFY(!f->cmdAnnulla->isEnabled());
        QVERIFY(f->txt_sCod->isEnabled());
        QTest::keyClick(f.get(), Qt::Key_Escape);
        QCOMPARE(f->Stato(), short(2));
        QVERIFY(!ChiudiDallUtente(f.get()));

        f->txtPerN->setText("4");
        f->cmdConferma->click();
        // The second confirmation updates the rule already stored instead of inserting another,
        // then generates its 4 rows.
        QCOMPARE(Conta("Affitto"), 1);
        QCOMPARE(f->Stato(), short(0));
        QCOMPARE(s->Righe(LeggiID(f->lstLst)).size(), 4);
        f->cmdVaria->click();
        // The lock belongs to the declined generation only: the next ordinary edit can be
        // cancelled again.
        QVERIFY(f->cmdAnnulla->isEnabled());
    }

    // The two ways to end a rule exclude each other. Choosing one disables and empties the other's
    // box, so a stale count or date cannot be saved along with it.
    void fineScadenza() {
        Apri();
        f->cmdCrea->click();
        f->txtPerN->setText("3");
        f->txtDtaA->setText("01-01-2025");
        f->optTpoSca1->click();
        QVERIFY(f->txtPerN->isEnabled() && !f->txtDtaA->isEnabled() && !f->cmdDtaA->isEnabled());
        QCOMPARE(f->txtDtaA->text(), QString());
        // setText works on a disabled box too, so the date is in place when the second option
        // enables it. The 3 typed earlier is what that option must empty.
        f->txtDtaA->setText("01-01-2025");
        f->optTpoSca2->click();
        QVERIFY(!f->txtPerN->isEnabled() && f->txtDtaA->isEnabled() && f->cmdDtaA->isEnabled());
        QCOMPARE(f->txtPerN->text(), QString());
        f->cmdAnnulla->click();
        f->cmdCrea->click();
        // Cancelling also undoes the choice: a new rule starts with both boxes enabled.
        QVERIFY(f->txtPerN->isEnabled() && f->txtDtaA->isEnabled() && f->cmdDtaA->isEnabled());
    }

    // Deletes a rule whose rows are all unsettled, then one with a settled row, and finally
    // empties the list.
    void cancellazione() {
        const int affitto = s->Salva(s->Movimento(s->uscite, "500", "Affitto"));
        const int bolletta = s->Salva(s->Movimento(s->uscite, "20", "Bolletta"));
        const int luce = s->Salva(s->Movimento(s->uscite, "30", "Luce"));
        QVERIFY(s->Genera(affitto, s->Movimento(s->uscite, "500", "Affitto")));
        QVERIFY(s->Genera(luce, s->Movimento(s->uscite, "30", "Luce")));
        s->Salda(s->MovID(luce)[0]);
        Apri(affitto);
        c->Rispondi("MsgBox", win::Pulsante::Si);
        f->cmdCancella->click();
        QCOMPARE(Testo(*c), QString("Vuoi cancellare la voce Affitto ?"));
        QCOMPARE(s->Righe(affitto), QStringList());
        QCOMPARE(f->txt_sCod->text(), QString("Bolletta"));
        QCOMPARE(LeggiID(f->lstLst), bolletta);

        // A settled row: the in-use message; the rule and its settled row
        // stay, its unsettled rows are gone, balances and totals exact.
        SelezionaID(f->lstLst, luce);
        // The id is read before the deletion, to tell afterwards that the one row left is the
        // settled one and not another.
        const int saldata = s->MovID(luce)[0];
        // The answers are used in order: Si to the question, OK to the refusal that follows it.
        // Testo then reads the refusal.
        c->Rispondi("MsgBox", win::Pulsante::Si);
        c->Rispondi("MsgBox", win::Pulsante::OK);
        f->cmdCancella->click();
        QCOMPARE(Testo(*c), QString("Impossibile cancellare una voce utilizzata nei movimenti o "
                                    "nello scadenzario!"));
        QCOMPARE(f->lstLst->count(), 2);
        QCOMPARE(LeggiID(f->lstLst), luce);
        QCOMPARE(f->txt_sCod->text(), QString("Luce"));
        QCOMPARE(s->MovID(luce), QList<int>{saldata});
        s->TotaliEsatti();

        // The last entry: the one before is shown; then none.
        c->Rispondi("MsgBox", win::Pulsante::Si);
        SelezionaID(f->lstLst, bolletta);
        f->cmdCancella->click();
        QCOMPARE(f->txt_sCod->text(), QString("Luce"));
        // Removes the settled row directly in the table, because while it exists the rule cannot
        // be deleted.
        s->r.archivio.db().Execute("DELETE FROM T_Mov WHERE ScadenzaID=?", {luce});
        c->Rispondi("MsgBox", win::Pulsante::Si);
        f->cmdCancella->click();
        QCOMPARE(f->lstLst->count(), 0);
        QVERIFY(f->txt_sCod->text().isEmpty());
        // With no rule left, the period list is emptied as well, not just deselected.
        QCOMPARE(f->cboPer->count(), 0);
    }

    // Checks that an edit in progress blocks closing, that Esc acts according to the mode, and
    // that the menu opens the window.
    void chiusura() {
        s->Salva(s->Movimento(s->uscite, "500", "Affitto"));
        Apri();
        f->cmdVaria->click();
        QVERIFY(!ChiudiDallUtente(f.get()));
        QVERIFY(f->isVisible());
        QTest::keyClick(f.get(), Qt::Key_Escape);  // Annulla
        QCOMPARE(f->Stato(), short(0));
        QTest::keyClick(f.get(), Qt::Key_Escape);  // Esci
        QVERIFY(!f->isVisible());

        // The menu's slot opens a fresh window, modal.
        RiempiApertureScadenzario();
        // The command is available once the opening slots have been filled.
        QVERIFY(comandi::Disponibile("mnuScadenzario"));
        Modali m;
        m.Quando("frmStrScad", [](QWidget* w) {
            QCOMPARE(static_cast<frmStrScad*>(w)->txt_sCod->text(), QString("Affitto"));
            static_cast<frmStrScad*>(w)->cmdEsci->click();
        });
        aperture::frmStrScad(0);
        QCOMPARE(m.Rimaste(), 0);
        // Empties the slot, which outlives this test, so that later tests do not find it filled.
        aperture::frmStrScad.Svuota();
    }

    void guida() {
        GuidaHtml().HelpFilePath = CartellaProgramma() + "help/index.html";
        Apri();
        QTest::keyPress(f->lstLst, Qt::Key_F1);
        QTest::keyRelease(f->lstLst, Qt::Key_F1);
        // Only the file name is compared, so the test does not depend on where the program folder
        // lies.
        QCOMPARE(QFileInfo(GuidaHtml().Browser()->source().toLocalFile()).fileName(),
                 QString("76.html"));
        GuidaHtml().Finestra()->close();
        f->cmdAiuto->click();
        QCOMPARE(QFileInfo(GuidaHtml().Browser()->source().toLocalFile()).fileName(),
                 QString("76.html"));
        GuidaHtml().Finestra()->close();
    }
};

ZOQ_TEST(tst_frmStrScad)
#include "tst_frmStrScad.moc"
