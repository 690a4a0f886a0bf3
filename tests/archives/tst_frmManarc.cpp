// The archive manager: the list of a folder and its information panel, the
// path handed back, new archives, duplicates (whole while another program
// commits), renames, deletions, and the refusal of every file command on an
// archive another user holds exclusively.
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "archives/ArchivioLibero.h"
#include "archives/ManArcConfig.h"
#include "archives/frmManarc.h"
#include "platform/jet/jet.h"
#include "platform/win/Cartelle.h"
#include "startup/FileCartelle.h"
#include "startup/modIni.h"
#include "tests/archives/Prove.h"
#include "tests/support/altroutente.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/discopieno.h"
#include "tests/support/finestre.h"
#include "tests/support/interrotto.h"
#include "tests/support/registro.h"
#include "tests/support/scritturaaltrui.h"
#include "tests/support/tastiera.h"
#include "tests/support/tastotenuto.h"

using namespace zoqtest;

namespace {

// The one refusal that all five commands of archivioInUsoDaUnAltro must give, word for word.
const QString kInUso =
    "Impossibile aprire un archivio già in uso da parte di un altro programma o utente!";

// Sets the folder before asking for the instance, so that a newly built manager lists it. show()
// does not block, which lets the slot go on and drive the window; the reference stays good until
// Scarica().
frmManarc& Manager(const QString& cartella) {
    ManArcConfig().DirCorrente = cartella;
    frmManarc& f = frmManarc::Istanza();
    f.show();
    return f;
}

// Keeps the order on screen, so comparing with a list also checks the sorting.
QStringList Elenco(const frmManarc& f) {
    QStringList r;
    for (int i = 0; i < f.lstFile->count(); ++i) r << f.lstFile->item(i)->text();
    return r;
}

QString Selezione(const frmManarc& f) {
    return f.lstFile->currentItem() ? f.lstFile->currentItem()->text() : QString();
}

// Sends the press straight to the widget, with no need for focus or an active window. Slots that
// test where a key goes use QTest::keyClick on the focused widget instead.
void Tasto(QWidget* w, Qt::Key k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// The mask drops the file type and keeps the permission bits. The structure starts zeroed, so a
// missing file gives 0 and fails any comparison with a real mode.
int Modo(const QString& p) {
    struct stat st {};
    ::stat(QFile::encodeName(p).constData(), &st);
    return int(st.st_mode & 07777);
}

// Sets the size without writing any data. The result is not a database, so it serves where the
// name and the size are what count.
void FileDiBytes(const QString& p, qint64 n) {
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.resize(n);
}

}  // namespace

// The manager is a single instance that hides when it closes and hands its choice back through
// FileName(). Copione supplies the answers to prompts and message boxes, Finestre acts on the
// program's own windows; both are loaded before the click, since a command runs to its end inside
// click(). The counts of calls then show that nothing more was asked.
class tst_frmManarc : public QObject {
    Q_OBJECT
private slots:
    // The backup folder is new for each slot, so whatever is found in it afterwards was put there
    // by that slot.
    void init() {
        ManArcDiProva(CartellaProva());
        ManArcConfig().db_master = "master.db";
        ManArcConfig().db_DirCopie = NuovaCartella();
    }
    void cleanup() {
        frmManarc::Scarica();
        // nuovoArchivio moves the program folder elsewhere; putting it back here covers a slot
        // that stops half way.
        win::ImpostaCartellaProgramma(CartellaProgramma());
    }

    // What a killed writer left in the folder is removed when the manager
    // lists it (a change of code that did not complete, told); a private
    // file that another instance still writes is not.
    void fileAbbandonati() {
        Copione c;
        Finestre w;
        const QString cartella = NuovaCartella();
        QVERIFY(QFile::copy(CopiaMaster(), cartella + "Casa.zoq"));
        // The name carries both the archive's name and the mark of a code change, and this is the
        // leftover the user is told about. The other one, a copy, goes without a word: one message
        // is counted at the end.
        const QString codice = cartella + ".Casa.zoq.codice.zoqtmp00112233445566ff";
        const QString copia = cartella + ".zoq-copia-zoqtmpAbc123";
        for (const QString& p : {codice, copia}) FileDiBytes(p, 4096);
        ScrittorePrivatoVivo vivo(cartella + ".Casa.zoz.zoqtmpViv123");
        // The other writer must already hold its file when the folder is listed, or the file would
        // count as abandoned.
        QVERIFY(vivo.Pronto());
        // The message comes up while Manager() is still listing the folder, so its answer has to
        // be ready before that call.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        frmManarc& f = Manager(cartella);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Il codice d'accesso dell'archivio " + cartella +
                     "Casa.zoq non è stato cambiato: il programma è stato interrotto mentre lo "
                     "cambiava. L'archivio è rimasto com'era, con il codice d'accesso che aveva "
                     "prima.");
        QCOMPARE(Elenco(f), QStringList{"Casa.zoq"});
        // The folder itself is read here, hidden files included: the live writer's file is still
        // there although the manager's list does not show it.
        QCOMPARE(FileDi(cartella), (QStringList{".Casa.zoz.zoqtmpViv123", "Casa.zoq"}));
        QCOMPARE(c.Conta("MsgBox"), 1);
    }

    void cartellaVuota() {
        Copione c;
        Finestre w;
        const QString cartella = NuovaCartella();
        frmManarc& f = Manager(cartella);
        QCOMPARE(f.windowTitle(), QString("Gestione archivi"));
        QCOMPARE(f.panDir->text(), " " + cartella);
        QCOMPARE(f.lstFile->count(), 0);
        QCOMPARE(f.panFileInfo->text(), QString());
        // These six act on a selected archive, so with an empty list they are disabled; the six in
        // the next loop need no selection.
        for (QPushButton* b : {f.cmdAprire, f.cmdDuplica, f.cmdEliminare, f.cmdRinominare,
                               f.cmdCorreggere, f.cmdEseguiCopie})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        for (QPushButton* b :
             {f.cmdCreare, f.cmdRecupero, f.cmdImpostazioni, f.cmdDirectory, f.cmdAiuto, f.cmdEsci})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        // Enter, Delete and a double click do nothing; nothing is asked.
        Tasto(f.lstFile, Qt::Key_Return);
        Tasto(f.lstFile, Qt::Key_Delete);
        // The handler is called directly, because click() on a disabled button does nothing and
        // would prove nothing about the handler.
        f.cmdAprire_Click();
        QCOMPARE(f.FileName(), QString());
        QVERIFY(f.isVisible());
        QCOMPARE(c.Chiamate().size(), 0);

        // The commands that need no selection work.
        c.Rispondi("ApriFile", "");
        // The empty path queued above answers the file dialog as a cancel would.
        f.cmdRecupero->click();
        w.Quando("frmManArcCfg",
                 [](QWidget* d) { d->findChild<QAbstractButton*>("cmdAnnulla")->click(); });
        f.cmdImpostazioni->click();
        const QString altra = NuovaCartella();
        QFile::copy(CartellaProgramma() + "master.db", altra + "Altro.zoq");
        w.Quando("frmManArcSceltaDir", [altra](QWidget* d) {
            // The picker's answer is the text of this label, so setting it replaces walking
            // through the folders. The path is captured by value because the handler runs later,
            // inside the click.
            d->findChild<QLabel*>("lblDir")->setText(altra);
            d->findChild<QAbstractButton*>("cmdConferma")->click();
        });
        f.cmdDirectory->click();
        QCOMPARE(w.Rimaste(), 0);
        // Choosing a folder here changes the current one and fills the list again; it does not
        // touch the default archive folder.
        QCOMPARE(ManArcConfig().DirCorrente, altra);
        QCOMPARE(Elenco(f), QStringList{"Altro.zoq"});
        QCOMPARE(ManArcConfig().db_DirArcDefault, CartellaProva());  // the setting stays
        f.cmdEsci->click();
        QVERIFY(!f.isVisible());
        QCOMPARE(f.FileName(), QString());
    }

    void elencoSelezioneEPercorso() {
        Copione c;
        const QString cartella = NuovaCartella();
        // Seven digits, so that the panel has to show both thousands separators.
        FileDiBytes(cartella + "Casa.zoq", 1234567);
        FileDiBytes(cartella + "Banca.ZOQ", 10);
        FileDiBytes(cartella + "nota.txt", 10);
        // Three entries end in .zoq and still must not be listed: a hidden file, a file with
        // nothing before the extension, and a folder.
        FileDiBytes(cartella + ".nascosto.zoq", 10);
        FileDiBytes(cartella + ".zoq", 10);
        QDir().mkpath(cartella + "cartella.zoq");
        // Another folder and another case: the last archive is looked up by its name alone,
        // ignoring case. The match is the second entry, so a plain fall back to the first would be
        // noticed.
        ManArcConfig().db_LastArc = "/altrove/CASA.zoq";
        ManArcConfig().HelpID = 56;
        ManArcConfig().Icon = "img/archivio.png";
        frmManarc& f = Manager(cartella);
        QCOMPARE(Elenco(f), (QStringList{"Banca.ZOQ", "Casa.zoq"}));
        QCOMPARE(Selezione(f), QString("Casa.zoq"));
        QCOMPARE(f.panFileInfo->text(), QString(" Casa.zoq (1.234.567 bytes)"));
        QCOMPARE(f.property("HelpContextID").toInt(), 56);
        QCOMPARE(f.imgList.size(), 2);  // the picture named by Icon, then ours
        // The panel follows the current row, with no click or key needed.
        f.lstFile->setCurrentRow(0);
        QCOMPARE(f.panFileInfo->text(), QString(" Banca.ZOQ (10 bytes)"));

        // The title bar's close hands back nothing, like "Esci".
        f.close();
        QVERIFY(!f.isVisible());
        QCOMPARE(f.FileName(), QString());
        // Closing hides the window without unloading it, so the caller can still read FileName()
        // afterwards.
        QVERIFY(frmManarc::Caricata());

        // Enter opens the selection; the placement is kept on unloading.
        f.show();
        f.lstFile->setCurrentRow(1);
        Tasto(f.lstFile, Qt::Key_Return);
        QCOMPARE(f.FileName(), cartella + "Casa.zoq");
        QVERIFY(!f.isVisible());
        // The placement is written during unloading, so the settings are read after this call. The
        // default of 0 shows that the 1 was really stored.
        frmManarc::Scarica();
        IniSezione("frmManarc");
        QCOMPARE(IniLeggiLong("Win_RePos", 0), 1);

        // No entry of that name, a missing picture: the first, our picture.
        ManArcConfig().db_LastArc = cartella + "Nessuno.zoq";
        ManArcConfig().Icon = "nessuna.png";
        // The earlier instance was unloaded, so this is a new one that reads the two settings just
        // changed.
        frmManarc& g = Manager(cartella);
        QCOMPARE(Selezione(g), QString("Banca.ZOQ"));
        QCOMPARE(g.imgList.size(), 1);
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void menuDelleVoci() {
        Copione c;
        const QString cartella = NuovaCartella();
        FileDiBytes(cartella + "A.zoq", 10);
        FileDiBytes(cartella + "B.zoq", 10);
        frmManarc& f = Manager(cartella);
        // The default action matches what Enter does in the list: it opens the archive.
        QCOMPARE(f.mnuFile->defaultAction(), f.mnuApri);
        QStringList voci;
        for (QAction* a : f.mnuFile->actions()) voci << (a->isSeparator() ? "-" : a->text());
        QCOMPARE(voci, (QStringList{"Apri", "Duplica", "Elimina", "Rinomina", "Ottimizza e ripara",
                                    "-", "Esegui copia di sicurezza"}));
        // The list may put off its layout; doing it now makes the rectangle asked for next a valid
        // one.
        f.lstFile->doItemsLayout();
        const QRect b = f.lstFile->visualItemRect(f.lstFile->item(1));
        // The signal carries a point in the viewport's coordinates, the same that visualItemRect()
        // gives, so no conversion is needed.
        emit f.lstFile->customContextMenuRequested(b.center());
        QVERIFY(f.mnuFile->isVisible());
        // The entry under the pointer becomes the selection before the menu opens. Without that
        // the menu's commands would act on A.zoq, not on the entry the user pointed at.
        QCOMPARE(Selezione(f), QString("B.zoq"));
        // Hidden first, or the check below would find this same menu still open.
        f.mnuFile->hide();
        // Beside the entries nothing opens.
        emit f.lstFile->customContextMenuRequested(
            QPoint(f.lstFile->viewport()->width() - 2, f.lstFile->viewport()->height() - 2));
        QVERIFY(!f.mnuFile->isVisible());
        // The menu command takes the same path as the button: the full name is handed back through
        // FileName().
        f.mnuApri->trigger();
        QCOMPARE(f.FileName(), cartella + "B.zoq");
    }

    void nuovoArchivio() {
        Copione c;
        // The master archive read-only in the program folder: the new archive is writable.
        const QString programma = NuovaCartella();
        QFile::copy(CartellaProgramma() + "master.db", programma + "master.db");
        // QFile::copy gives the copy the permissions of its source, so a plain copy of this master
        // would leave an archive that cannot be written.
        QFile::setPermissions(programma + "master.db", QFileDevice::ReadOwner);
        win::ImpostaCartellaProgramma(programma);
        const QString cartella = NuovaCartella();
        FileDiBytes(cartella + "Casa.zoq", 10);
        frmManarc& f = Manager(cartella);
        // The name is given without an extension; the archive is created as Prova.zoq.
        c.Rispondi("ChiediTesto", "Prova");
        f.cmdCreare->click();
        QCOMPARE(c.Ultima("ChiediTesto").Argomenti["domanda"].toString(),
                 QString("Nome del nuovo archivio"));
        QCOMPARE(Elenco(f), (QStringList{"Casa.zoq", "Prova.zoq"}));
        QCOMPARE(Selezione(f), QString("Prova.zoq"));
        // Read and write for the owner alone, though the master has read only (0400).
        QCOMPARE(Modo(cartella + "Prova.zoq"), 0600);
        QCOMPARE(Contenuto(cartella + "Prova.zoq"), Contenuto(programma + "master.db"));
        // Creating an archive selects it but does not open it: nothing is handed back and the
        // window stays.
        QCOMPARE(f.FileName(), QString());
        QVERIFY(f.isVisible());
        QCOMPARE(FileDi(cartella), (QStringList{"Casa.zoq", "Prova.zoq"}));

        // No master archive: the error report, nothing created.
        for (const QString& master : {QString(), QString("nessuno.db")}) {
            // Two ways to have no master: no name in the settings, and a name with no such file in
            // the program folder.
            ManArcConfig().db_master = master;
            c.Rispondi("ChiediTesto", "Altro");
            c.Rispondi("MsgBox", win::Pulsante::OK);
            f.cmdCreare->click();
            const Chiamata m = c.Ultima("MsgBox");
            // The two cases may differ in the error they report, so only the end of the text,
            // which names the procedure, is compared.
            QVERIFY(m.Argomenti["testo"].toString().endsWith("Procedura: frmManarc!CreaNuovo"));
            QCOMPARE(m.Argomenti["icona"].toInt(), int(win::Icona::Critica));
            // The complete list of the folder also shows that no temporary file was left behind.
            QCOMPARE(FileDi(cartella), (QStringList{"Casa.zoq", "Prova.zoq"}));
        }
    }

    // Enter on a focused command presses it, as Space does: "Nuovo" asks
    // for the name; Enter in the list still opens the selected archive.
    void invioSuiPulsanti() {
        Copione c;
        const QString cartella = NuovaCartella();
        FileDiBytes(cartella + "Casa.zoq", 10);
        frmManarc& f = Manager(cartella);
        // Without an active window there is no focused widget, and the key presses below would
        // have nowhere to go.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.lstFile));
        // The limit of 20 ends the loop if Tab cannot reach the button; the comparison after it
        // then reports the failure.
        for (int i = 0; i < 20 && QApplication::focusWidget() != f.cmdCreare; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.cmdCreare));
        c.Rispondi("ChiediTesto", "");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(c.Conta("ChiediTesto"), 1);
        // The same Enter must not also open the selected archive, which would have hidden the
        // window.
        QVERIFY(f.isVisible());
        f.lstFile->setFocus();
        QTest::keyClick(f.lstFile, Qt::Key_Return);
        QCOMPARE(f.FileName(), cartella + "Casa.zoq");
    }

    // A held key acts once. Enter held on "Elimina" asks once: its repeats
    // do not answer the question's focused Sì. Delete held in the list asks
    // once, also when the question is answered at once: the repeats that
    // reach the list again delete nothing.
    void tastoTenutoSuElimina_data() {
        // The first column tells whether the key goes to the button or to the list; the second is
        // the key that is held.
        QTest::addColumn<bool>("pulsante");
        QTest::addColumn<int>("tasto");
        QTest::newRow("Invio su Elimina") << true << int(Qt::Key_Return);
        QTest::newRow("Canc nell'elenco") << false << int(Qt::Key_Delete);
    }
    void tastoTenutoSuElimina() {
        QFETCH(bool, pulsante);
        QFETCH(int, tasto);
        Copione c;
        const QString cartella = NuovaCartella();
        // Three archives with the middle one selected: if a repeat got through, a neighbour would
        // be the next to go, and the final list would show it.
        const QStringList archivi{"Alfa.zoq", "Beta.zoq", "Gamma.zoq"};
        for (const QString& n : archivi) FileDiBytes(cartella + n, 10);
        frmManarc& f = Manager(cartella);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.lstFile->setCurrentRow(1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.lstFile));
        // In the list case the condition is false at once, so the focus stays where it was.
        for (int i = 0; pulsante && i < 20 && QApplication::focusWidget() != f.cmdEliminare; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 pulsante ? static_cast<QWidget*>(f.cmdEliminare) : f.lstFile);

        QString fuoco;
        // The button case needs the real message box, because the repeats have to land on its
        // focused button. The list case answers No at once, so the remaining repeats come back to
        // the list.
        if (pulsante)
            c.Rispondi("MsgBox", Copione::FinestraVera());
        else
            c.Rispondi("MsgBox", win::Pulsante::No);
        TastoTenuto t(Qt::Key(tasto), 10, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // No box is open in the case answered at once, so there is nothing to do.
            if (!box) return;
            // The focus is noted before No is pressed, since closing the box moves it.
            if (auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
                fuoco = b->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == "No") b->click();
        });
        // Keeps the event loop running until the key is released; checking sooner would miss the
        // late repeats.
        QTRY_VERIFY(t.Rilasciato());
        if (pulsante) QCOMPARE(fuoco, QString("Sì"));  // where the repeats went
        // A second question would mean that a repeat had acted as a new press.
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Sei veramente sicuro di volere eliminare l'archivio Beta.zoq con tutti "
                         "i dati in esso contenuti?"));
        // The question was about Beta.zoq; all three files are still there, so no repeat was taken
        // as a Sì.
        QCOMPARE(FileDi(cartella), archivi);
    }

    // A name with accented letters, typed into the program's own prompt: the
    // new archive takes it, and so do a duplicate and a rename.
    void nomiConLettereAccentate() {
        Copione c;
        Finestre w;
        const QString cartella = NuovaCartella();
        frmManarc& f = Manager(cartella);
        // One name for each of the three commands below, used in this order: create, duplicate,
        // rename.
        for (const char* nome : {"Casa città", "Perché sì", "Però"}) {
            c.Rispondi("ChiediTesto", Copione::FinestraVera());
            // The text is decoded from UTF-8 and kept by value in the handler, which runs after
            // this loop has ended.
            w.Quando("frmAsk", [nome = QString::fromUtf8(nome)](QWidget* d) {
                auto* t = d->findChild<QLineEdit*>("txtAsk");
                // Rename proposes the present name; selecting everything makes the typed text
                // replace it instead of joining it.
                t->selectAll();
                Digita(t, nome);
                QTest::keyClick(t, Qt::Key_Return);
            });
        }
        f.cmdCreare->click();
        QCOMPARE(Selezione(f), QString("Casa città.zoq"));
        f.cmdDuplica->click();
        QCOMPARE(Selezione(f), QString("Perché sì.zoq"));
        // The duplicate is the current entry by now, so it is the one renamed: the first archive
        // keeps its name and "Perché sì.zoq" disappears.
        f.cmdRinominare->click();
        QCOMPARE(w.Rimaste(), 0);
        QCOMPARE(c.Conta("MsgBox"), 0);
        QCOMPARE(FileDi(cartella), (QStringList{"Casa città.zoq", "Però.zoq"}));
        // The archive opens under its name.
        jet::DatabasePtr db = jet::OpenDatabase(cartella + "Casa città.zoq");
        QVERIFY(db);
    }

    void duplicaConCodice() {
        Copione c;
        const QString p = ArchivioCon("Casa.zoq", "ABC");
        const QString cartella = DividiPercorso(p, 2);
        // 0640 differs from the 0600 given to a new archive, so the mode checked below can only
        // have come from the source.
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        frmManarc& f = Manager(cartella);
        c.Rispondi("ChiediTesto", "Copia");
        f.cmdDuplica->click();
        QCOMPARE(c.Ultima("ChiediTesto").Argomenti["domanda"].toString(),
                 QString("Nome del nuovo archivio "));
        QCOMPARE(Selezione(f), QString("Copia.zoq"));
        // The duplicate is the same byte for byte, which means it opens with the same code and is
        // no more readable without it, as the last two checks show.
        QCOMPARE(Contenuto(cartella + "Copia.zoq"), Contenuto(p));
        QCOMPARE(Modo(cartella + "Copia.zoq"), 0640);
        QCOMPARE(CfgDi(cartella + "Copia.zoq", "DB_VERSION", "nVal", "ABC").toInt(), 51);
        QVERIFY(!InChiaro(cartella + "Copia.zoq"));
    }

    // The duplicate of an archive another member of the family put in the
    // shared folder, open to everyone: the user's alone.
    void duplicaDiUnAltroUtente() {
        AltroUtente altro;
        ZOQ_RICHIEDI_UTENTE(altro);
        Copione c;
        const QString cartella = altro.CartellaDelGruppo();
        // Mode 0666 belongs to someone else's file here. duplicaConCodice keeps the mode of the
        // user's own archive; this duplicate must not inherit such wide access.
        QVERIFY(altro.CreaFile(cartella + "Suo.zoq", Contenuto(CopiaMaster()), 0666));
        frmManarc& f = Manager(cartella);
        f.SelezionaFile("Suo.zoq");
        c.Rispondi("ChiediTesto", "Copia");
        f.cmdDuplica->click();
        QCOMPARE(Selezione(f), QString("Copia.zoq"));
        QCOMPARE(Modo(cartella + "Copia.zoq"), 0600);
        // Tried with a real read by the other user, which tests the access itself and not just the
        // mode bits.
        QVERIFY(!altro.PuoLeggere(cartella + "Copia.zoq"));
    }

    // A new or duplicated archive that the disk has no room for is refused
    // before a byte is written, naming the file that was to be made.
    void nuovoEDuplicaSuUnDiscoPieno_data() {
        // Each row gives the button to press, the bytes left free and the procedure the error
        // report must name.
        QTest::addColumn<QString>("comando");
        QTest::addColumn<qint64>("liberi");
        QTest::addColumn<QString>("procedura");
        QTest::newRow("nuovo, nessun byte") << "cmdCreare" << qint64(0) << "frmManarc!CreaNuovo";
        QTest::newRow("duplica, pochi KB")
            << "cmdDuplica" << qint64(12 * 1024) << "frmManarc!cmdDuplicare";
    }
    void nuovoEDuplicaSuUnDiscoPieno() {
        QFETCH(QString, comando);
        QFETCH(qint64, liberi);
        QFETCH(QString, procedura);
        DiscoPieno disco;
        ZOQ_RICHIEDI_DISCO(disco);
        const QString cartella = disco.Cartella();
        // The archive goes in before the disk is filled, or there would be no room for it.
        QVERIFY(QFile::copy(ArchivioCon(), cartella + "Casa.zoq"));
        const QByteArray prima = Contenuto(cartella + "Casa.zoq");
        // Leaves just the free bytes of the row: none at all, or 12 KB, which is room to begin a
        // file but not to finish it.
        disco.Riempi(liberi);
        Copione c;
        frmManarc& f = Manager(cartella);
        c.Rispondi("ChiediTesto", "Copia");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        // The button is found by its object name, which is the text in the row.
        f.findChild<QPushButton*>(comando)->click();
        const Chiamata m = c.Ultima("MsgBox");
        QCOMPARE(m.Argomenti["testo"].toString(),
                 "Disco pieno: non c'è spazio per scrivere il file " + cartella +
                     "Copia.zoq. Liberare spazio sul disco e riprovare.\r\rCodice errore: 61"
                     "\rProcedura: " +
                     procedura);
        QCOMPARE(m.Argomenti["icona"].toInt(), int(win::Icona::Critica));
        // Nothing unfinished may remain under the new name, and the source must be as it was.
        QCOMPARE(FileDi(cartella), QStringList{"Casa.zoq"});
        QVERIFY(Contenuto(cartella + "Casa.zoq") == prima);
        QCOMPARE(Elenco(f), QStringList{"Casa.zoq"});
    }

    void rinominaEdElimina() {
        Copione c;
        const QString cartella = NuovaCartella();
        FileDiBytes(cartella + "Alfa.zoq", 10);
        // A real archive, unlike the ten bytes of Alfa.zoq: this is the one renamed and then
        // deleted.
        QFile::copy(CartellaProgramma() + "master.db", cartella + "Casa.zoq");
        FileDiBytes(cartella + "Casa.zoq-journal", 0);  // a stale, empty journal
        const QString copie = ManArcConfig().db_DirCopie;
        // A backup with the archive's old name, to show at the end that renaming and deleting
        // leave backups alone.
        FileDiBytes(copie + "Casa.zoz", 10);
        // Makes Casa.zoq the selection when the manager opens; otherwise Alfa.zoq, the first
        // entry, would be renamed.
        ManArcConfig().db_LastArc = cartella + "Casa.zoq";
        frmManarc& f = Manager(cartella);

        c.Rispondi("ChiediTesto", "Nuovo");
        f.cmdRinominare->click();
        const Chiamata d = c.Ultima("ChiediTesto");
        QCOMPARE(d.Argomenti["domanda"].toString(), QString("Nuovo nome arc. Casa.zoq"));
        // The prompt proposes the name without its extension.
        QCOMPARE(d.Argomenti["proposta"].toString(), QString("Casa"));
        // The empty journal has gone along with the old name. One left behind would be taken for
        // the journal of a later archive called Casa.zoq.
        QCOMPARE(FileDi(cartella), (QStringList{"Alfa.zoq", "Nuovo.zoq"}));
        QCOMPARE(Selezione(f), QString("Alfa.zoq"));  // the first entry

        // Delete: No keeps it; Yes (the Delete key) removes the archive only.
        f.lstFile->setCurrentRow(1);
        // Row 1 had to be chosen again above, because renaming moved the selection to the first
        // entry.
        c.Rispondi("MsgBox", win::Pulsante::No);
        f.cmdEliminare->click();
        const Chiamata m = c.Ultima("MsgBox");
        QCOMPARE(m.Argomenti["testo"].toString(),
                 QString("Sei veramente sicuro di volere eliminare l'archivio Nuovo.zoq con tutti "
                         "i dati in esso contenuti?"));
        QCOMPARE(m.Argomenti["pulsanti"].toInt(), int(win::Pulsanti::SiNo));
        QCOMPARE(FileDi(cartella), (QStringList{"Alfa.zoq", "Nuovo.zoq"}));
        // A new empty journal beside the archive, to check that deleting takes it away too.
        FileDiBytes(cartella + "Nuovo.zoq-journal", 0);
        c.Rispondi("MsgBox", win::Pulsante::Si);
        Tasto(f.lstFile, Qt::Key_Delete);
        QCOMPARE(FileDi(cartella), QStringList{"Alfa.zoq"});
        QCOMPARE(Elenco(f), QStringList{"Alfa.zoq"});
        QCOMPARE(FileDi(copie), QStringList{"Casa.zoz"});
    }

    void archivioInUsoDaUnAltro_data() {
        QTest::addColumn<QString>("comando");
        for (const char* n :
             {"cmdRinominare", "cmdEliminare", "cmdCorreggere", "cmdDuplica", "cmdEseguiCopie"})
            QTest::newRow(n) << QString(n);
    }
    void archivioInUsoDaUnAltro() {
        QFETCH(QString, comando);
        Copione c;
        Finestre w;
        const QString p = ArchivioCon();
        const QString cartella = DividiPercorso(p, 2);
        const QByteArray prima = Contenuto(p);
        // The second argument asks for exclusive use; the archive is held this way before the
        // manager lists the folder.
        jet::DatabasePtr altro = jet::OpenDatabase(p, true);
        frmManarc& f = Manager(cartella);
        // This command opens its own window first, and the refusal comes when the copy is started
        // from there.
        if (comando == "cmdEseguiCopie")
            w.Quando("frmManArcCopieSic",
                     [](QWidget* d) { d->findChild<QAbstractButton*>("cmdEseguiCopia")->click(); });
        // A duplicate asks its name first: the copy itself is refused.
        if (comando == "cmdDuplica") c.Rispondi("ChiediTesto", "Copia");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.findChild<QPushButton*>(comando)->click();
        // The duplicate makes two calls, the name prompt and the refusal. The others make one:
        // even "Elimina" refuses before asking for any confirmation.
        QCOMPARE(c.Chiamate().size(), comando == "cmdDuplica" ? 2 : 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), kInUso);
        QCOMPARE(w.Rimaste(), 0);
        altro->Close();
        QCOMPARE(FileDi(cartella), QStringList{"Casa.zoq"});
        QVERIFY(Contenuto(p) == prima);
        // A refused backup leaves no file in the backup folder either.
        QCOMPARE(FileDi(ManArcConfig().db_DirCopie), QStringList());
    }

    void duplicaDuranteUnCommitAltrui() {
        // Another program holds the file whole while it commits: the
        // duplicate waits for it, as a save does, and copies the archive
        // as that commit left it.
        Copione c;
        const QString p = ArchivioConTotali();
        const QString cartella = DividiPercorso(p, 2);
        ScritturaAltrui altro(p, kRaddoppiaImporti, 500, true);
        // The other program must already be writing when the duplicate starts; otherwise the copy
        // could finish first and the slot would test nothing.
        QVERIFY(altro.Pronta());
        frmManarc& f = Manager(cartella);
        c.Rispondi("ChiediTesto", "Copia");
        f.cmdDuplica->click();
        // The other program is waited for before its errors are read.
        altro.Termina();
        QCOMPARE(altro.Errori(), QString());
        // A passing commit is not the same as an archive in use: the duplicate waits and shows no
        // refusal.
        QCOMPARE(c.Conta("MsgBox"), 0);
        QCOMPARE(FileDi(cartella), (QStringList{"Casa.zoq", "Copia.zoq"}));
        // A copy that mixed pages from before and after the commit would have totals that disagree
        // with their rows.
        QCOMPARE(Incoerenze(cartella + "Copia.zoq"), QStringList());
        // The sum as the commit left it; a copy of the earlier state would give another figure.
        QCOMPARE(ValoreDi(cartella + "Copia.zoq", "SELECT sum(Usc) FROM T_Mov").toInt(), 4000);
    }

    // A plain archive's journal is rolled back by the copy; a coded one's
    // waits for the opening with the code: the copy is refused until then.
    void journalDiUnoScrittoreInterrotto_data() {
        QTest::addColumn<QString>("codice");
        QTest::newRow("in chiaro") << QString();
        QTest::newRow("con codice") << QString("ABC");
    }
    void journalDiUnoScrittoreInterrotto() {
        QFETCH(QString, codice);
        Copione c;
        const QString cartella = NuovaCartella();
        // Leaves the archive together with the journal of a write that was not finished, as a
        // stopped program would.
        ArchivioInterrotto(cartella + "Casa.zoq", codice);
        frmManarc& f = Manager(cartella);
        c.Rispondi("ChiediTesto", "Copia");
        if (!codice.isEmpty()) {
            c.Rispondi("MsgBox", win::Pulsante::OK);
            f.cmdDuplica->click();
            // Only its opening, with the code, can tell the journal's; not in use.
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                     "Impossibile copiare l'archivio " + cartella + "Casa.zoq" +
                         ": è rimasto con una scrittura interrotta (il programma che lo "
                         "scriveva è stato chiuso prima di finire), che solo la sua apertura "
                         "può completare, con il codice d'accesso se l'archivio ne ha uno. "
                         "Aprire l'archivio, poi ripetere la copia.");
            // The journal has to stay: it is what the later opening needs to bring the archive
            // back to a consistent state. No copy was created.
            QCOMPARE(FileDi(cartella), (QStringList{"Casa.zoq", "Casa.zoq-journal"}));
            return;
        }
        f.cmdDuplica->click();
        // The plain archive's journal is gone from the source as well: the rollback was done on
        // the archive before the copy was taken.
        QCOMPARE(FileDi(cartella), (QStringList{"Casa.zoq", "Copia.zoq"}));
        // A copy of the half-written file without its journal could be damaged, so both its
        // structure and its number of rows are checked.
        QCOMPARE(Integrita(cartella + "Copia.zoq"), QString("ok"));
        QCOMPARE(ValoreDi(cartella + "Copia.zoq", "SELECT COUNT(*) FROM T_Agenda").toInt(), 3000);
        QCOMPARE(c.Chiamate("MsgBox").size(), 0);
    }
};

ZOQ_TEST(tst_frmManarc)
#include "tst_frmManarc.moc"
