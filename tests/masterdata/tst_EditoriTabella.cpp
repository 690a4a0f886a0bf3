// The master-data editor pattern over its three plain members: destinations,
// payees and descriptions, driven through their named controls.
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "masterdata/AperturaEditori.h"
#include "masterdata/frmTabDescrizioni.h"
#include "masterdata/frmTabDestinazioni.h"
#include "masterdata/frmTabSoggetti.h"
#include "platform/grid/F1Book.h"
#include "platform/help/cHtmlHelp.h"
#include "register/Aperture.h"
#include "register/ColonneGriglia.h"
#include "register/GrigliaMese.h"
#include "register/StatoRegistro.h"
#include "register/frmLST.h"
#include "register/frmMain.h"
#include "startup/Liste.h"
#include "tests/masterdata/MeseMostrato.h"
#include "tests/support/ambiente.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/discopieno.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"
#include "tests/support/vfsguasto.h"

namespace {

// One editor of the pattern and what tells it apart.
struct Editor {
    // Also the window's objectName, the name of the test row and the first part of the place given
    // in the disk-full message.
    const char* nome;
    // A function and not a reference, because kEditori exists before main runs and a widget can't
    // be created before the QApplication.
    EditorTabella& (*finestra)();
    const char* tabella;
    const char* chiave;  // its ID field
    // True when the window has the note and in-use controls. It also tells the editors whose rows
    // are linked to transactions by ID from the descriptions, which transactions hold as plain
    // text.
    bool conNote;        // Note and InUso
    const char* etichetta;
    const char* nomeVuoto;
    int lunghezza;
    // The help topic: the window's HelpContextID and the number in its page name, so 27 opens
    // 27.html.
    int argomento;
    TipoLista lista;      // pick-list kind
    const char* colonna;  // register column rewritten on leaving, "" none
};

EditorTabella& destinazioni() { return frmTabDestinazioni::Istanza(); }
EditorTabella& soggetti() { return frmTabSoggetti::Istanza(); }
EditorTabella& descrizioni() { return frmTabDescrizioni::Istanza(); }

// The tests take an entry by its index, and noteLimitate relies on entry 0 being the destinations.
// A new editor added here is run through all the tests that use righeEditori.
const Editor kEditori[] = {
    {"frmTabDestinazioni", destinazioni, "T_Destinazioni", "DestinazioneID", true, "Descrizione",
     "Specificare una descrizione della destinazione!", 30, 27, ListaDestinazioni, "DESTINAZIONE"},
    {"frmTabSoggetti", soggetti, "T_Soggetti", "SoggettoID", true, "Nome",
     "Specificare il nome del soggetto!", 30, 29, ListaSoggetti, "SOGGETTO"},
    {"frmTabDescrizioni", descrizioni, "T_Descrizioni", "DescrizioneID", false, "Descrizione",
     "Specificare una descrizione!", 80, 28, ListaDescrizioni, ""},
};

// The data rows carry just the index into kEditori; caso() turns it back into the entry.
void righeEditori() {
    QTest::addColumn<int>("caso");
    for (int i = 0; i < int(std::size(kEditori)); ++i) QTest::newRow(kEditori[i].nome) << i;
}

template <class T>
T* controllo(QWidget* w, const char* nome) {
    // Looked up by object name, because the note and in-use boxes exist only in some editors. A
    // missing control stops the whole run here with its name, instead of a null pointer being used
    // later.
    T* c = w->findChild<T*>(QString::fromLatin1(nome));
    if (!c) qFatal("controllo mancante: %s", nome);
    return c;
}

// Edit mode and browsing are each tested on several controls, so a window that switched only half
// of them, say Conferma enabled with the list still enabled, satisfies neither.
bool inModifica(EditorTabella& f) { return f.cmdConferma->isEnabled() && !f.lstLst->isEnabled(); }
bool inConsultazione(EditorTabella& f) {
    return !f.cmdConferma->isEnabled() && f.lstLst->isEnabled() && f.cmdCrea->isEnabled();
}

// Modifica and Elimina, which act on the selected row (grey with none):
// "11" both enabled, "00" both grey.
QString comandiVoce(EditorTabella& f) {
    // Each flag becomes 1 or 0, Modifica first: "10" would mean that Modifica alone is enabled. A
    // failed comparison then shows both states.
    return QString("%1%2").arg(int(f.cmdVaria->isEnabled())).arg(int(f.cmdCancella->isEnabled()));
}

// No current row gives an empty string, so callers can compare without testing for null.
QString selezionata(EditorTabella& f) {
    return f.lstLst->currentItem() ? f.lstLst->currentItem()->text() : QString();
}

// The focus checks need this: QApplication::focusWidget() reports a control only while its window
// is the active one.
void mostra(QWidget& f) {
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

}  // namespace

// Runs each test once per editor on a fresh archive. A test calls caso() to set e, writes its
// starting rows with voce(), then opens the window with apri(), and with mostra() when focus or
// keys matter. The editor windows come from Istanza() and are shared between tests, so cleanup
// closes them and apri() prepares them anew.
class tst_EditoriTabella : public QObject {
    Q_OBJECT

    std::unique_ptr<zoqtest::ArchivioAperto> archivio;
    // Null until caso() or the test itself sets it; righe(), voce() and apri() use it unchecked.
    const Editor* e = nullptr;

    jet::Database& db() { return archivio->db(); }
    QVariant valore(const QString& sql, const QVariantList& v = {}) {
        return archivio->Valore(sql, v);
    }
    int righe() { return valore(QString("SELECT count(*) FROM ") + e->tabella).toInt(); }
    // Writes the row by SQL, past the editor's own checks, so a test can also set up names the
    // editor would refuse. The highest ID is the new row's, as IDs grow.
    int voce(const QString& desc) {
        db().Execute(QString("INSERT INTO %1 (Desc) VALUES (?)").arg(e->tabella), {desc});
        return valore(QString("SELECT max(%1) FROM %2").arg(e->chiave, e->tabella)).toInt();
    }
    // An id of 0 selects the first row, a known ID its own row, and an ID no row has selects
    // nothing. The window isn't shown here.
    EditorTabella& apri(qint32 id) {
        EditorTabella& f = e->finestra();
        f.Prepara(id);
        return f;
    }
    void caso() {
        // QFETCH needs a data row, so a test without a _data function must set e itself.
        QFETCH(int, caso);
        e = &kEditori[caso];
    }

private slots:
    void init() { archivio = std::make_unique<zoqtest::ArchivioAperto>(); }
    void cleanup() {
        // The windows close while the archive is still open, because leaving an editor can read
        // from it.
        for (const Editor& x : kEditori) x.finestra().close();
        archivio.reset();
    }

    void aspetto_data() { righeEditori(); }
    void aspetto() {
        caso();
        EditorTabella& f = apri(0);
        QCOMPARE(f.objectName(), QString(e->nome));
        QCOMPARE(f.property("HelpContextID").toInt(), e->argomento);
        QCOMPARE(f.Label8->text(), QString(e->etichetta));
        QCOMPARE(f.txt_sCod->maxLength(), e->lunghezza);
        QCOMPARE(f.cmdConferma->text(), QString("Con&ferma"));
        QCOMPARE(f.cmdCrea->toolTip(), QString("Aggiungere una nuova voce"));
        QVERIFY(f.panModifiche->isAncestorOf(f.txt_sCod));
        // The pointer found becomes a bool, so the test fails both when the control is missing and
        // when an editor without notes has one.
        QCOMPARE(bool(f.findChild<QPlainTextEdit*>("txtNote")), e->conNote);
        QCOMPARE(bool(f.findChild<QCheckBox*>("chkInUso")), e->conNote);
    }

    // Crea nuovo stores the trimmed name (and note, in use), shows it
    // selected and goes back to browsing; the name box takes no more than
    // its length.
    void nuovaVoce_data() { righeEditori(); }
    void nuovaVoce() {
        caso();
        zoqtest::Copione c;
        // Stored before apri(), which loads the list.
        voce("Zeta");
        EditorTabella& f = apri(0);
        mostra(f);
        QCOMPARE(selezionata(f), QString("Zeta"));
        f.cmdCrea->click();
        QVERIFY(inModifica(f));
        QCOMPARE(QApplication::focusWidget(), f.txt_sCod);
        QVERIFY(f.txt_sCod->text().isEmpty());
        if (e->conNote) {
            QVERIFY(controllo<QCheckBox>(&f, "chkInUso")->isChecked());
            QVERIFY(controllo<QPlainTextEdit>(&f, "txtNote")->toPlainText().isEmpty());
            // The blanks are there to be trimmed: "x" is expected in the table.
            controllo<QPlainTextEdit>(&f, "txtNote")->setPlainText(" x ");
        }
        // Typed key by key, so the blanks pass through the name box as a user's would.
        QTest::keyClicks(f.txt_sCod, "  Casa  ");
        f.cmdConferma->click();
        QVERIFY(inConsultazione(f));
        QCOMPARE(selezionata(f), QString("Casa"));
        QCOMPARE(f.txt_sCod->text(), QString("Casa"));
        const QString sql =
            QString("SELECT %1 FROM %2 WHERE Desc='Casa'").arg(e->chiave, e->tabella);
        const int id = valore(sql).toInt();
        // Each list item carries its row's ID under Qt::UserRole, so this proves that the new row
        // is selected and not just one with the same text.
        QCOMPARE(f.lstLst->currentItem()->data(Qt::UserRole).toInt(), id);
        if (e->conNote) {
            QCOMPARE(valore(QString("SELECT Note FROM %1 WHERE Desc='Casa'").arg(e->tabella)),
                     QVariant("x"));
            // Multiplying by 1 leaves the value as it is and makes the result a number, to be
            // compared with -1, which stands for in use.
            QCOMPARE(valore(QString("SELECT InUso * 1 FROM %1 WHERE Desc='Casa'").arg(e->tabella)),
                     QVariant(-1));
        }

        // The longest name fits; one character more cannot be typed.
        f.cmdCrea->click();
        // For the destinations 31 letters are typed and 30 remain, for the descriptions 81 and 80.
        QTest::keyClicks(f.txt_sCod, QString(e->lunghezza + 1, 'w'));
        QCOMPARE(f.txt_sCod->text().size(), e->lunghezza);
        f.cmdConferma->click();
        // The pattern 'w%' picks this row alone, the others being "Zeta" and "Casa".
        QCOMPARE(valore(QString("SELECT length(Desc) FROM %1 WHERE Desc LIKE 'w%'").arg(e->tabella))
                     .toInt(),
                 e->lunghezza);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    void nomeVuoto_data() { righeEditori(); }
    void nomeVuoto() {
        caso();
        zoqtest::Copione c;
        // The answer has to be queued before the click, since the box asks for it while the click
        // is still being handled.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        EditorTabella& f = apri(0);
        mostra(f);
        f.cmdCrea->click();
        // Three blanks trim to nothing, so they count as an empty name.
        f.txt_sCod->setText("   ");
        // click() doesn't move the focus. Putting it on Conferma first shows that the editor
        // itself brings it back to the name box.
        f.cmdConferma->setFocus();
        f.cmdConferma->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), QString(e->nomeVuoto));
        QCOMPARE(c.Ultima("MsgBox").Argomenti["icona"].toInt(), int(win::Icona::Esclamazione));
        QCOMPARE(QApplication::focusWidget(), f.txt_sCod);
        QVERIFY(inModifica(f));
        QCOMPARE(righe(), 0);
    }

    // A name another row has (any letter case), new or renamed: the plain
    // box, edit mode with the typed name; Annulla shows the stored row, a
    // corrected name is stored on the next try.
    void duplicato_data() { righeEditori(); }
    void duplicato() {
        caso();
        zoqtest::Copione c;
        voce("Casa");
        const int mare = voce("Mare");
        EditorTabella& f = apri(mare);
        mostra(f);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdVaria->click();
        // The row being edited is "Mare", so "casa" clashes with another row and not with its own.
        f.txt_sCod->setText("casa");
        f.cmdConferma->click();
        const auto box = c.Ultima("MsgBox").Argomenti;
        QCOMPARE(box["testo"].toString(), QString("Descrizione già presente in un'altra voce!"));
        QCOMPARE(box["titolo"].toString(), QString("Vobra Fintello 5"));
        QCOMPARE(box["icona"].toInt(), int(win::Icona::Nessuna));
        QCOMPARE(box["pulsanti"].toInt(), int(win::Pulsanti::OK));
        QVERIFY(inModifica(f));
        QCOMPARE(f.txt_sCod->text(), QString("casa"));
        QCOMPARE(QApplication::focusWidget(), f.txt_sCod);
        f.cmdAnnulla->click();
        QVERIFY(inConsultazione(f));
        QCOMPARE(f.txt_sCod->text(), QString("Mare"));

        // The second half repeats the clash with a new row, where there is no stored name to
        // compare with.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdCrea->click();
        f.txt_sCod->setText("CASA");
        f.cmdConferma->click();
        QCOMPARE(c.Conta("MsgBox"), 2);
        QVERIFY(inModifica(f));
        QCOMPARE(f.txt_sCod->text(), QString("CASA"));
        QCOMPARE(righe(), 2);
        // The refused rename must not have reached the table.
        QCOMPARE(
            valore(QString("SELECT Desc FROM %1 WHERE %2=?").arg(e->tabella, e->chiave), {mare}),
            QVariant("Mare"));
        // Nothing was left pending: the corrected name goes in.
        f.txt_sCod->setText("Casa nuova");
        f.cmdConferma->click();
        QVERIFY(inConsultazione(f));
        QCOMPARE(righe(), 3);
        QCOMPARE(selezionata(f), QString("Casa nuova"));
        // Still 2, one box for each refusal: the corrected name was stored without a message.
        QCOMPARE(c.Conta("MsgBox"), 2);
    }

    // A full disk refuses the row: told at once, nothing stored, the editor
    // still editing the typed name, which Conferma stores once there is room.
    void discoPieno_data() { righeEditori(); }
    void discoPieno() {
        caso();
        zoqtest::VfsGuasto disco;
        // init() has already opened an archive on the normal disk. It is closed and opened again
        // now that VfsGuasto exists, so that its files go through the failing one.
        archivio.reset();  // opened again on the failing disk
        archivio = std::make_unique<zoqtest::ArchivioAperto>();
        zoqtest::Copione c;
        EditorTabella& f = apri(0);
        mostra(f);
        f.cmdCrea->click();
        f.txt_sCod->setText("Casa");
        // The room ends only now, with the window open and the name typed, so the store is the one
        // step that fails.
        disco.Concedi(0);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdConferma->click();
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 zoqtest::RapportoDiscoPienoDi(DatiArchivio().DbArchivio->Name(),
                                               QString(e->nome) + "!cmdConferma"));
        // A transaction left open by the failed store would block or swallow the next one.
        zoqtest::NessunaScritturaAperta();
        QVERIFY(inModifica(f));
        QCOMPARE(f.txt_sCod->text(), QString("Casa"));
        QCOMPARE(righe(), 0);

        disco.SenzaLimiti();
        // The name isn't typed again: the same click must succeed with what the window kept.
        f.cmdConferma->click();
        QVERIFY(inConsultazione(f));
        QCOMPARE(selezionata(f), QString("Casa"));
        QCOMPARE(righe(), 1);
        QCOMPARE(c.Conta("MsgBox"), 1);
    }

    // Accented letters count as the others: a name that differs from a
    // stored one only in their case is refused, new or renamed. A row the
    // archive already holds beside such a twin keeps its name when edited.
    void duplicatoAccentato_data() { righeEditori(); }
    void duplicatoAccentato() {
        caso();
        zoqtest::Copione c;
        voce("CAFFÈ NERÒ");
        // This row and the next differ only in the case of letters, a pair the editor would
        // refuse; voce() can write both.
        const int gemello = voce("àlfa rossi");
        voce("Àlfa Rossi");
        EditorTabella& f = apri(gemello);
        mostra(f);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdCrea->click();
        f.txt_sCod->setText("Caffè Nerò");
        f.cmdConferma->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Descrizione già presente in un'altra voce!"));
        QVERIFY(inModifica(f));
        QCOMPARE(QApplication::focusWidget(), f.txt_sCod);
        // The refused name is selected in full, so the next key typed replaces it.
        QCOMPARE(f.txt_sCod->selectedText(), QString("Caffè Nerò"));
        f.cmdAnnulla->click();
        QCOMPARE(righe(), 3);

        // Annulla went back to browsing, so the list can be used to move to the twin for the
        // rename.
        SelezionaID(f.lstLst, gemello);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdVaria->click();
        f.txt_sCod->setText("caffè nerò");
        f.cmdConferma->click();
        QCOMPARE(c.Conta("MsgBox"), 2);
        QVERIFY(inModifica(f));
        // This is the row's own stored name. It must be accepted although "Àlfa Rossi" equals it
        // apart from case, or the row could never be edited again.
        f.txt_sCod->setText("àlfa rossi");
        f.cmdConferma->click();
        QVERIFY(inConsultazione(f));
        QCOMPARE(c.Conta("MsgBox"), 2);
        QCOMPARE(righe(), 3);
    }

    void annullaEApertura_data() { righeEditori(); }
    void annullaEApertura() {
        caso();
        zoqtest::Copione c;
        {
            // An empty table: empty fields, Modifica and Elimina grey and
            // doing nothing; a new row stored makes them work, its
            // deletion greys them again.
            EditorTabella& f = apri(0);
            QCOMPARE(f.lstLst->count(), 0);
            QVERIFY(f.txt_sCod->text().isEmpty());
            QCOMPARE(comandiVoce(f), QString("00"));
            // The handler is called directly, because click() does nothing on a disabled button.
            // The handler itself must cope with having no row selected.
            f.cmdVaria_Click();
            QVERIFY(inConsultazione(f));
            f.cmdCancella_Click();
            QCOMPARE(c.Conta("MsgBox"), 0);
            f.cmdCrea->click();
            f.cmdAnnulla->click();
            QCOMPARE(comandiVoce(f), QString("00"));
            f.cmdCrea->click();
            // While a new row is being typed there is still no stored one to act on.
            QCOMPARE(comandiVoce(f), QString("00"));
            f.txt_sCod->setText("Gamma");
            f.cmdConferma->click();
            QVERIFY(inConsultazione(f));
            QCOMPARE(selezionata(f), QString("Gamma"));
            QCOMPARE(comandiVoce(f), QString("11"));
            // The deletion asks first, and Si confirms it.
            c.Rispondi("MsgBox", win::Pulsante::Si);
            f.cmdCancella->click();
            QCOMPARE(righe(), 0);
            QCOMPARE(comandiVoce(f), QString("00"));
        }
        voce("Alfa");
        const int beta = voce("Beta");
        // The same window as in the block above, prepared again after rows were written behind its
        // back.
        EditorTabella& f = apri(beta);
        QCOMPARE(f.txt_sCod->text(), QString("Beta"));
        f.cmdCrea->click();
        f.txt_sCod->setText("Nuova");
        f.cmdAnnulla->click();
        QVERIFY(inConsultazione(f));
        // Annulla returns to the row that was selected before Crea, not to the first in the list.
        QCOMPARE(selezionata(f), QString("Beta"));
        QCOMPARE(f.txt_sCod->text(), QString("Beta"));
        QCOMPARE(righe(), 2);
        QCOMPARE(comandiVoce(f), QString("11"));
        // An ID no row has: nothing selected, empty fields, nothing to act on.
        f.Prepara(beta + 100);
        QCOMPARE(f.lstLst->currentRow(), -1);
        QVERIFY(f.txt_sCod->text().isEmpty());
        QCOMPARE(comandiVoce(f), QString("00"));
        if (e->conNote) QVERIFY(!controllo<QCheckBox>(&f, "chkInUso")->isChecked());
    }

    // A row in use stays with its message; a free row goes, and with the
    // last one the fields empty. A description is never in use.
    void elimina_data() { righeEditori(); }
    void elimina() {
        caso();
        zoqtest::Copione c;
        // The transactions below name account 1, which is this row in the fresh archive.
        db().Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES ('Banca', 10, 1)");
        const int casa = voce("Casa");
        // Destinations and payees are referred to by ID, which makes the row in use. For a
        // description the transaction holds just the text, so nothing points at the row.
        if (e->conNote)
            db().Execute(
                QString("INSERT INTO T_Mov (dtA, RisorsaID, Desc, %1) VALUES (?, 1, 'Casa', ?)")
                    .arg(e->chiave),
                {QDate(2005, 3, 1), casa});
        else
            db().Execute("INSERT INTO T_Mov (dtA, RisorsaID, Desc) VALUES (?, 1, 'Casa')",
                         {QDate(2005, 3, 1)});
        EditorTabella& f = apri(0);
        c.Rispondi("MsgBox", win::Pulsante::Si);
        // Two boxes are expected when the row is in use: the question, answered Si, and then the
        // refusal, closed with OK.
        if (e->conNote) c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdCancella->click();
        // The first call is the question in both cases; Ultima would give the refusal when there
        // is one.
        QCOMPARE(c.Chiamate("MsgBox")[0].Argomenti["testo"].toString(),
                 QString("Vuoi cancellare la voce Casa ?"));
        if (e->conNote) {
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                     QString("Impossibile cancellare una voce utilizzata nei movimenti o nello "
                             "scadenzario!"));
            QCOMPARE(righe(), 1);
            QCOMPARE(selezionata(f), QString("Casa"));
            // Used only by a due date: refused the same way.
            db().Execute("DELETE FROM T_Mov");
            // T_Mov has just been emptied, so this due date is all that keeps the row in use.
            db().Execute(QString("INSERT INTO T_Scadenze (Desc, Tipo, %1) VALUES ('Affitto','M',?)")
                             .arg(e->chiave),
                         {casa});
            c.Rispondi("MsgBox", win::Pulsante::Si);
            c.Rispondi("MsgBox", win::Pulsante::OK);
            f.cmdCancella->click();
            QCOMPARE(righe(), 1);
            db().Execute("DELETE FROM T_Scadenze");
            // Nothing refers to the row any more, so the question is the only box left.
            c.Rispondi("MsgBox", win::Pulsante::Si);
            f.cmdCancella->click();
        }
        QCOMPARE(righe(), 0);
        QCOMPARE(f.lstLst->count(), 0);
        QVERIFY(f.txt_sCod->text().isEmpty());
        // Deleting the description leaves the text in the transaction untouched.
        if (!e->conNote) QCOMPARE(valore("SELECT Desc FROM T_Mov").toString(), QString("Casa"));
        // Every queued answer was used: five for an editor with notes, one for the descriptions.
        // One left over would mean a box that never appeared.
        QCOMPARE(c.RisposteRimaste(), 0);
    }

    // Escape: closes when browsing, cancels when editing. The close box is
    // refused while editing; a close by code always goes. Enter confirms
    // from the name box and starts a line in the note.
    void tastiEChiusura_data() { righeEditori(); }
    void tastiEChiusura() {
        caso();
        zoqtest::Copione c;
        voce("Casa");
        EditorTabella& f = apri(0);
        mostra(f);
        f.cmdVaria->click();
        // The letter changes the text first, so the check below proves that Escape brought the
        // stored name back.
        QTest::keyClick(f.txt_sCod, Qt::Key_A);
        QTest::keyClick(f.txt_sCod, Qt::Key_Escape);
        QVERIFY(inConsultazione(f));
        QCOMPARE(f.txt_sCod->text(), QString("Casa"));
        QVERIFY(f.isVisible());

        f.cmdVaria->click();
        // False means that the window refused to close.
        QVERIFY(!zoqtest::ChiudiDallUtente(&f));
        QVERIFY(f.isVisible());
        QVERIFY(inModifica(f));
        if (e->conNote) {
            auto* note = controllo<QPlainTextEdit>(&f, "txtNote");
            note->setFocus();
            // Conferma stops being the default button while the note has the focus; otherwise
            // Enter would store the row instead of starting a new line.
            QVERIFY(!f.cmdConferma->isDefault());
            QTest::keyClicks(note, "a");
            QTest::keyClick(note, Qt::Key_Return);
            QTest::keyClicks(note, "b");
            QVERIFY(inModifica(f));
            QCOMPARE(note->toPlainText(), QString("a\nb"));
        }
        f.txt_sCod->setFocus();
        QVERIFY(f.cmdConferma->isDefault());
        f.txt_sCod->setText("Casa 2");
        QTest::keyClick(f.txt_sCod, Qt::Key_Return);
        QVERIFY(inConsultazione(f));
        QCOMPARE(valore(QString("SELECT Desc FROM %1").arg(e->tabella)), QVariant("Casa 2"));
        if (e->conNote)
            QCOMPARE(valore(QString("SELECT Note FROM %1").arg(e->tabella)), QVariant("a\nb"));

        // Left with Escape, the window chooses nothing.
        f.IDSelezionato = -1;
        QTest::keyClick(f.lstLst, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.IDSelezionato, 0);

        // A close by code goes ahead while editing.
        mostra(f);
        f.cmdCrea->click();
        // A new row is still being typed, yet close() must not be refused as the close box is.
        f.close();
        QVERIFY(!f.isVisible());
        // The close box while browsing closes, leaving as Esci does.
        f.Prepara(0);
        f.IDSelezionato = -1;
        QVERIFY(zoqtest::ChiudiDallUtente(&f));
        // Leaving this way chooses the selected row, whereas Escape gave 0.
        QCOMPARE(f.IDSelezionato, LeggiID(f.lstLst));
    }

    // Enter on the button that has the focus presses that button, not the
    // default one: Modifica by Tab and Enter, a new name, Tab to Annulla and
    // Enter write nothing; Enter in the name box confirms.
    void invioSulPulsante_data() { righeEditori(); }
    void invioSulPulsante() {
        caso();
        zoqtest::Copione c;
        voce("Casa");
        EditorTabella& f = apri(0);
        mostra(f);
        const auto fuoco = [] { return QApplication::focusWidget(); };
        const auto tabFinoA = [&](QWidget* w) {
            // Stops after 20 presses, so a button that Tab can't reach fails the test instead of
            // looping forever. The focus is read again for each press.
            for (int i = 0; i < 20 && fuoco() != w; ++i) QTest::keyClick(fuoco(), Qt::Key_Tab);
            return fuoco() == w;
        };
        QVERIFY(tabFinoA(f.cmdVaria));
        QTest::keyClick(fuoco(), Qt::Key_Return);
        QVERIFY(inModifica(f));
        QCOMPARE(fuoco(), static_cast<QWidget*>(f.txt_sCod));
        // Selects the old name, so "Mare" replaces it instead of being added to it.
        QTest::keyClick(fuoco(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(fuoco(), "Mare");
        QVERIFY(tabFinoA(f.cmdAnnulla));
        // Conferma may be the default button here, but the key must go to Annulla, which has the
        // focus.
        QTest::keyClick(fuoco(), Qt::Key_Return);
        QVERIFY(inConsultazione(f));
        QCOMPARE(valore(QString("SELECT Desc FROM %1").arg(e->tabella)), QVariant("Casa"));
        QCOMPARE(f.txt_sCod->text(), QString("Casa"));

        QVERIFY(tabFinoA(f.cmdVaria));
        // The Enter of the numeric keypad is a different key code from Return and has to work as
        // well.
        QTest::keyClick(fuoco(), Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(fuoco(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(fuoco(), "Mare");
        QTest::keyClick(fuoco(), Qt::Key_Return);
        QVERIFY(inConsultazione(f));
        QCOMPARE(valore(QString("SELECT Desc FROM %1").arg(e->tabella)), QVariant("Mare"));
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    void guida_data() { righeEditori(); }
    void guida() {
        caso();
        // The help is read from the program's folder, so the real pages are needed for this test.
        GuidaHtml().HelpFilePath = zoqtest::CartellaProgramma() + "help/index.html";
        const auto pagina = [] {
            return QFileInfo(GuidaHtml().Browser()->source().toLocalFile()).fileName();
        };
        const QString attesa = QString::number(e->argomento) + ".html";
        // Comparing names alone would not show that the page is really there.
        QVERIFY(QFileInfo::exists(zoqtest::CartellaProgramma() + "help/" + attesa));
        EditorTabella& f = apri(0);
        mostra(f);
        f.cmdAiuto->click();
        QCOMPARE(pagina(), attesa);
        // Back to the contents page, so the second check can pass only if F1 opened the topic
        // again.
        GuidaHtml().DisplayTOC();
        f.lstLst->setFocus();
        QTest::keyPress(f.lstLst, Qt::Key_F1);
        QTest::keyRelease(f.lstLst, Qt::Key_F1);
        QCOMPARE(pagina(), attesa);
        GuidaHtml().Finestra()->close();
    }

    // The note box takes no more than 32000 characters typed or pasted.
    void noteLimitate() {
        // No data rows here: one editor with a note box is enough, and the query below names its
        // table.
        e = &kEditori[0];
        zoqtest::Copione c;
        EditorTabella& f = apri(0);
        mostra(f);
        f.cmdCrea->click();
        auto* note = controllo<QPlainTextEdit>(&f, "txtNote");
        note->setFocus();
        note->insertPlainText(QString(31990, 'n'));
        // 31990 and 20 make 32010, so only 10 of the 20 letters fit. The text must end in those
        // 10, cut at the limit and not refused as a whole.
        note->insertPlainText(QString(20, 'p'));
        QCOMPARE(note->toPlainText().size(), 32000);
        QVERIFY(note->toPlainText().endsWith(QString(10, 'p')));
        // Typed keys take another way into the box than inserted text, and the limit must hold for
        // both.
        QTest::keyClicks(note, "zz");
        QCOMPARE(note->toPlainText().size(), 32000);
        f.txt_sCod->setText("Lunga");
        f.cmdConferma->click();
        // The full length also has to survive the store.
        QCOMPARE(valore("SELECT length(Note) FROM T_Destinazioni").toInt(), 32000);
    }

    // Leaving refills the pick list of the editor's kind and rewrites its
    // register column; the descriptions leave the grid alone. The slot
    // returns the row selected.
    void uscitaAggiornaIlRegistro_data() { righeEditori(); }
    void uscitaAggiornaIlRegistro() {
        caso();
        zoqtest::Copione c;
        db().Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES ('Banca', 10, 1)");
        const int casa = voce("Casa");
        const int lago = voce("Lago");
        QString campi = "dtA, RisorsaID, Desc, sal, Giroconto";
        QVariantList valori{QDate(2005, 3, 1), 1, "Casa", "*", 0};
        if (e->conNote) {
            campi += QString(", ") + e->chiave;
            valori << casa;
        }
        // Five values, and a sixth placeholder for the row's ID when the editor's table is
        // referred to by ID.
        db().Execute(QString("INSERT INTO T_Mov (%1) VALUES (?,?,?,?,?%2)")
                         .arg(campi, e->conNote ? ",?" : ""),
                     valori);
        zoqtest::MostraMese(3, 2005, 1);
        frmLST::Istanza().Carica(e->lista, 0);
        F1Book* g = frmMain::Istanza().grd;
        // The descriptions rewrite no column, so the test watches DESCRIZIONE to show that it
        // stays as it was.
        const short colonna = NumColonna(*e->colonna ? e->colonna : "DESCRIZIONE");
        QCOMPARE(g->TestoCella(1, colonna), QString("Casa"));
        QListWidget* lista = frmLST::Istanza().lst[e->lista];
        QCOMPARE(lista->count(), 2);

        // Fills the slots through which the editors are opened; it must run before one of them is
        // used.
        RiempiApertureTabelle();
        Apertura<qint32(qint32)>& slot = e->lista == ListaDestinazioni
                                             ? aperture::frmTabDestinazioni
                                         : e->lista == ListaSoggetti ? aperture::frmTabSoggetti
                                                                     : aperture::frmTabDescrizioni;
        QVERIFY(slot.Disponibile());
        zoqtest::Modali m;
        // Queued before the slot is called, because slot(casa) returns only after the window has
        // been left. The action runs from inside that call.
        m.Quando(e->nome, [&](QWidget* w) {
            auto& f = *static_cast<EditorTabella*>(w);
            QCOMPARE(selezionata(f), QString("Casa"));
            f.cmdVaria->click();
            f.txt_sCod->setText("Casa al mare");
            // Takes the row out of use, so that it should disappear from the pick list while its
            // new name still shows in the register.
            if (e->conNote) controllo<QCheckBox>(w, "chkInUso")->setChecked(false);
            f.cmdConferma->click();
            // Nothing reaches the register before leaving.
            QCOMPARE(frmMain::Istanza().grd->TestoCella(1, colonna), QString("Casa"));
            f.cmdEsci->click();
        });
        // The slot must return the row that was selected on leaving, here the one it was opened
        // with.
        const qint32 scelta = slot(casa);
        QCOMPARE(scelta, casa);
        QCOMPARE(m.Rimaste(), 0);
        QCOMPARE(e->finestra().IDSelezionato, casa);

        // With notes the column follows the renamed row through its ID. For the descriptions the
        // cell shows the transaction's own text, still "Casa".
        QCOMPARE(g->TestoCella(1, colonna), QString(e->conNote ? "Casa al mare" : "Casa"));
        QStringList offerte;
        for (int i = 0; i < lista->count(); ++i) offerte << lista->item(i)->text();
        // A row out of use isn't offered, so "Lago" remains alone. The descriptions have no in-use
        // flag to clear, and the renamed row stays in their list.
        const QStringList attese =
            e->conNote ? QStringList{"Lago"} : QStringList{"Casa al mare", "Lago"};
        QCOMPARE(offerte, attese);
        Q_UNUSED(lago);
    }
};

ZOQ_TEST(tst_EditoriTabella)
#include "tst_EditoriTabella.moc"
