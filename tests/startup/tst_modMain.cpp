// The start-up sequence run in-process: the road to the main window, the
// three stops (second instance refused, system date, no archive), the
// command-line forms, the refused backup copy, the start count, the CD flag
// of the machine's hive and the splash window.
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "archives/CopieSicurezza.h"
#include "archives/bManArc.h"
#include "archives/frmManarc.h"
#include "platform/help/cHtmlHelp.h"
#include "platform/win/Cartelle.h"
#include "platform/win/LetturaImpostazioni.h"
#include "platform/win/PrevInstance.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/bApriDB.h"
#include "startup/basRegistry.h"
#include "startup/frmAbout.h"
#include "startup/modIni.h"
#include "startup/modMain.h"
#include "tests/startup/Apertura.h"
#include "tests/support/altroutente.h"
#include "tests/support/alveare.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/discopieno.h"
#include "tests/support/estranei.h"
#include "tests/support/gestione.h"
#include "tests/support/guastiio.h"
#include "tests/support/impostazioni.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Runs the start-up in this process, with the program name put first as the system would. It
// returns without entering the event loop: true means the main window is up, false that the start
// was stopped or the archive choice given up.
bool Avvia(const QStringList& argomenti = {}) {
    return modMain::main(QStringList{"zoq5"} + argomenti);
}

// Reads the user's hive, not the machine's. The part before the dot belongs to the value's name
// ("ManArc.db_OpenAuto"); it is not a subkey.
QVariant Impostazione(const QString& valore) {
    return RegLeggiValore(HKEY_CURRENT_USER, "Software\\Vobra\\Fintello5", valore);
}

// The start count as stored. The tests expect 0 after a start stopped by the date or by a second
// instance, so a value never written must read as 0.
int Avvii() { return Impostazione("Application.NrAvvii").toInt(); }

// Goes by the object name, not the class. A window that exists but is hidden gives nullptr just
// like one that was never made, so tests on loading use Caricata() instead.
QWidget* Visibile(const QString& nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible()) return w;
    return nullptr;
}

// The main window closed as a user closes it: the program ends.
void ChiudiProgramma() {
    // No main window is no error here: tests whose start may be refused can call this in every
    // row. A QVERIFY that fails below leaves only this function; the failure is recorded, but the
    // calling test goes on.
    if (!frmMain::Caricata()) return;
    QVERIFY(frmMain::Istanza().isVisible());
    frmMain::Istanza().close();
    QVERIFY(!frmMain::Caricata());
}

// Acts on the program's own modal window with that name when it comes up.
class AllaFinestra {
public:
    // Polls every 5 ms, because a modal window blocks the caller inside its own event loop and
    // only a timer running in that loop can reach it. The action is copied, but what it captures
    // by reference must outlive this object.
    AllaFinestra(const QString& nome, std::function<void(QWidget*)> azione) {
        QObject::connect(&timer_, &QTimer::timeout, [this, nome, azione] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w->objectName() != nome || !w->isVisible()) return;
            // Stopped before the action runs: the action may process events itself, and another
            // tick would then act on the same window twice. So one object serves one window, and
            // Viste is 0 or 1.
            timer_.stop();
            ++Viste;
            azione(w);
        });
        timer_.start(5);
    }
    int Viste = 0;

private:
    // As a member it dies with the object, and its connection with it, so the captured "this"
    // cannot be used after destruction.
    QTimer timer_;
};

// The full text of the second-instance box, compared word for word by both tests that hold the
// lock as another instance.
const QString kAltraIstanza =
    "Attenzione: una istanza del programma Vobra Fintello è già in esecuzione! Si consiglia di "
    "usare cautela quando, contemporaneamente, si lanciano più esecuzioni dello stesso "
    "programma. I problemi potrebbero verificarsi se più esecuzioni accedono contemporaneamente "
    "allo stesso archivio. Se non appare alcun Vobra Fintello già in esecuzione, controlla "
    "meglio: probabilmente si trova ridotto nel desktop o dietro ad altre finestre. "
    "Vuoi procedere lo stesso?";

}  // namespace

// Each test starts the whole program inside the test process, so the windows, the archive data,
// the instance lock and the program folder outlive a start. init() and cleanup() put back what the
// next test depends on; a test that changes anything else, such as the environment, must restore
// it itself.
class tst_modMain : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Every start from a fresh settings store.
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      "/Vobra/hkcu.ini");
        // Some tests point the program at a folder of their own and put it back only on their last
        // lines, which a failed check skips. Setting it here keeps such a failure from spreading
        // to the next test.
        win::ImpostaCartellaProgramma(CartellaProgramma());
    }

    // QTest calls this after a failed test too, so a main window or splash left behind by an early
    // return does not reach the next row.
    void cleanup() {
        frmMain::Distruggi();
        frmAbout::Scarica();
    }

    void rigaDiComando_data() {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QString>("percorso");
        // The program name is not part of the path. Arguments that are all blanks count as no
        // path, while the blanks inside and after a real path are kept: "/a  b/c.zoq " comes back
        // unchanged.
        QTest::newRow("nessuno") << QStringList{"zoq5"} << "";
        QTest::newRow("vuoti e spazi") << QStringList{"zoq5", "  ", ""} << "";
        QTest::newRow("con spazi") << QStringList{"zoq5", "/a  b/c.zoq "} << "/a  b/c.zoq ";
        // An unquoted path with a blank arrives as two arguments, and they are joined again with
        // one blank: "/a" and "b/c.zoq" give "/a b/c.zoq".
        QTest::newRow("diviso dalla shell") << QStringList{"zoq5", "/a", "b/c.zoq"} << "/a b/c.zoq";
        // zoq5 "/a/Conti \"2026\".zoq": the quotes are the name's.
        QTest::newRow("virgolette nel nome")
            << QStringList{"zoq5", "/a/Conti \"2026\".zoq"} << "/a/Conti \"2026\".zoq";
        QTest::newRow("solo virgolette") << QStringList{"zoq5", "\"\""} << "\"\"";
    }

    void rigaDiComando() {
        QFETCH(QStringList, argomenti);
        QFETCH(QString, percorso);
        QCOMPARE(RigaDiComando(argomenti), percorso);
    }

    void avvioConPercorso() {
        Copione c;
        const QString cartella = CartellaProva() + "x y/";
        QDir().mkpath(cartella);
        const QString p = cartella + "conti.zoq";
        QFile::copy(CartellaProgramma() + "master.db", p);
        // QFile::copy carries over the permissions of the source, so a read-only master.db would
        // give an archive that cannot be written.
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        GestioneArchivi g;
        // The path is cut at its blank, as a shell would do: ".../x" and "y/conti.zoq" must open
        // ".../x y/conti.zoq".
        QVERIFY(Avvia({CartellaProva() + "x", "y/conti.zoq"}));
        QCOMPARE(DatiArchivio().NomeArchivio, p);
        // With a path that opens, the archive manager must not come up at all.
        QCOMPARE(g.Viste, 0);
        QVERIFY(Visibile("frmMain"));
        QCOMPARE(Avvii(), 1);
        // The program lives in the main window's events and ends with it.
        QTimer::singleShot(0, [] { frmMain::Istanza().close(); });
        // If closing the window did not end the loop, exec() would never return. After 10 seconds
        // this ends it with code 1, and the comparison with 0 fails instead of the test hanging.
        QTimer scaduto;
        scaduto.setSingleShot(true);
        QObject::connect(&scaduto, &QTimer::timeout, [] { QApplication::exit(1); });
        scaduto.start(10000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!frmMain::Caricata());
        // The mark of a regular close is read from the archive itself, so it can be checked only
        // after the window has closed.
        QCOMPARE(CfgDi(p, "ChiusuraEseguita", "sVal").toString(), QString("OK"));
        // The script was given no answers; an empty call list shows that the start and the close
        // asked nothing of the user.
        QCOMPARE(c.Chiamate().size(), 0);
    }

    // A program killed in the middle of a backup and of a change of access
    // code: the next start removes what they left beside the archive (the
    // copy the zip was being made of, the hidden zip, the copy under the new
    // code) and tells that the code was not changed; the archive opens as it
    // was, without a code. What another instance still writes there stays.
    void interrottiPrimaDellAvvio() {
        // The same test function runs in two processes. The parent starts this test again as a
        // child for each kind of work, and the child takes this branch and never reaches the
        // checks below.
        if (NelGuasto()) {
            // The child: killed while the write it does is held.
            const QStringList a = ArgomentoNelGuasto().split('\n');
            if (a.value(1) == "copia") {
                Copione c;
                CopiaArchivio(a[0], DividiPercorso(a[0], 2) + "Casa.zoz", false, QString());
            } else {
                jet::DatabasePtr db = jet::OpenDatabase(a[0], true, false);
                db->NewPassword(QString(), "ABC");
            }
            // Reached only if the write was not held and the work ran to its end; without this the
            // child would pass unnoticed.
            QFAIL("the child was to be killed");
        }
        const QString p = NuovoArchivio();
        const QString cartella = DividiPercorso(p, 2);
        // Each pair holds the mark that tells the child where to pause and the work that gets
        // there. The two run one after the other on the same archive, so their remains pile up in
        // one folder before the single start.
        for (const auto& [segno, lavoro] :
             {std::pair{".Casa.zoz.", "copia"}, std::pair{".codice.zoqtmp", "codice"}}) {
            FiglioNelGuasto figlio("tst_modMain", "interrottiPrimaDellAvvio", segno, "pausa",
                                   p + '\n' + lavoro);
            // The child must be known to be stopped in the middle of its write before it is
            // killed; killed earlier, it might have left nothing to remove.
            QVERIFY2(figlio.Fermo(), qPrintable(figlio.Uscita()));
            figlio.Uccidi();
        }
        // A private file whose writer is still alive. Its name looks like the remains of a backup,
        // so only the living writer tells it apart from what the start may remove.
        ScrittorePrivatoVivo vivo(cartella + ".Conti.zoz.zoqtmpVivo12");
        QVERIFY(vivo.Pronto());
        // The archive, the three files left by the two killed children and the one of the living
        // writer. The count proves that there is something to remove before the start is tried.
        QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden).size(), 5);
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        GestioneArchivi g;
        QVERIFY(Avvia({p}));
        // Two works were interrupted but there is one box: only the change of access code is told,
        // the remains of the backup go without a word.
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Il codice d'accesso dell'archivio " + p +
                     " non è stato cambiato: il programma è stato interrotto mentre lo cambiava. "
                     "L'archivio è rimasto com'era, con il codice d'accesso che aveva prima.");
        QCOMPARE(DatiArchivio().NomeArchivio, p);
        QVERIFY(!DatiArchivio().DbArchivio->Cifrato());
        QCOMPARE(g.Viste, 0);
        ChiudiProgramma();
        // Read after the close, so that files the open archive may keep beside it are not counted.
        // Only the archive and the living writer's file remain.
        QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{".Conti.zoz.zoqtmpVivo12", "Casa.zoq"}));
    }

    // The archive named with quotes opens, never the one its name would be
    // with the quotes made blanks.
    void virgoletteNelNome() {
        Copione c;
        const QString vero = CartellaProva() + "Conti \"2026\".zoq";
        const QString altro = CartellaProva() + "Conti  2026 .zoq";
        // Both files exist and both are valid archives, so opening the wrong one would succeed
        // too; only the name of the open archive shows the difference.
        for (const QString& p : {vero, altro}) {
            // QFile::copy does not overwrite, so a file left by an earlier run would make the copy
            // fail.
            QFile::remove(p);
            QVERIFY(QFile::copy(CartellaProgramma() + "master.db", p));
            QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        GestioneArchivi g;
        QVERIFY(Avvia({vero}));
        QCOMPARE(DatiArchivio().NomeArchivio, vero);
        QCOMPARE(g.Viste, 0);
        ChiudiProgramma();
    }

    // An archive of the command line that is a FIFO is told and never
    // opened (its opening would wait for a writer): the manager opens
    // another.
    void archivioNonRegolare() {
        Copione c;
        const QString fifo = CartellaProva() + "fifo.zoq";
        // mkfifo fails if the name is already taken, even by another FIFO.
        QFile::remove(fifo);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString p = NuovoArchivio();
        GestioneArchivi g;
        // Decides beforehand what is chosen in the archive manager, which comes up during Avvia()
        // once the FIFO has been refused.
        g.Apri(p);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(Avvia({fifo}));
        QCOMPARE(g.Viste, 1);
        QCOMPARE(DatiArchivio().NomeArchivio, p);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 fifo + " non è un file regolare ma una pipe (FIFO): non può essere aperto.");
        ChiudiProgramma();
        QFile::remove(fifo);
    }

    void rigaVuotaSceltaAutomatica() {
        Copione c;
        const QString p = NuovoArchivio();
        GestioneArchivi g;
        g.Apri(p);  // no last archive: the archive manager
        // Blank arguments must behave as none: no box about a file that cannot be opened, but the
        // usual choice of the archive.
        QVERIFY(Avvia({" ", ""}));
        QCOMPARE(g.Viste, 1);
        QCOMPARE(DatiArchivio().NomeArchivio, p);
        ChiudiProgramma();
    }

    void copiaDiSicurezzaRifiutata() {
        Copione c;
        // The last archive would otherwise open by itself.
        const QString ultimo = NuovoArchivio("Ultimo.zoq");
        // The section set here is the prefix of the values written next: "db_OpenAuto" under
        // "ManArc" is read back below as "ManArc.db_OpenAuto".
        IniSezione("ManArc");
        IniScrivi("db_OpenAuto", "1");
        IniScrivi("db_LastArc", ultimo);
        const QString scelto = NuovoArchivio("Scelto.zoq");
        GestioneArchivi g;
        g.Apri(scelto);

        QString titolo, testo;
        int argomento = 0;
        QString pagina;
        // This box is a window of the program itself and not a scripted MsgBox, so it has to be
        // worked through its own buttons while Avvia() is blocked in it.
        AllaFinestra f("frmMsgBoxHelp", [&](QWidget* w) {
            titolo = w->windowTitle();
            testo = w->findChild<QLabel*>("lblMessaggio")->text();
            argomento = w->property("HelpContextID").toInt();
            w->findChild<QAbstractButton*>("cmdAiuto")->click();
            // If the help did not open, the page name stays empty and the comparison with
            // "55.html" fails, rather than a null browser being used.
            if (GuidaHtml().Browser())
                pagina = QFileInfo(GuidaHtml().Browser()->source().toLocalFile()).fileName();
            // The box is closed last: the help button has to be tried while the box is still open,
            // and Avvia() goes on only after this click.
            w->findChild<QAbstractButton*>("cmdEsci")->click();
        });
        // The test makes no such file, so the refusal has to come from the extension alone, and
        // the capital letters show that case does not matter.
        QVERIFY(Avvia({"/x/conti.ZOZ"}));
        QCOMPARE(f.Viste, 1);
        QCOMPARE(titolo, QString("Vobra Fintello"));
        QCOMPARE(testo, QString("Si sta cercando di aprire una copia di sicurezza in modo non "
                                "corretto: usare la 'Gestione Archivi' per recuperare le copie "
                                "di sicurezza!"));
        QCOMPARE(argomento, 55);
        QCOMPARE(pagina, QString("55.html"));
        QCOMPARE(g.Viste, 1);
        QCOMPARE(DatiArchivio().NomeArchivio, scelto);
        // Written as "1" above and 0 after the start. With automatic opening off, the manager is
        // shown and "Ultimo.zoq" does not open by itself.
        QCOMPARE(Impostazione("ManArc.db_OpenAuto").toInt(), 0);
        // The help window is not one of those cleanup() removes, so it is closed here.
        if (GuidaHtml().Finestra()) GuidaHtml().Finestra()->close();
        ChiudiProgramma();
    }

    void dataDiSistema_data() {
        QTest::addColumn<QDate>("oggi");
        QTest::addColumn<bool>("avvia");
        // Both ends of the accepted range are included: 01/01/1980 and 31/12/2079 start the
        // program, while 31/12/1979 and 01/01/2080, one day beyond, stop it.
        QTest::newRow("01/01/2080") << QDate(2080, 1, 1) << false;
        QTest::newRow("31/12/1979") << QDate(1979, 12, 31) << false;
        QTest::newRow("01/06/2031") << QDate(2031, 6, 1) << true;
        QTest::newRow("10/03/2045") << QDate(2045, 3, 10) << true;
        QTest::newRow("31/12/2079") << QDate(2079, 12, 31) << true;
        QTest::newRow("01/01/1980") << QDate(1980, 1, 1) << true;
    }

    void dataDiSistema() {
        QFETCH(QDate, oggi);
        QFETCH(bool, avvia);
        Copione c;
        // Sets the date the program takes as today's; the computer's clock is not touched. Noon
        // keeps the time well away from a change of day.
        c.Ora = QDateTime(oggi, QTime(12, 0));
        // An answer is prepared only for the rows that must show the box.
        if (!avvia) c.Rispondi("MsgBox", win::Pulsante::OK);
        QCOMPARE(Avvia({NuovoArchivio()}), avvia);
        if (avvia) {
            QVERIFY(Visibile("frmMain"));
            // Today's month is the register's.
            QCOMPARE(frmMain::Istanza().cboAnno->currentText(), QString::number(oggi.year()));
            ChiudiProgramma();
            return;
        }
        const Chiamata box = c.Ultima("MsgBox");
        QCOMPARE(box.Argomenti["titolo"].toString(), QString("Attenzione!"));
        QCOMPARE(box.Argomenti["icona"].toInt(), int(win::Icona::Esclamazione));
        QCOMPARE(box.Argomenti["testo"].toString(),
                 "La data di oggi impostata nel computer è: " + oggi.toString("dd/MM/yyyy") +
                     ". Poichè KTV funziona solo se la data è compresa tra il 1980 e il 2079 è "
                     "necessario cambiare la data di sistema prima di continuare!");
        // The date is checked before the start is counted and before any window is made, so a
        // refused start leaves no trace.
        QCOMPARE(Avvii(), 0);
        QVERIFY(!frmAbout::Caricata() && !frmMain::Caricata());
    }

    void secondaIstanza_data() {
        QTest::addColumn<bool>("procedi");
        QTest::newRow("No") << false;
        QTest::newRow("Sì") << true;
    }

    void secondaIstanza() {
        QFETCH(bool, procedi);
        Copione c;
        // Earlier starts in this process may still hold the instance lock, and then the lock that
        // plays the other instance could not be taken.
        win::RilasciaIstanza();
        QLockFile altra(win::FileIstanza());
        QVERIFY(altra.tryLock(0));
        c.Rispondi("MsgBox", procedi ? win::Pulsante::Si : win::Pulsante::No);
        QCOMPARE(Avvia({NuovoArchivio()}), procedi);
        const Chiamata box = c.Ultima("MsgBox");
        QCOMPARE(box.Argomenti["testo"].toString(), kAltraIstanza);
        QCOMPARE(box.Argomenti["titolo"].toString(), QString("Vobra Fintello 5"));
        QCOMPARE(box.Argomenti["icona"].toInt(), int(win::Icona::Nessuna));
        QCOMPARE(box.Argomenti["pulsanti"].toInt(), int(win::Pulsanti::SiNo));
        // Answering No stops the start before it is counted; answering Yes makes it a start like
        // any other.
        QCOMPARE(Avvii(), procedi ? 1 : 0);
        ChiudiProgramma();
        altra.unlock();
    }

    // The lock's folder under TMPDIR taken first by someone else (a link,
    // another user's folder): a private folder of the user's own holds the
    // lock, and a second start is still told.
    void secondaIstanzaCartellaAltrui_data() {
        QTest::addColumn<bool>("altroUtente");
        QTest::newRow("collegamento") << false;
        QTest::newRow("altro utente") << true;
    }
    void secondaIstanzaCartellaAltrui() {
        QFETCH(bool, altroUtente);
        if (altroUtente && ::getuid() != 0) QSKIP("a folder of another user needs root");
        // Each call makes a new empty folder, so the temporary folder and the target of the link
        // are never the same one.
        const auto cartellaNuova = [] {
            const QString c = NuovoPercorso(QString()) + "/";
            QDir().mkpath(c);
            return c;
        };
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), tmpdir = qgetenv("TMPDIR");
        const QString tmp = cartellaNuova();
        // The name the lock's folder would normally have: for user 1000 it is "zoq5-1000". Taking
        // it beforehand forces the program to find another place.
        const QString altrui = tmp + "zoq5-" + QString::number(::getuid());
        if (altroUtente) {
            QVERIFY(QDir().mkdir(altrui));
            QVERIFY(::chown(QFile::encodeName(altrui).constData(), 65534, 65534) == 0);
            // Open to everyone, so the folder could well be written to; it has to be refused for
            // its owner, not for lack of access.
            QVERIFY(::chmod(QFile::encodeName(altrui).constData(), 0777) == 0);
        } else {
            QVERIFY(QFile::link(cartellaNuova(), altrui));
        }
        // Without the runtime folder the program has to look for the lock's place under TMPDIR,
        // which is the case under test.
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", tmp.toUtf8());
        // A guard, because a failed check returns from the test at once and the changed
        // environment would pass to the following tests. The lock is released first, while the
        // variables still point to the folder it lies in.
        const auto ripristina = qScopeGuard([&] {
            win::RilasciaIstanza();
            qputenv("XDG_RUNTIME_DIR", runtime);
            if (tmpdir.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmpdir);
        });
        win::RilasciaIstanza();
        const QString file = win::FileIstanza();
        QVERIFY2(!file.isEmpty() && !file.startsWith(altrui), qPrintable(file));
        struct stat st {};
        // lstat does not follow links, so a link to a good folder would not pass for a folder of
        // the user's own.
        QVERIFY(::lstat(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &st) == 0);
        QVERIFY(S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0777) == 0700);
        QCOMPARE(win::FileIstanza(), file);  // the same for every instance

        Copione c;
        QLockFile altra(file);
        QVERIFY(altra.tryLock(0));
        c.Rispondi("MsgBox", win::Pulsante::No);
        QVERIFY(!Avvia({NuovoArchivio()}));
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), kAltraIstanza);
        altra.unlock();
        // Nothing may have been written in the folder that was taken. In the link row this looks
        // into the folder the link points to.
        QVERIFY(QDir(altrui).isEmpty());
    }

    void bloccoDiUnProcessoMorto() {
        win::RilasciaIstanza();
        QLockFile l(win::FileIstanza());
        QVERIFY(l.tryLock(0));
        QFile f(win::FileIstanza());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A real lock file is read while it is held and used as a model: its first line is the
        // process number, and the other lines stay as QLockFile wrote them. It must be read before
        // unlock(), which removes the file.
        QList<QByteArray> righe = f.readAll().split('\n');
        f.close();
        l.unlock();
        QProcess morto;
        morto.start("true");
        QVERIFY(morto.waitForFinished());
        // QProcess gives 0 as the number of a process that has ended, and then 999999 stands in
        // for the dead one.
        righe[0] = QByteArray::number(morto.processId() ? morto.processId() : 999999);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(righe.join('\n'));
        f.close();
        // The lock names a process that no longer runs, so it does not count as another instance
        // and the call takes it over.
        QVERIFY(!win::PrevInstance());
        QVERIFY(!win::PrevInstance());  // held now
    }

    void ogniAvvioContaUnaVolta() {
        Copione c;
        GestioneArchivi g;
        g.Esci();  // the archive choice given up
        QVERIFY(!Avvia());
        // The start is counted before the archive is chosen, so giving up the choice still counts,
        // unlike a stop for the date or for a second instance.
        QCOMPARE(Avvii(), 1);
        QVERIFY(!frmMain::Caricata() && !frmAbout::Caricata());
        const QString p = NuovoArchivio();
        QVERIFY(Avvia({p}));
        QCOMPARE(Avvii(), 2);
        ChiudiProgramma();
    }

    void cdMultimediale_data() {
        QTest::addColumn<QByteArray>("hklm");
        QTest::addColumn<bool>("cd");
        const QByteArray chiave = "[Software\\Vobra\\Fintello 5]\n";
        // Only the text "1" turns the flag on; "0", any other text such as "si" and a missing file
        // all leave it off.
        QTest::newRow("1") << chiave + "MultimediaCDROM=sz:1\n" << true;
        QTest::newRow("0") << chiave + "MultimediaCDROM=sz:0\n" << false;
        QTest::newRow("altro testo") << chiave + "MultimediaCDROM=sz:si\n" << false;
        // The machine's key has a blank before the 5 and the user's has not. A value under the
        // user's spelling must not be taken for the machine's.
        QTest::newRow("altra chiave") << QByteArray(
                                             "[Software\\Vobra\\Fintello5]\n"
                                             "MultimediaCDROM=sz:1\n")
                                      << false;
        QTest::newRow("nessun file") << QByteArray() << false;
    }

    void cdMultimediale() {
        QFETCH(QByteArray, hklm);
        QFETCH(bool, cd);
        const QString programma = CartellaProva() + "programma-cd";
        QDir().mkpath(programma);
        // The folder is the same for every row, so the file of the previous row must go, or
        // "nessun file" would read it.
        QFile::remove(programma + "/hklm.ini");
        if (!hklm.isEmpty()) {
            QFile f(programma + "/hklm.ini");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(hklm);
        }
        win::ImpostaCartellaProgramma(programma);
        // Set to the opposite of what is expected, so the check passes only if the reading really
        // writes the flag, also when the file is missing.
        DatiArchivio().bMultimediaCDROM = !cd;
        LeggiImpostazioniAvvio();
        QCOMPARE(DatiArchivio().bMultimediaCDROM, cd);
        win::ImpostaCartellaProgramma(CartellaProgramma());
    }

    void archivioCondivisoLiberoNellAttesa() {
        // Opened shared, the archive is idle on the home page: another
        // program writes it, and the program's next read sees that.
        Copione c;
        const QString p = NuovoArchivio();
        EseguiSu(p,
                 "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) "
                 "VALUES ('Banca',10,1,0,0)");
        const QString chiave = "Software\\Vobra\\Fintello5";
        // The keys are created one level at a time, parent first, and before the start, since the
        // way the archive is opened is decided from this setting while it opens.
        QVERIFY(RegCreaChiave(HKEY_CURRENT_USER, "Software\\Vobra") &&
                RegCreaChiave(HKEY_CURRENT_USER, chiave));
        QVERIFY(RegScriviValore(HKEY_CURRENT_USER, chiave, "ManArc.db_Exclusive", "0"));
        QVERIFY(Avvia({p}));
        QVERIFY(Visibile("frmMain"));
        QVERIFY(!DatiArchivio().DbArchivio->Esclusivo());
        const jet::RecordsetPtr& conti = DatiArchivio().rsRisorse;
        conti->Seek("=", 1);
        QCOMPARE(conti->Fields("Desc").Value().toString(), QString("Banca"));

        // Lets the program's events run for 20 ms as they would with the user idle; the archive
        // has to be free for others after that.
        QEventLoop attesa;
        QTimer::singleShot(20, &attesa, &QEventLoop::quit);
        attesa.exec();
        QProcess tool;
        // A separate process with its own connection, so what it writes cannot reach the program
        // through shared memory of the engine.
        tool.start("sqlcipher", {p, "UPDATE T_Risorse SET Desc='Banca Uno' WHERE RisorsaID=1;"});
        QVERIFY(tool.waitForFinished());
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
        // No new Seek: the recordset still stands on the same row, and reading the field must
        // bring the new value, not the one read before.
        QCOMPARE(conti->Fields("Desc").Value().toString(), QString("Banca Uno"));
        ChiudiProgramma();
        QCOMPARE(CfgDi(p, "ChiusuraEseguita", "sVal").toString(), QString("OK"));
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void splashDuranteLApertura() {
        Copione c;
        const QString p = NuovoArchivio();
        bool splashVisto = false;
        GestioneArchivi g;
        // Runs while the manager is open, the only moment when the splash can be seen behind it;
        // when Avvia() returns it is already gone.
        g.Quando([&](frmManarc& f) {
            splashVisto = Visibile("frmAbout") != nullptr;
            GestioneArchivi::Scegli(f, p);
        });
        QVERIFY(Avvia());
        QVERIFY(splashVisto);
        QVERIFY(!frmAbout::Caricata());
        QVERIFY(!Visibile("frmAbout"));
        QVERIFY(Visibile("frmMain"));
        ChiudiProgramma();
    }

    void erroreDiAperturaChiudeLoSplash() {
        Copione c;
        const QString p = NuovoArchivio();
        // Leaves the archive without a main currency, a fault that comes out only after the file
        // itself has opened.
        EseguiSu(p, "UPDATE T_Valute SET principale=0");
        // Starts as true, the wrong result, so that the check also fails if the report never comes
        // up.
        bool splashAlRapporto = true;
        QString rapporto;
        // The answer is worked out while the box is up, because what matters is whether the splash
        // is still visible at that moment and not after the start has ended.
        c.RispondiCon("MsgBox", [&](const QVariantMap& a) {
            splashAlRapporto = Visibile("frmAbout") != nullptr;
            rapporto = a["testo"].toString();
            return QVariant(int(win::Pulsante::OK));
        });
        QVERIFY(!Avvia({p}));
        QVERIFY(!splashAlRapporto);
        QVERIFY(rapporto.contains("Procedura: modMain!bApriDB"));
        QVERIFY(!frmMain::Caricata() && !frmAbout::Caricata());
        // The error comes after the count, so the failed start is counted.
        QCOMPARE(Avvii(), 1);
    }

    // "zoq5 file" with an archive of another program's making: refused with
    // the box that names it, before the engine parses its catalogue (the
    // first case crashed the engine of 2016 right there); then the manager.
    void archivioDiUnAltroProgramma_data() {
        QTest::addColumn<QString>("caso");
        for (const QString& caso : CasiEstranei()) QTest::newRow(qPrintable(caso)) << caso;
    }
    void archivioDiUnAltroProgramma() {
        QFETCH(QString, caso);
        Copione c;
        const QString p = ArchivioEstraneo(caso);
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The content before the attempt; compared at the end to show that refusing the archive
        // did not write a single byte to it.
        const QByteArray prima = f.readAll();
        f.close();
        GestioneArchivi g;
        // The manager comes up after the refusal and the choice is given up there, which is why
        // Avvia() returns false.
        g.Esci();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(!Avvia({p}));
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), RifiutoEstraneo(caso, p));
        QCOMPARE(g.Viste, 1);
        QVERIFY(!frmMain::Caricata());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == prima);
    }

    // An archive whose disk has not one free byte cannot be opened (the
    // opening writes its upkeep rows): the words say so and what to do, and
    // the archive stays as it was.
    void avvioSuUnDiscoPieno() {
        DiscoPieno disco;
        ZOQ_RICHIEDI_DISCO(disco);
        Copione c;
        const QString p = disco.Cartella() + "Casa.zoq";
        QVERIFY(QFile::copy(NuovoArchivio(), p));
        const QByteArray prima = [&] {
            QFile f(p);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // Fills the disk only now: the archive has to be copied there first, and its bytes read
        // for the final comparison.
        disco.Riempi(0);
        bool splashAlRapporto = true;
        c.RispondiCon("MsgBox", [&](const QVariantMap&) {
            splashAlRapporto = Visibile("frmAbout") != nullptr;
            return QVariant(int(win::Pulsante::OK));
        });
        QVERIFY(!Avvia({p}));
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Disco pieno: impossibile aprire l'archivio " + p +
                     ", perché all'apertura vi si registrano alcuni dati e sul disco non c'è "
                     "spazio. Liberare spazio sul disco per poter aprire l'archivio.\r\r"
                     "Codice errore: 3026\rProcedura: bManArc!bManArc");
        QVERIFY(!splashAlRapporto);
        QVERIFY(!frmMain::Caricata() && !frmAbout::Caricata());
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == prima);
    }

    // A blank, mistyped or out-of-range number or yes/no setting takes its
    // default: the start reaches the main window without a box. At the
    // largest number the start count stays there, and a placement far off
    // the screen is brought back onto it.
    void impostazioniAllAvvio_data() {
        // Brings the columns "valore" and "siNo" with its own rows, so it must come before the row
        // added here.
        RigheValoriIlleggibili();
        QTest::newRow("dword:2147483647") << QByteArray("dword:2147483647") << true;
    }
    void impostazioniAllAvvio() {
        QFETCH(QByteArray, valore);
        QFETCH(bool, siNo);
        // 2147483647 is the largest 32-bit signed number, so counting one more start would
        // overflow; the count has to stay where it is.
        const bool massimo = valore == "dword:2147483647";
        Copione c;
        const QString p = NuovoArchivio();
        // The window state is the one setting written with a good value; all those in the list get
        // the same text from the row, so one start tries them all together.
        QByteArray alveare = "[Software\\Vobra\\Fintello5]\nfrmMain.Win_Stato=dword:0\n";
        for (const char* nome :
             {"ManArc.db_Exclusive", "ManArc.db_OpenAuto", "ManArc.db_TimesDelayRepair",
              "ManArc.HelpID", "ManArc.db_CreatedFoldersInDocuments", "Application.NrAvvii",
              "Application.WINREPOS", "Application.Scale", "frmMain.Win_RePos", "frmMain.Win_X",
              "frmMain.Win_Y", "frmMain.Win_Lar", "frmMain.Win_Alt"})
            alveare += QByteArray(nome) + '=' + valore + '\n';
        QVERIFY(ScriviFile(PercorsoAlveare(), alveare));
        QVERIFY(Avvia({p}));
        QWidget* f = Visibile("frmMain");
        QVERIFY(f);
        // With both coordinates at 2147483647 the window would lie far outside; it is enough that
        // part of its frame is on the screen.
        QVERIFY(f->screen()->geometry().intersects(f->frameGeometry()));
        QVERIFY(DatiArchivio().DbArchivio->Esclusivo());
        QCOMPARE(DatiArchivio().bWinRepos, siNo);
        // An unreadable count is taken as 0 and this start makes it 1; the largest number stays as
        // it is.
        QCOMPARE(Avvii(), massimo ? 2147483647 : 1);
        QCOMPARE(c.Chiamate().size(), 0);
        ChiudiProgramma();
    }

    // With a hive of 1 MB the start reads each settings file once and
    // writes the hive once, for the one value that changed.
    void alveareGrandeAllAvvio() {
        Copione c;
        const QString p = NuovoArchivio();
        EseguiSu(p,
                 "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) "
                 "VALUES ('Banca',10,1,0,0)");
        const QString documenti = CartellaProva() + "Documenti-alveare/";
        QDir().mkpath(documenti);
        const QByteArray cartella = QFile::encodeName(documenti);
        // These values leave the start nothing else to store: the folders are given and marked as
        // already created, so the count going from 7 to 8 is the only change.
        QByteArray valori =
            "Application.NrAvvii=dword:7\nManArc.db_Exclusive=dword:1\n"
            "ManArc.db_CreatedFoldersInDocuments=dword:1\nManArc.db_OpenAuto=dword:0\n"
            "ManArc.db_DefaultArc=sz:\n";
        for (const char* nome : {"db_DirArcDefault", "db_DirCopie"})
            valori += "ManArc." + QByteArray(nome) + "=sz:" + cartella + '\n';
        valori += "ManArc.db_LastArc=sz:" + QFile::encodeName(p) + '\n';
        const QByteArray alveare = AlveareGrande(1024 * 1024, valori);
        QVERIFY(ScriviFile(PercorsoAlveare(), alveare));
        // The counters run for the whole life of the process, so only the difference from here on
        // belongs to this start.
        const int letture = win::CaricamentiImpostazioni();
        const int scritture = win::ScrittureImpostazioni();
        QVERIFY(Avvia({p}));
        QVERIFY(Visibile("frmMain"));
        QVERIFY(win::CaricamentiImpostazioni() - letture <= 2);  // the hive and zoq.ini
        QCOMPARE(win::ScrittureImpostazioni() - scritture, 1);   // NrAvvii
        QCOMPARE(Avvii(), 8);
        QFile f(PercorsoAlveare());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Byte for byte the same hive apart from one digit: a value lost, moved or rewritten in
        // another form would show here. The replacement works on a copy.
        QCOMPARE(f.readAll(), QByteArray(alveare).replace("NrAvvii=dword:7", "NrAvvii=dword:8"));
        QCOMPARE(c.Chiamate().size(), 0);
        ChiudiProgramma();
    }

    // A hive beyond the bounds: the whole start runs on the defaults, the
    // user is told once, and the hive is left as it was.
    void alveareOltreIlLimiteAllAvvio() {
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        const QString p = NuovoArchivio();
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        // A settings folder of its own keeps the oversized hive away from the other tests. It must
        // be set before PercorsoAlveare() is asked for the place to write.
        qputenv("XDG_CONFIG_HOME", NuovoPercorso("").toUtf8());
        const QByteArray alveare =
            AlveareGrande(16 * 1024 * 1024 + 1, "ManArc.db_Exclusive=dword:0\n");
        QVERIFY(ScriviFile(PercorsoAlveare(), alveare));
        // The results are only collected until the environment is back in place: a QVERIFY failing
        // before that would leave the following tests with the oversized hive.
        const bool avviato = Avvia({p});
        QFile f(PercorsoAlveare());
        const bool letto = f.open(QIODevice::ReadOnly);
        const bool uguale = f.readAll() == alveare;
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        QVERIFY(avviato);
        QVERIFY(Visibile("frmMain"));
        QVERIFY(DatiArchivio().DbArchivio->Esclusivo());
        QCOMPARE(c.Conta("MsgBox"), 1);
        QVERIFY(letto && uguale);
        ChiudiProgramma();
    }

    // A picture missing or damaged leaves its place empty: the splash window
    // keeps a size of its own and its version.
    void immagineIllegibile_data() {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::newRow("mancante") << QByteArray();
        QTest::newRow("non un'immagine") << QByteArray("non sono un jpeg");
    }
    void immagineIllegibile() {
        QFETCH(QByteArray, contenuto);
        const QString programma = CartellaProva() + "programma-img";
        QDir().mkpath(programma + "/img");
        const QString file = programma + "/img/about.jpg";
        QFile::remove(file);
        if (!contenuto.isEmpty()) QVERIFY(ScriviFile(file, contenuto));
        win::ImpostaCartellaProgramma(programma);
        // The picture is looked for while the window is being built, so the program folder can be
        // put back straight after. This relies on cleanup() having unloaded any earlier window.
        frmAbout& f = frmAbout::Istanza();
        win::ImpostaCartellaProgramma(CartellaProgramma());
        QVERIFY(f.Picture1->pixmap().isNull());
        // Without a picture to measure, the window takes this fixed size; finestraAbout shows it
        // taking the picture's size when there is one.
        QCOMPARE(f.size(), QSize(480, 300));
        QCOMPARE(f.findChild<QLabel*>("panVersione")->text(), QString("Versione 5.0 Revisione 18"));
        frmAbout::Scarica();
    }

    // Without the program folder's pictures the start reaches the main window.
    void avvioSenzaImmagini() {
        Copione c;
        const QString p = NuovoArchivio();
        const QString programma = CartellaProva() + "programma-senza-img";
        QDir().mkpath(programma);
        // Builds a program folder that is complete except for "img" by linking every other entry,
        // so the pictures are the only thing missing.
        for (const QFileInfo& voce :
             QDir(CartellaProgramma())
                 .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
            if (voce.fileName() != "img")
                QFile::link(voce.absoluteFilePath(), programma + '/' + voce.fileName());
        // Checks the set-up itself: a start that succeeded with the pictures present, or failed
        // for want of zoq.ini, would prove nothing.
        QVERIFY(!QFileInfo::exists(programma + "/img"));
        QVERIFY(QFileInfo::exists(programma + "/zoq.ini"));
        win::ImpostaCartellaProgramma(programma);
        // The set-up wizard, with its pictures, comes up too.
        zoqtest::GuidaImpostazioni guida;
        QWidget* mago = nullptr;
        // The wizard is closed as soon as it appears, so that the start can go on. The pointer is
        // kept only to show that it came up and must not be used after the close.
        guida.Quando([&](QWidget* w) {
            mago = w;
            w->close();
        });
        const bool avviato = Avvia({p});
        win::ImpostaCartellaProgramma(CartellaProgramma());
        QVERIFY(avviato);
        QVERIFY(mago);
        QVERIFY(Visibile("frmMain"));
        QCOMPARE(c.Chiamate().size(), 0);
        ChiudiProgramma();
    }

    void finestraAbout() {
        frmAbout& f = frmAbout::Istanza();
        QCOMPARE(f.findChild<QLabel*>("panVersione")->text(), QString("Versione 5.0 Revisione 18"));
        const QSize immagine = QImage(CartellaProgramma() + "img/about.jpg").size();
        // The size is read from the file instead of being written here, so a new picture does not
        // break the test.
        QCOMPARE(f.size(), immagine);
        f.show();
        // A click on the picture does not just hide the splash, it unloads it.
        QTest::mouseClick(f.Picture1, Qt::LeftButton);
        QVERIFY(!frmAbout::Caricata());
    }
};

// The class with Q_OBJECT is declared in this source and not in a header, so the moc output has to
// be included here, after the class.
ZOQ_TEST(tst_modMain)
#include "tst_modMain.moc"
