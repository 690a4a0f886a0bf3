// The categories editor: its sorted list and type-ahead, a new category, the
// type rule against the transactions, sub-categories through the prompt,
// leaving with the register's refresh, deletions with their grouping rows.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "masterdata/AperturaGruppi.h"
#include "masterdata/frmTabAsk.h"
#include "masterdata/frmTabGruppi.h"
#include "platform/grid/F1Book.h"
#include "register/Aperture.h"
#include "register/ColonneGriglia.h"
#include "register/frmLST.h"
#include "register/frmMain.h"
#include "startup/Liste.h"
#include "tests/masterdata/Gruppi.h"
#include "tests/masterdata/MeseMostrato.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The texts come in display order, so comparing them checks the sorting together with the content.
QStringList Voci(QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}

// With no current item the result is a null string, which differs from every label expected here.
QString Corrente(QListWidget* l) { return l->currentItem() ? l->currentItem()->text() : QString(); }

// The prompt answers: a text confirmed, or "" for Annulla.
void Risposta(Modali& m, const QString& testo) {
    // The test is isNull and not isEmpty: QString() presses Annulla, while blanks are set and
    // confirmed like other text. The text is captured by value because the handler runs after this
    // function has returned.
    m.Quando("frmTabAsk", [testo](QWidget* w) {
        auto* a = static_cast<frmTabAsk*>(w);
        if (testo.isNull()) {
            a->cmdAnnulla->click();
            return;
        }
        a->txt_sCod->setText(testo);
        a->cmdConferma->click();
    });
}

}  // namespace

// Each test works the editor's own buttons and lists, with message boxes answered in advance
// through Copione and modal windows through Modali. Results are checked twice where it matters: in
// the widgets and by SQL on the archive. The fixture archive starts with an income category
// (Stipendio), an expense one (Auto, with Benzina and Bollo) and one that is both.
class tst_frmTabGruppi : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchivioGruppi> a;

    // The window is a single instance, so a second Prepara in a test reloads the same one. An id
    // of 0 asks for no particular category, and the first in the list becomes current.
    frmTabGruppi& apri(qint32 id) {
        frmTabGruppi& f = frmTabGruppi::Istanza();
        f.Prepara(id);
        return f;
    }

private slots:
    void init() { a = std::make_unique<ArchivioGruppi>(); }
    // The window is deleted before the archive it works on. Caricata is asked first so that a test
    // which opened no window does not get one through Istanza just to delete it.
    void cleanup() {
        if (frmTabGruppi::Caricata()) delete &frmTabGruppi::Istanza();
        a.reset();
    }

    void elencoENuovoGruppo() {
        Copione c;
        frmTabGruppi& f = apri(0);
        QCOMPARE(f.windowTitle(), QString("Tabella gruppi e sottogruppi"));
        QCOMPARE(f.property("HelpContextID").toInt(), 25);
        // The mark in front of the name shows the type: + for income, - for expense, ± for both.
        QCOMPARE(Voci(f.lstLst),
                 QStringList({"+ Stipendio", "- Auto", QString::fromUtf8("± Trasferimento soci")}));
        QCOMPARE(Corrente(f.lstLst), QString("+ Stipendio"));
        // The type-ahead looks at the name behind the mark: A finds "- Auto", whose text starts
        // with a dash.
        QTest::keyClick(f.lstLst, Qt::Key_A);
        QCOMPARE(Corrente(f.lstLst), QString("- Auto"));
        QCOMPARE(f.lblSottogruppi->text(), QString("Sottogruppi di: Auto"));
        QCOMPARE(Voci(f.lstSub), QStringList({"Benzina", "Bollo"}));
        QVERIFY(f.optUsc->isChecked());

        f.cmdCrea->click();
        QVERIFY(f.optUsc->isChecked());
        QVERIFY(f.chkInUso->isChecked());
        QVERIFY(f.lstSub->count() == 0);
        QCOMPARE(
            f.lblImpMod->text(),
            QString("E' possibile scegliere qualsiasi tipo (entrata, uscita o entrambe) per il "
                    "gruppo che si crea."));
        for (QWidget* w : std::initializer_list<QWidget*>{f.optEnt, f.optUsc, f.optAll, f.txt_sCod})
            QVERIFY(w->isEnabled());
        // While a category is being edited, whatever could move to another row or work on
        // sub-categories is switched off, so the edit stays tied to its own row.
        for (QWidget* w : std::initializer_list<QWidget*>{f.lstSub, f.cmdCreaSub, f.cmdModificaSub,
                                                          f.cmdCancellaSub, f.cmdBudget,
                                                          f.cmdElencoGruppi, f.lstLst})
            QVERIFY(!w->isEnabled());
        f.txt_sCod->setText("   ");
        // Answers are queued before the click, because the box comes up while the click is still
        // being handled.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdConferma->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Specificare una descrizione del gruppo!"));
        // Differs from the stored "Auto" only in case, which is enough to count as a duplicate.
        f.txt_sCod->setText("AUTO");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdConferma->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Descrizione già presente in un'altra voce!"));
        QCOMPARE(c.Ultima("MsgBox").Argomenti["icona"].toInt(), int(win::Icona::Nessuna));
        // A refusal keeps the edit open: the lines below correct the name and confirm again
        // without another cmdCrea.
        QVERIFY(f.cmdConferma->isEnabled());
        // The blanks must go before the store, since the queries below look for exactly 'Casa'.
        f.txt_sCod->setText(" Casa ");
        f.optEnt->setChecked(true);
        f.cmdConferma->click();
        QCOMPARE(Corrente(f.lstLst), QString("+ Casa"));
        QVERIFY(f.lstLst->isEnabled());
        QCOMPARE(a->Valore("SELECT tpo FROM T_Gruppi WHERE Desc='Casa'").toInt(), 0);
        // True is stored as -1, and "+ 0" asks SQL for the plain number.
        QCOMPARE(a->Valore("SELECT InUso + 0 FROM T_Gruppi WHERE Desc='Casa'").toInt(), -1);
        QCOMPARE(f.lblSottogruppi->text(), QString("Sottogruppi di: Casa"));
    }

    // What the category's transactions allow, and the type stays as chosen.
    void regolaTipo_data() {
        // The first two columns say which transactions exist before the edit, the next two which
        // single types may still be chosen. A type is shut off when a transaction of the opposite
        // kind exists, so with both kinds neither single type is left.
        QTest::addColumn<bool>("entrata");
        QTest::addColumn<bool>("uscita");
        QTest::addColumn<bool>("ent");  // options enabled afterwards
        QTest::addColumn<bool>("usc");
        QTest::addColumn<QString>("suggerimento");
        const QString base = "Informazioni sulla modifica del tipo: impossibile impostare ";
        QTest::newRow("entrambi") << true << true << false << false
                                  << base +
                                         "solo 'ENTRATA' od 'USCITA' perchè questo gruppo è usato "
                                         "da alcuni movimenti in entrambi i modi!";
        QTest::newRow("solo entrate") << true << false << true << false
                                      << base +
                                             "'USCITA' perchè questo gruppo è usato da alcuni "
                                             "movimenti in modalità 'ENTRATA'!";
        QTest::newRow("solo uscite") << false << true << false << true
                                     << base +
                                            "'ENTRATA' perchè questo gruppo è usato da alcuni "
                                            "movimenti in modalità 'USCITA'!";
        QTest::newRow("nessun movimento")
            << false << false << true << true
            << QString(
                   "E' possibile scegliere qualsiasi tipo (entrata, uscita o entrambe) per il "
                   "gruppo che si sta modificando.");
    }
    void regolaTipo() {
        QFETCH(bool, entrata);
        QFETCH(bool, uscita);
        QFETCH(bool, ent);
        QFETCH(bool, usc);
        QFETCH(QString, suggerimento);
        Copione c;
        // The amounts are income first, then expense: 10, 0 is an income transaction and 0, 5 an
        // expense one.
        if (entrata) a->Movimento(a->stipendio, 10, 0);
        if (uscita) a->Movimento(a->stipendio, 0, 5);
        // A snapshot of every amount, compared after the confirm to show that saving the category
        // leaves its transactions alone. With no transactions both readings are empty.
        const QString prima =
            a->Valore("SELECT group_concat(Ent || '/' || Usc) FROM T_Mov").toString();
        frmTabGruppi& f = apri(a->stipendio);
        f.cmdVaria->click();
        QCOMPARE(f.optEnt->isEnabled(), ent);
        QCOMPARE(f.optUsc->isEnabled(), usc);
        QVERIFY(f.optAll->isEnabled());
        QCOMPARE(f.lblImpMod->text(), suggerimento);
        // isVisibleTo answers for the hint itself, whether or not the window is on screen. The
        // hint is filled in as soon as the edit starts but shows only after cmdAiuto2.
        QVERIFY(!f.lblImpMod->isVisibleTo(&f));
        f.cmdAiuto2->click();
        QVERIFY(f.lblImpMod->isVisibleTo(&f));
        // Income stays chosen, also when its option is disabled.
        QVERIFY(f.optEnt->isChecked());
        f.cmdConferma->click();
        QVERIFY(!f.lblImpMod->isVisibleTo(&f));
        // In the "solo uscite" case the income option is checked but disabled, and 0 must still be
        // stored: disabling an option does not change the choice.
        QCOMPARE(a->Valore("SELECT tpo FROM T_Gruppi WHERE GruppoID=?", {a->stipendio}).toInt(), 0);
        QCOMPARE(a->Valore("SELECT group_concat(Ent || '/' || Usc) FROM T_Mov").toString(), prima);
        // The next edit starts with every option enabled again.
        f.cmdCrea->click();
        QVERIFY(f.optEnt->isEnabled() && f.optUsc->isEnabled());
        f.cmdAnnulla->click();
        // The rule speaks through the options and the hint, without a message box.
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    void sottogruppi() {
        Copione c;
        frmTabGruppi& f = apri(a->autom);
        {
            // A name twice under one category: the plain box, then the prompt
            // again on the name typed, selected; its close box ends as the
            // first prompt's would, storing nothing.
            Modali m;
            // Two handlers wait for the same window name and are used in the order given: this one
            // answers the first prompt, the next one the prompt that follows the box.
            Risposta(m, "benzina");
            m.Quando("frmTabAsk", [](QWidget* w) {
                auto* p = static_cast<frmTabAsk*>(w);
                QCOMPARE(p->txt_sCod->text(), QString("benzina"));
                QCOMPARE(p->txt_sCod->selectedText(), QString("benzina"));
                QVERIFY(ChiudiDallUtente(p));
            });
            c.Rispondi("MsgBox", win::Pulsante::OK);
            f.cmdCreaSub->click();
            // Zero left means that the prompt really came back a second time.
            QCOMPARE(m.Rimaste(), 0);
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                     QString("Sottogruppo già esistente!"));
        }
        QCOMPARE(a->Conta("T_Sottogruppi"), 2);
        {
            // A rename onto another's name comes back with the edit, not the
            // old name: corrected, it is stored.
            Modali m;
            // Row 1 is "Bollo", as the list is sorted by name; the rename below then collides with
            // "Benzina" in row 0.
            f.lstSub->setCurrentRow(1);
            Risposta(m, "BENZINA");
            m.Quando("frmTabAsk", [](QWidget* w) {
                auto* p = static_cast<frmTabAsk*>(w);
                QCOMPARE(p->txt_sCod->text(), QString("BENZINA"));
                QCOMPARE(p->txt_sCod->selectedText(), QString("BENZINA"));
                p->txt_sCod->setText("Bolli");
                p->cmdConferma->click();
            });
            c.Rispondi("MsgBox", win::Pulsante::OK);
            // One click covers the whole exchange: refused name, box, second prompt and the
            // corrected name stored.
            f.cmdModificaSub->click();
            QCOMPARE(m.Rimaste(), 0);
            QCOMPARE(Voci(f.lstSub), QStringList({"Benzina", "Bolli"}));
            // And back.
            Risposta(m, "Bollo");
            f.cmdModificaSub->click();
        }
        {
            // Blanks confirmed, then a cancel: nothing stored.
            Modali m;
            // Confirmed blanks end the prompt without a box and without asking again: the next
            // answer is queued only after this click has returned.
            Risposta(m, "   ");
            f.cmdCreaSub->click();
            Risposta(m, QString());
            f.cmdCreaSub->click();
            QCOMPARE(m.Rimaste(), 0);
        }
        QCOMPARE(a->Conta("T_Sottogruppi"), 2);
        {
            // Renaming to the same name ends the loop; a new one is selected.
            Modali m;
            f.lstSub->setCurrentRow(1);
            // Confirmed untouched, the row's own name must not count as a duplicate of itself, or
            // the prompt would come back with no handler left for it.
            m.Quando("frmTabAsk", [](QWidget* w) {
                auto* p = static_cast<frmTabAsk*>(w);
                QCOMPARE(p->txt_sCod->text(), QString("Bollo"));
                p->cmdConferma->click();
            });
            f.cmdModificaSub->click();
            Risposta(m, "Assicurazione");
            f.cmdCreaSub->click();
            QCOMPARE(m.Rimaste(), 0);
        }
        // The new name was added last but sorts first, so the selection has to follow the row and
        // not its old position.
        QCOMPARE(Voci(f.lstSub), QStringList({"Assicurazione", "Benzina", "Bollo"}));
        QCOMPARE(Corrente(f.lstSub), QString("Assicurazione"));
        // The same name under another category is accepted.
        SelezionaID(f.lstLst, a->stipendio);
        {
            Modali m;
            Risposta(m, "Benzina");
            f.cmdCreaSub->click();
        }
        // One row under each category: names are unique within a category, not across the table.
        QCOMPARE(a->Valore("SELECT count(*) FROM T_Sottogruppi WHERE Desc='Benzina'").toInt(), 2);
        QCOMPARE(a->Valore("SELECT InUso + 0 FROM T_Sottogruppi WHERE GruppoID=?", {a->stipendio})
                     .toInt(),
                 -1);
        // The two boxes are the duplicate on creation and the one on renaming; blanks, cancel and
        // an unchanged name raise none.
        QCOMPARE(c.Conta("MsgBox"), 2);
    }

    // Leaving: the category pick list refilled, GRUPPO and SOTTOGRUPPO
    // rewritten, a new sub-category offered by the register's pick list.
    void uscitaAggiornaIlRegistro() {
        Copione c;
        // The transaction has to exist before the month is shown, since row 1 of the grid is read
        // from it below.
        a->Movimento(a->autom, 0, 20, a->benzina);
        MostraMese(3, 2005, a->cassa);
        QCOMPARE(CellaMese(1, "GRUPPO"), QString("Auto"));
        RiempiApertureGruppi();
        Modali m;
        // Runs inside the aperture::frmTabGruppi call further down, which returns only when
        // cmdEsci has ended the window.
        m.Quando("frmTabGruppi", [&](QWidget* w) {
            auto& f = *static_cast<frmTabGruppi*>(w);
            QCOMPARE(Corrente(f.lstLst), QString("- Auto"));
            f.cmdVaria->click();
            f.txt_sCod->setText("Automobile");
            f.cmdConferma->click();
            // Starts from "Benzina", so that "Gasolio" in the result can only come from the new
            // row being selected on creation.
            f.lstSub->setCurrentRow(0);
            Risposta(m, "Gasolio");
            f.cmdCreaSub->click();
            QCOMPARE(CellaMese(1, "GRUPPO"), QString("Auto"));  // only on leaving
            f.cmdEsci->click();
        });
        const aperture::SceltaGruppo s = aperture::frmTabGruppi(a->autom);
        QCOMPARE(s.IDSelezionato, a->autom);
        // The choice handed back is the sub-category selected on leaving, here the one just
        // created.
        QCOMPARE(s.IDSottogruppoSelezionato,
                 a->Valore("SELECT SottogruppoID FROM T_Sottogruppi WHERE Desc='Gasolio'").toInt());
        QCOMPARE(CellaMese(1, "GRUPPO"), QString("Automobile"));
        // The transaction keeps its own sub-category: the window returns a choice and does not
        // apply it to the row.
        QCOMPARE(CellaMese(1, "SOTTOGRUPPO"), QString("Benzina"));
        // The category list is read without a reload here, so leaving the window must have
        // refilled it; the sub-category list is loaded for the category first.
        QVERIFY(Voci(frmLST::Istanza().lst[0]).contains("- Automobile"));
        frmLST::Istanza().Carica(ListaSottogruppi, a->autom);
        QVERIFY(Voci(frmLST::Istanza().lst[1]).contains("Gasolio"));
    }

    // One transaction: the category, its sub-categories and the grouping rows
    // naming them; a used sub-category refuses it all.
    void eliminaGruppo() {
        Copione c;
        a->db().Execute("INSERT INTO T_Raggruppamenti (Desc) VALUES ('Mobilità')");
        // One grouping row names a sub-category of Auto, the other the category Stipendio.
        // Deleting Auto must take the first and leave the second, hence the count of 1 below.
        a->db().Execute(
            "INSERT INTO T_RaggruppamentiRighe (RaggruppamentoID, SottogruppoID) VALUES (1, ?)",
            {a->benzina});
        a->db().Execute(
            "INSERT INTO T_RaggruppamentiRighe (RaggruppamentoID, GruppoID) VALUES (1, ?)",
            {a->stipendio});
        frmTabGruppi& f = apri(a->autom);
        c.Rispondi("MsgBox", win::Pulsante::Si);
        f.cmdCancella->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Vuoi cancellare la voce - Auto ?"));
        QCOMPARE(a->Valore("SELECT count(*) FROM T_Gruppi WHERE GruppoID=?", {a->autom}).toInt(),
                 0);
        // The only sub-categories in the archive were Auto's two, so none may remain.
        QCOMPARE(a->Conta("T_Sottogruppi"), 0);
        QCOMPARE(a->Conta("T_RaggruppamentiRighe"), 1);

        // The second half sets up a refusal: of Casa's two sub-categories only "Luce" is used by a
        // transaction.
        const qint32 casa = a->Gruppo("Casa", 1);
        const qint32 luce = a->Sottogruppo(casa, "Luce");
        a->Sottogruppo(casa, "Gas");
        a->Movimento(casa, 0, 30, luce);
        a->db().Execute(
            "INSERT INTO T_RaggruppamentiRighe (RaggruppamentoID, GruppoID) VALUES (1, ?)", {casa});
        f.Prepara(casa);
        // Two answers, used in order: Si to the question, then OK to the refusal.
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdCancella->click();
        QCOMPARE(
            c.Ultima("MsgBox").Argomenti["testo"].toString(),
            QString(
                "Impossibile cancellare una voce utilizzata nei movimenti o nello scadenzario!"));
        // "Gas" is unused and could have gone by itself; its being there shows that nothing was
        // deleted halfway.
        QCOMPARE(a->Conta("T_Sottogruppi"), 2);
        // The row left from the first half and the one naming Casa.
        QCOMPARE(a->Conta("T_RaggruppamentiRighe"), 2);
        QCOMPARE(Corrente(f.lstLst), QString("- Casa"));
        // A sub-category alone, with its grouping row.
        a->db().Execute(
            "INSERT INTO T_RaggruppamentiRighe (RaggruppamentoID, SottogruppoID) VALUES (1, ?)",
            {luce + 1});
        // Row 0 by name order, although "Gas" was created after "Luce". Its id is luce + 1 because
        // it was inserted right after it.
        f.lstSub->setCurrentRow(0);  // "Gas"
        c.Rispondi("MsgBox", win::Pulsante::Si);
        f.cmdCancellaSub->click();
        QCOMPARE(Voci(f.lstSub), QStringList({"Luce"}));
        // The count had gone from 2 to 3 with the row naming "Gas", and only that row leaves with
        // it.
        QCOMPARE(a->Conta("T_RaggruppamentiRighe"), 2);
    }
};

ZOQ_TEST(tst_frmTabGruppi)
#include "tst_frmTabGruppi.moc"
