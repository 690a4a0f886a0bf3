// Groupings: the editor's own differences, the add dialog's invariants, and
// what the membership condition selects.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "masterdata/CondizioneRaggruppamento.h"
#include "masterdata/frmTabRaggruppamenti.h"
#include "masterdata/frmTabRaggruppamentiAdd.h"
#include "startup/Liste.h"
#include "tests/masterdata/Gruppi.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Texts in list order, so comparisons check the sorting too.
QStringList Voci(QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}

// The text has to be the whole entry, sign included. When it is missing the check records a
// failure and returns from this helper alone; the calling test goes on with the old selection.
void Seleziona(QListWidget* l, const QString& testo) {
    const auto trovati = l->findItems(testo, Qt::MatchExactly);
    QVERIFY2(!trovati.isEmpty(), qPrintable(testo));
    l->setCurrentItem(trovati.first());
}

}  // namespace

// Works on the categories that ArchivioGruppi provides (Auto with Benzina and Bollo, Stipendio,
// and soci) and on one grouping, Mobilità, made anew for each test. Members are rows of
// T_RaggruppamentiRighe naming either a category or a sub-category. The tests write them through
// riga or through the add dialog, then compare the lists with the table.
class tst_frmTabRaggruppamenti : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchivioGruppi> a;
    qint32 mobilita = 0;

    int righe() { return a->Conta("T_RaggruppamentiRighe"); }
    // The column name goes into the text because a name cannot be bound as a parameter; the ids
    // are bound. The member column not named is left out of the insert.
    void riga(const char* campo, qint32 id) {
        a->db().Execute(
            QString("INSERT INTO T_RaggruppamentiRighe (RaggruppamentoID, %1) VALUES (?, ?)")
                .arg(campo),
            {mobilita, id});
    }

private slots:
    void init() {
        a = std::make_unique<ArchivioGruppi>();
        a->db().Execute("INSERT INTO T_Raggruppamenti (Desc) VALUES ('Mobilità')");
        mobilita = a->Valore("SELECT max(RaggruppamentoID) FROM T_Raggruppamenti").toInt();
    }
    void cleanup() {
        // Tests that open the add dialog alone do not load the editor, hence the question first.
        // The editor is deleted before the archive it was showing.
        if (frmTabRaggruppamenti::Caricata()) delete &frmTabRaggruppamenti::Istanza();
        a.reset();
    }

    void editor() {
        Copione c;
        // Inserted sub-category first, while the list below is expected with the whole category
        // first: the order shown is not that of insertion.
        riga("SottogruppoID", a->benzina);
        riga("GruppoID", a->stipendio);
        frmTabRaggruppamenti& f = frmTabRaggruppamenti::Istanza();
        f.Prepara(0);
        QCOMPARE(f.windowTitle(), QString("Tabella raggruppamenti"));
        QCOMPARE(f.property("HelpContextID").toInt(), 31);
        QVERIFY(!f.findChild<QWidget*>("chkInUso"));
        QCOMPARE(f.lblRaggruppamento->text(),
                 QString("Elenco voci appartenenti al raggr. Mobilità"));
        QCOMPARE(Voci(f.lstVoci), QStringList({"Gruppo: Stipendio", "Sottogr.: Auto \\ Benzina"}));
        // A grouping being created has no stored row yet for members to refer to, so the member
        // list is emptied and disabled together with its add button, and the heading drops the
        // name.
        f.cmdCrea->click();
        QCOMPARE(f.lstVoci->count(), 0);
        QCOMPARE(f.lblRaggruppamento->text(), QString("Elenco voci del raggruppamento"));
        QVERIFY(!f.cmdAggiungi->isEnabled() && !f.lstVoci->isEnabled());
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdConferma->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Specificare una descrizione del raggruppamento!"));
        // The refused save left the editor in creation, so filling in the name is enough to go on.
        // Name and notes are both trimmed.
        f.txt_sCod->setText(" Casa ");
        f.txtNote->setPlainText(" spese di casa ");
        f.cmdConferma->click();
        QCOMPARE(a->Valore("SELECT Note FROM T_Raggruppamenti WHERE Desc='Casa'").toString(),
                 QString("spese di casa"));
        QCOMPARE(f.lstVoci->count(), 0);
        // Deleting a grouping takes its rows.
        Seleziona(f.lstLst, "Mobilità");
        c.Rispondi("MsgBox", win::Pulsante::Si);
        f.cmdCancella->click();
        // Casa is the grouping that remains; it had no rows, so the count of rows falls from 2 to
        // 0.
        QCOMPARE(a->Conta("T_Raggruppamenti"), 1);
        QCOMPARE(righe(), 0);
    }

    void aggiunta() {
        Copione c;
        riga("SottogruppoID", a->benzina);
        riga("SottogruppoID", a->bollo);
        // With its category out of use, soci must be missing from the dialog's list.
        a->db().Execute("UPDATE T_Gruppi SET InUso = 0 WHERE GruppoID = ?", {a->soci});
        frmTabRaggruppamenti& f = frmTabRaggruppamenti::Istanza();
        f.Prepara(mobilita);
        Modali m;
        // Runs while cmdAggiungi's click, further down, is blocked in the dialog.
        m.Quando("frmTabRaggruppamentiAdd", [&](QWidget* w) {
            auto* d = static_cast<frmTabRaggruppamentiAdd*>(w);
            QCOMPARE(d->windowTitle(),
                     QString("Aggiunta di gruppi e sottogruppi al raggruppamento"));
            // Categories in use; the first selected fills lstSub.
            QCOMPARE(Voci(d->lstGrp), QStringList({"+ Stipendio", "- Auto"}));
            QCOMPARE(Voci(d->lstVoci),
                     QStringList({"Sottogruppo: Auto \\ Benzina", "Sottogruppo: Auto \\ Bollo"}));
            // A button stands ready while its list has an entry selected.
            QVERIFY(d->cmdAggiungiGruppo->isEnabled());
            QVERIFY(!d->cmdAggiungiSottogruppo->isEnabled() && !d->cmdElimina->isEnabled());
            // A letter typed finds a category by its name past the sign.
            QTest::keyClick(d->lstGrp, 'a');
            QCOMPARE(d->lstGrp->currentItem()->text(), QString("- Auto"));
            Seleziona(d->lstGrp, "- Auto");
            QCOMPARE(d->lstSub->count(), 0);  // both are in the grouping already
            // Auto whole over its two sub-category rows: one row left.
            d->cmdAggiungiGruppo->click();
            // The two rows Benzina and Bollo are replaced by a single row for Auto, and Auto
            // leaves the list of categories that can be added.
            QCOMPARE(Voci(d->lstVoci), QStringList({"Gruppo: Auto"}));
            QCOMPARE(Voci(d->lstGrp), QStringList({"+ Stipendio"}));
            QCOMPARE(righe(), 1);
            // A whole category is stored with no sub-category at all, not with a 0.
            QVERIFY(a->Valore("SELECT SottogruppoID FROM T_RaggruppamentiRighe").isNull());
            // Removing it brings Auto back, without its sign, and its
            // sub-category can then be added alone.
            QVERIFY(!d->cmdElimina->isEnabled());
            d->lstVoci->setCurrentRow(0);
            QVERIFY(d->cmdElimina->isEnabled() && d->cmdAggiungiGruppo->isEnabled());
            d->cmdElimina->click();
            QVERIFY(!d->cmdElimina->isEnabled());
            QCOMPARE(Voci(d->lstGrp), QStringList({"+ Stipendio", "Auto"}));
            QCOMPARE(righe(), 0);
            Seleziona(d->lstGrp, "+ Stipendio");
            // Starts from the other entry, so that the key has to move the selection; Auto is now
            // found without a sign to skip.
            QTest::keyClick(d->lstGrp, 'a');
            QCOMPARE(d->lstGrp->currentItem()->text(), QString("Auto"));
            Seleziona(d->lstGrp, "Auto");
            // Both can be chosen again, since the row for the whole category is gone.
            QCOMPARE(Voci(d->lstSub), QStringList({"Benzina", "Bollo"}));
            Seleziona(d->lstSub, "Benzina");
            QVERIFY(d->cmdAggiungiSottogruppo->isEnabled());
            d->cmdAggiungiSottogruppo->click();
            QCOMPARE(Voci(d->lstSub), QStringList({"Bollo"}));
            // The counterpart for a single sub-category: its category field stays empty, otherwise
            // the row would take in all of Auto.
            QVERIFY(a->Valore("SELECT GruppoID FROM T_RaggruppamentiRighe").isNull());
            d->cmdEsci->click();
        });
        f.cmdAggiungi->click();
        QCOMPARE(m.Rimaste(), 0);
        // The editor reads its members again when the dialog closes, and uses its own shorter
        // label for a sub-category.
        QCOMPARE(Voci(f.lstVoci), QStringList({"Sottogr.: Auto \\ Benzina"}));
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // By keys alone: Tab goes down each column, a list then its button,
    // which stays ready as the keyboard leaves the list; Enter in a list is
    // its button.
    void tastiera() {
        Copione c;
        frmTabRaggruppamentiAdd d(mobilita, nullptr);
        // The dialog lives on the stack: deleting itself on close would destroy it twice.
        d.setAttribute(Qt::WA_DeleteOnClose, false);
        d.show();
        // Focus is given to widgets of the active window, and the keys below go to whichever
        // widget has it.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Sending keys to the focused widget, not to a named one, is what puts the Tab order
        // itself to the test.
        const auto tasto = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
        QCOMPARE(QApplication::focusWidget(), d.lstGrp);
        Seleziona(d.lstGrp, "- Auto");
        QCOMPARE(Voci(d.lstSub), QStringList({"Benzina", "Bollo"}));
        tasto(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.cmdAggiungiGruppo);
        QVERIFY(d.cmdAggiungiGruppo->isEnabled());
        tasto(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.lstSub);
        d.lstSub->setCurrentRow(1);
        // Row 1 is Bollo. The focus stays in the list after the addition, so the next Tab reaches
        // the list's own button.
        tasto(Qt::Key_Return);
        QCOMPARE(Voci(d.lstVoci), QStringList({"Sottogruppo: Auto \\ Bollo"}));
        tasto(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.cmdAggiungiSottogruppo);
        QVERIFY(d.cmdAggiungiSottogruppo->isEnabled());
        tasto(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.lstVoci);
        d.lstVoci->setCurrentRow(0);
        tasto(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.cmdElimina);
        // Space presses the focused button and removes the one row there was.
        tasto(Qt::Key_Space);
        QCOMPARE(righe(), 0);
        d.lstGrp->setFocus();
        Seleziona(d.lstGrp, "+ Stipendio");
        // The keypad's Enter, after the main Return key used above: both have to work.
        tasto(Qt::Key_Enter);
        QCOMPARE(
            a->Valore("SELECT count(*) FROM T_RaggruppamentiRighe WHERE GruppoID=?", {a->stipendio})
                .toInt(),
            1);
        QCOMPARE(c.Conta("MsgBox"), 0);
        d.close();
    }

    // A sub-category of a whole category is refused; one already there does nothing.
    void sottogruppoDiGruppoIntero() {
        Copione c;
        frmTabRaggruppamentiAdd d(mobilita, nullptr);
        d.setAttribute(Qt::WA_DeleteOnClose, false);
        // The dialog's lists are filled while the grouping is still empty; the rows written later
        // behind its back leave Benzina and Bollo on offer.
        Seleziona(d.lstGrp, "- Auto");
        Seleziona(d.lstSub, "Benzina");
        // Auto becomes whole meanwhile: its sub-category is refused.
        riga("GruppoID", a->autom);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        // The slots are called directly, so the checks they make against the table are reached
        // whatever the state of the buttons.
        d.cmdAggiungiSottogruppo_Click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Nell'elenco voci del raggruppamento esiste già il gruppo completo del "
                         "sottogruppo che si vuole aggiungere!"));
        // The one row is that of the whole category; nothing was added for Benzina.
        QCOMPARE(righe(), 1);
        // Adding the whole category again changes nothing.
        d.cmdAggiungiGruppo_Click();
        QCOMPARE(righe(), 1);
        // A sub-category already there: nothing more.
        a->db().Execute("DELETE FROM T_RaggruppamentiRighe");
        riga("SottogruppoID", a->bollo);
        Seleziona(d.lstSub, "Bollo");
        d.cmdAggiungiSottogruppo_Click();
        QCOMPARE(righe(), 1);
        // The single message is the refusal above. Repeating a member is passed over in silence.
        QCOMPARE(c.Conta("MsgBox"), 1);
    }

    // The condition: a whole category takes every sub-category; a transfer
    // leg never matches; a 0 in a row's unused field matches nothing.
    void appartenenza() {
        riga("GruppoID", a->autom);
        // A row with 0 in both fields, which must not match transactions that have no
        // sub-category.
        a->db().Execute(
            "INSERT INTO T_RaggruppamentiRighe (RaggruppamentoID, GruppoID, SottogruppoID) "
            "VALUES (?, 0, 0)",
            {mobilita});
        const qint32 treno = a->Sottogruppo(a->stipendio, "Premi");
        riga("SottogruppoID", treno);
        // The amounts are powers of two, so the sum tells which transactions matched. 1 and 2
        // match through Auto, with and without a sub-category, and 4 through Premi: 1 + 2 + 4 = 7.
        // The 8 has the category of Premi but not Premi itself, and the 16 is the transfer leg.
        a->Movimento(a->autom, 0, 1, a->benzina);
        a->Movimento(a->autom, 0, 2);
        a->Movimento(a->stipendio, 4, 0, treno);
        a->Movimento(a->stipendio, 8, 0);
        a->db().Execute("INSERT INTO T_Mov (dtA, RisorsaID, Usc, Giroconto) VALUES (?, ?, 16, 3)",
                        {QDate(2005, 3, 1), a->cassa});
        const QString sql =
            "SELECT sum(Ent + Usc) FROM T_Mov WHERE " + CondizioneRaggruppamento(mobilita);
        QCOMPARE(a->Valore(sql).toDouble(), 7.0);
        // The same condition with its values kept apart for binding; it has to select the same
        // transactions.
        const CondizioneLegata legata = CondizioneRaggruppamentoLegata(mobilita);
        QCOMPARE(a->Valore("SELECT sum(Ent + Usc) FROM T_Mov WHERE " + legata.testo, legata.valori)
                     .toDouble(),
                 7.0);
        // The two tests against 0 in this text are what keep a row's unused field from matching.
        QCOMPARE(CondizioneRaggruppamento(12),
                 QString("(GruppoID IN (SELECT GruppoID FROM T_RaggruppamentiRighe WHERE "
                         "RaggruppamentoID = 12 AND GruppoID <> 0) OR SottogruppoID IN (SELECT "
                         "SottogruppoID FROM T_RaggruppamentiRighe WHERE RaggruppamentoID = 12 AND "
                         "SottogruppoID <> 0))"));
    }
};

ZOQ_TEST(tst_frmTabRaggruppamenti)
#include "tst_frmTabRaggruppamenti.moc"
