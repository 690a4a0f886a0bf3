// The payment modes of one account, named through the prompt.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "masterdata/AperturaEditori.h"
#include "masterdata/frmTabModalita.h"
#include "register/Aperture.h"
#include "register/frmLST.h"
#include "tests/masterdata/MeseMostrato.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"

namespace {

// One showing of the prompt: what it started with is added to visti, then
// the text is typed and the prompt ended ("conferma", "esc", "chiusura").
zoqtest::Modali::Azione prompt(QStringList* visti, const QString& testo,
                               const QString& come = "conferma") {
    // The lambda runs later, when the prompt opens, so testo and come are captured as copies and
    // may be temporaries. visti is captured as a pointer: the list itself must outlive the
    // showing.
    return [=](QWidget* w) {
        auto* casella = w->findChild<QLineEdit*>("txt_sCod");
        *visti << casella->text();
        // Whatever it starts with is selected, for typing over.
        QCOMPARE(casella->selectedText(), casella->text());
        casella->setText(testo);
        // One ending applies per showing. With a word in come other than these three, the text is
        // typed and the prompt is left open.
        if (come == "conferma") w->findChild<QPushButton*>("cmdConferma")->click();
        if (come == "esc") QTest::keyClick(casella, Qt::Key_Escape);
        if (come == "chiusura") zoqtest::ChiudiDallUtente(w);
    };
}

}  // namespace

// Drives the modes editor on a fresh archive per test. The window is one shared instance, so
// Prepara has to point it at an account before it is used. The prompt and the message boxes block
// the click that opens them: their handlers (Modali) and answers (Copione) are therefore queued
// first, and what is left in the queues is counted afterwards.
class tst_frmTabModalita : public QObject {
    Q_OBJECT

    std::unique_ptr<zoqtest::ArchivioAperto> archivio;
    // Ids in the current archive; init sets them again before each test.
    int contoA = 0, contoB = 0;

    // The reference holds until cleanup drops the archive.
    jet::Database& db() { return archivio->db(); }
    QVariant valore(const QString& sql, const QVariantList& v = {}) {
        return archivio->Valore(sql, v);
    }
    // Adds an account of type 10 in currency 1. The id is read back as the highest in the table,
    // which takes the row just inserted to have it.
    int conto(const QString& nome) {
        db().Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES (?, 10, 1)", {nome});
        return valore("SELECT max(RisorsaID) FROM T_Risorse").toInt();
    }
    // Writes the mode straight to the table, past the editor: an editor already showing the
    // account needs Prepara again to list it.
    int modalita(int risorsa, const QString& nome) {
        db().Execute("INSERT INTO T_Modalita (Desc, RisorsaID) VALUES (?, ?)", {nome, risorsa});
        return valore("SELECT max(ModalitaID) FROM T_Modalita").toInt();
    }
    // Reads the stored names, not the window's list, sorted by name: expected lists are written in
    // alphabetical order, whatever the order of insertion.
    QStringList modi(int risorsa) {
        QStringList r;
        auto rs = db().OpenRecordset("SELECT Desc FROM T_Modalita WHERE RisorsaID=? ORDER BY Desc",
                                     jet::dbOpenSnapshot, {risorsa});
        for (; !rs->Eof(); rs->MoveNext()) r << rs->Fields(0).Value().toString();
        return r;
    }
    static QStringList voci(QListWidget* l) {
        QStringList r;
        for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
        return r;
    }
    // Both calls work on the same instance, so a reference from an earlier apri stays good and
    // follows the window to the new account. Id 0 names no mode to select.
    frmTabModalita& apri(int id, int risorsa) {
        frmTabModalita& f = frmTabModalita::Istanza();
        f.Prepara(id, risorsa);
        f.show();
        return f;
    }

private slots:
    void init() {
        // The archive comes first, since conto inserts through it.
        archivio = std::make_unique<zoqtest::ArchivioAperto>();
        contoA = conto("Banca A");
        contoB = conto("Banca B");
    }
    void cleanup() {
        // The shared window outlives the test while the archive does not, so it is closed before
        // the archive goes.
        frmTabModalita::Istanza().close();
        archivio.reset();
    }

    // One name per account in any letter case; another account may have it.
    // A refused name comes back in the prompt as typed, for a new mode and
    // for a rename alike.
    void duplicati() {
        zoqtest::Copione c;
        zoqtest::Modali m;
        QStringList visti;
        frmTabModalita& f = apri(0, contoA);
        QCOMPARE(f.lblRisorsa->text(), QString("Risorsa Banca A"));
        m.Quando("frmTabAsk", prompt(&visti, "Bancomat"));
        f.cmdCrea->click();
        // f now shows Banca B as well: apri hands out the same window.
        apri(0, contoB);
        m.Quando("frmTabAsk", prompt(&visti, "Bancomat"));
        f.cmdCrea->click();
        QCOMPARE(modi(contoB), QStringList{"Bancomat"});

        apri(0, contoA);
        // One click on cmdCrea goes through three prompts. Bancomat and BANCOMAT are refused, each
        // with a message box that takes one OK, and Escape on the third ends the loop.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        m.Quando("frmTabAsk", prompt(&visti, "Bancomat"));
        m.Quando("frmTabAsk", prompt(&visti, "BANCOMAT"));
        m.Quando("frmTabAsk", prompt(&visti, "", "esc"));
        f.cmdCrea->click();
        // The first three blanks are the first prompt of each of the three clicks; the last two
        // entries are the refused names, handed back by the second and third showing of the last
        // click.
        QCOMPARE(visti, (QStringList{"", "", "", "Bancomat", "BANCOMAT"}));
        const auto box = c.Ultima("MsgBox").Argomenti;
        QCOMPARE(box["testo"].toString(), QString("Modalità già esistente!"));
        QCOMPARE(box["titolo"].toString(), QString("Vobra Fintello 5"));
        QCOMPARE(box["icona"].toInt(), int(win::Icona::Nessuna));
        QCOMPARE(box["pulsanti"].toInt(), int(win::Pulsanti::OK));
        QCOMPARE(modi(contoA), QStringList{"Bancomat"});

        // A rename onto another mode's name.
        const int assegno = modalita(contoA, "Assegno");
        // Assegno was inserted behind the window's back; preparing again lists it and selects it,
        // which makes it the mode that cmdVaria renames.
        f.Prepara(assegno, contoA);
        visti.clear();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        m.Quando("frmTabAsk", prompt(&visti, "bancomat"));
        m.Quando("frmTabAsk", prompt(&visti, "", "esc"));
        f.cmdVaria->click();
        // A rename starts from the present name, then from the refused one.
        QCOMPARE(visti, (QStringList{"Assegno", "bancomat"}));
        QCOMPARE(modi(contoA), (QStringList{"Assegno", "Bancomat"}));
        QCOMPARE(m.Rimaste(), 0);
        QCOMPARE(c.RisposteRimaste(), 0);
        // Nothing is left pending: the next store goes in.
        m.Quando("frmTabAsk", prompt(&visti, "Bonifico"));
        f.cmdCrea->click();
        QCOMPARE(modi(contoA), (QStringList{"Assegno", "Bancomat", "Bonifico"}));
    }

    void nomeNelPrompt() {
        zoqtest::Copione c;
        zoqtest::Modali m;
        QStringList visti;
        frmTabModalita& f = apri(0, contoA);
        // No modes: Modifica and Elimina do nothing.
        f.cmdVaria->click();
        // Neither a handler nor an answer is queued here, so a prompt or question opened by these
        // clicks would find nothing to end it.
        f.cmdCancella->click();
        // Blank, cancelled: nothing stored.
        m.Quando("frmTabAsk", prompt(&visti, "   "));
        f.cmdCrea->click();
        m.Quando("frmTabAsk", prompt(&visti, "Assegno", "esc"));
        f.cmdCrea->click();
        QVERIFY(modi(contoA).isEmpty());
        // The blanks around the name are dropped before it is stored.
        m.Quando("frmTabAsk", prompt(&visti, "  Assegno  "));
        f.cmdCrea->click();
        QCOMPARE(modi(contoA), QStringList{"Assegno"});
        QCOMPARE(f.lstLst->currentItem()->text(), QString("Assegno"));
        // The close box on a rename keeps the name and ends the loop.
        m.Quando("frmTabAsk", prompt(&visti, "Altro", "chiusura"));
        // The slot is called directly in place of a double click; it renames the current item, the
        // mode just created.
        f.lstLst_DblClick();
        QCOMPARE(visti.last(), QString("Assegno"));
        QCOMPARE(modi(contoA), QStringList{"Assegno"});
        QCOMPARE(m.Rimaste(), 0);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // Leaving refills the account's payment-mode pick list and rewrites the
    // shown month's MODALITA column; the slot gives the mode selected.
    void uscita() {
        zoqtest::Copione c;
        const int bancomat = modalita(contoA, "Bancomat");
        // An expense carrying the mode, dated in the month shown below, so that the MODALITA
        // column has a name to go stale.
        db().Execute(
            "INSERT INTO T_Mov (dtA, RisorsaID, Usc, sal, Giroconto, ModalitaID) "
            "VALUES (?, ?, 10, '*', 0, ?)",
            {QDate(2005, 3, 1), contoA, bancomat});
        zoqtest::MostraMese(3, 2005, contoA);
        frmLST::Istanza().Carica(ListaModalita, contoA);
        QCOMPARE(zoqtest::CellaMese(1, "MODALITA"), QString("Bancomat"));

        RiempiApertureTabelle();
        QVERIFY(aperture::frmTabModalita.Disponibile());
        zoqtest::Modali m;
        QStringList visti;
        int assegno = 0;
        // This body runs inside the call to aperture::frmTabModalita further down. It queues the
        // prompts itself, one before each click, and its captured locals outlive that call.
        m.Quando("frmTabModalita", [&](QWidget* w) {
            auto& f = *static_cast<frmTabModalita*>(w);
            QCOMPARE(f.lstLst->currentItem()->text(), QString("Bancomat"));
            m.Quando("frmTabAsk", prompt(&visti, "Carta"));
            f.cmdVaria->click();
            m.Quando("frmTabAsk", prompt(&visti, "Assegno"));
            f.cmdCrea->click();
            assegno = valore("SELECT ModalitaID FROM T_Modalita WHERE Desc='Assegno'").toInt();
            // The rename is stored but the month still has the old name: the register is rewritten
            // on leaving, not while the editor is open.
            QCOMPARE(zoqtest::CellaMese(1, "MODALITA"), QString("Bancomat"));
            f.cmdEsci->click();
        });
        // The call returns after cmdEsci. Assegno comes back although Bancomat was passed in,
        // because the mode created last is the current one.
        const qint32 scelta = aperture::frmTabModalita(bancomat, contoA);
        QCOMPARE(scelta, assegno);
        QCOMPARE(m.Rimaste(), 0);
        QCOMPARE(zoqtest::CellaMese(1, "MODALITA"), QString("Carta"));
        QCOMPARE(voci(frmLST::Istanza().lst[7]), (QStringList{"Assegno", "Carta"}));
    }

    // The account's default mode, deleted, leaves the default empty; a
    // refused delete leaves both as they were.
    void eliminaPredefinita() {
        zoqtest::Copione c;
        const int usata = modalita(contoA, "Assegno");
        const int libera = modalita(contoA, "Bancomat");
        // The transaction is what makes usata impossible to delete; libera has none.
        db().Execute("INSERT INTO T_Mov (dtA, RisorsaID, Usc, ModalitaID) VALUES (?, ?, 5, ?)",
                     {QDate(2005, 3, 1), contoA, usata});
        const QString predefinita = "SELECT ModalitaPredefID FROM T_Risorse WHERE RisorsaID=?";
        db().Execute("UPDATE T_Risorse SET ModalitaPredefID=? WHERE RisorsaID=?", {usata, contoA});
        frmTabModalita& f = apri(usata, contoA);
        // Yes to the question, then OK to the refusal: the use of the mode is checked after the
        // user has confirmed.
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdCancella->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Impossibile cancellare una voce utilizzata nei movimenti o nello "
                         "scadenzario!"));
        QCOMPARE(modi(contoA), (QStringList{"Assegno", "Bancomat"}));
        QCOMPARE(valore(predefinita, {contoA}).toInt(), usata);

        db().Execute("UPDATE T_Risorse SET ModalitaPredefID=? WHERE RisorsaID=?", {libera, contoA});
        // Banca B's default names a different mode from the one about to be deleted. It must
        // survive, which shows that the default is cleared by mode and not across all accounts.
        db().Execute("UPDATE T_Risorse SET ModalitaPredefID=? WHERE RisorsaID=?", {usata, contoB});
        f.Prepara(libera, contoA);
        c.Rispondi("MsgBox", win::Pulsante::Si);
        f.cmdCancella->click();
        QCOMPARE(c.Chiamate("MsgBox").last().Argomenti["testo"].toString(),
                 QString("Vuoi cancellare la voce Bancomat ?"));
        QCOMPARE(modi(contoA), QStringList{"Assegno"});
        QVERIFY(valore(predefinita, {contoA}).isNull());
        QCOMPARE(valore(predefinita, {contoB}).toInt(), usata);
        QCOMPARE(voci(f.lstLst), QStringList{"Assegno"});
        QCOMPARE(c.RisposteRimaste(), 0);
    }
};

ZOQ_TEST(tst_frmTabModalita)
#include "tst_frmTabModalita.moc"
