// The video lessons with a scripted player and test folders as volumes:
// the list from the settings, the folder search with its prompt, the
// not-found question, the player's failures and its events.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <new>

#include "guide/AperturaGuida.h"
#include "guide/LettoreVideo.h"
#include "guide/frmGuidaVideo.h"
#include "platform/errore.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Volumi.h"
#include "register/Aperture.h"
#include "register/ComandiVarie.h"
#include "startup/DatiArchivio.h"
#include "startup/modIni.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Drives the video lessons window and the menu command that opens it against scripted parts:
// Copione answers the message boxes and the web openings, LettoreProva plays the part of the
// player. A test first builds a Lezioni, which writes the ini, makes the volume folders and
// installs the player's factory, and then queues the answers before the call that will ask for
// them. The window gets its player from that factory, so the tests steer and read it through
// LettoreProva's static fields, which Lezioni resets. Lezioni's destructor closes the window and
// removes the hooks, so it has to outlive the use of the window.
const QString kInserire = "Inserire il CD-Rom originale 'VOBRA' contenente 'Vobra Fintello' nel "
                          "lettore CD.";

// A player that plays nothing: it logs the commands and fails on request. The log and the switches
// are static because the window creates the object through the factory, so a test can set them
// before any player exists.
class LettoreProva : public LettoreVideo {
public:
    explicit LettoreProva(QWidget* finestra) : video_(new QWidget(finestra)), barra_(new QWidget(finestra)) {
        video_->setObjectName("video");
        barra_->setObjectName("mmc");
        barra_->setFocusPolicy(Qt::StrongFocus);
    }
    bool ComandoMCI(const QString& c, QString* motivo) override {
        // Logged before the outcome is decided, so refused commands appear too. Open carries the
        // path last given to ImpostaFile, which lets one list check both the order of the commands
        // and the file chosen.
        Comandi << (c == "Open" ? "Open " + file_ : c);
        // An unusable player shows itself at Close, the first command of the sequence, and gives
        // no reason in motivo.
        if (c == "Close" && !Utilizzabile) return false;
        if (c == "Open" && !Apribile) {
            if (motivo) *motivo = "Could not demultiplex stream.";
            return false;
        }
        return true;
    }
    void ImpostaFile(const QString& f) override { file_ = f; }
    QSize DimensioneSorgente(QString* motivo) override {
        // The blanks around the reason are deliberate: guastiDelLettore expects the message
        // without the trailing one, so the text has to be trimmed before it is shown.
        if (!Dimensione.isValid() && motivo) *motivo = " formato sconosciuto ";
        return Dimensione;
    }
    QWidget* Video() override { return video_; }
    QWidget* Barra() override { return barra_; }

    static inline QStringList Comandi;
    static inline bool Utilizzabile = true;
    static inline bool Apribile = true;
    static inline QSize Dimensione = QSize(352, 288);

private:
    QWidget* video_;
    QWidget* barra_;
    QString file_;
};

// A program folder with zoq.ini's [GuidaVideo], volumes of test folders,
// the scripted player; the hive's LocationDrive cleared.
struct Lezioni {
    Copione copione;
    QString base = CartellaProva() + "lezioni/";
    QStringList volumi;
    explicit Lezioni(const QStringList& voci, const QString& radice = QString(),
                     int volumiDiProva = 2) {
        // Files and volumes left by an earlier test would change what the search finds, so the
        // tree is rebuilt from nothing.
        QDir(base).removeRecursively();
        QDir().mkpath(base + "programma");
        for (int i = 0; i < volumiDiProva; ++i) {
            // Each root ends with a slash, as in "vol0/" and "vol1/", while LocationDir begins
            // with one; the paths expected in elenco have a single slash between the two.
            volumi << base + QString("vol%1/").arg(i);
            QDir().mkpath(volumi.last() + "filmati");
        }
        // The lambda reads volumi through this at the time of the call, so the fixture must stay
        // where it was built and the destructor must unset the hook.
        win::ImpostaRadiciVolumi([this] { return volumi; });
        QFile f(base + "programma/zoq.ini");
        f.open(QIODevice::WriteOnly);
        f.write(("[Application]\nIndirizzoVideoLezioni=https://www.vobra.example/software/zoq/"
                 "filmati/index.asp\n[GuidaVideo]\nLocationDrive=" + radice +
                 "\nLocationDir=/filmati\n" + voci.join('\n') + "\n")
                    .toUtf8());
        f.close();
        win::ImpostaCartellaProgramma(base + "programma");
        IniFile(base + "programma/zoq.ini");
        IniSezione("GuidaVideo");
        // The key is written through modIni as well as in the file, so that a root kept by an
        // earlier test does not win over radice. IniScrivi takes only key and value: the file and
        // the section are those chosen by the two calls above.
        IniScrivi("LocationDrive", radice);
        ImpostaFabbricaLettore([](QWidget* w) { return std::make_unique<LettoreProva>(w); });
        // Static fields outlive the test that changed them; without this reset the failures set in
        // guastiDelLettore would carry over into whatever runs next.
        LettoreProva::Comandi.clear();
        LettoreProva::Utilizzabile = LettoreProva::Apribile = true;
        LettoreProva::Dimensione = QSize(352, 288);
    }
    ~Lezioni() {
        if (frmGuidaVideo* f = frmGuidaVideo::Attuale()) f->close();
        // Carries out a deletion posted by the close at once, with no event loop running, so that
        // the window is gone before the factory, the volumes and the script it relies on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ImpostaFabbricaLettore({});
        win::ImpostaRadiciVolumi({});
        win::ImpostaCartellaProgramma(CartellaProgramma());
    }
    // Puts a four-byte file in the volume's "filmati" folder. The scripted player never reads it,
    // so only its presence counts; volume must be an index into volumi.
    void File(int volume, const QString& nome) {
        QFile f(volumi[volume] + "filmati/" + nome);
        f.open(QIODevice::WriteOnly);
        f.write("RIFF");
    }
    QString Radice() {
        IniFile(base + "programma/zoq.ini");
        IniSezione("GuidaVideo");
        // The default "?" tells a missing key from one that is present but empty.
        return IniLeggiStr("LocationDrive", "?");
    }
};

QStringList Titoli(QComboBox* c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
    return r;
}

}  // namespace

class tst_frmGuidaVideo : public QObject {
    Q_OBJECT
private slots:
    // Entries without a title are left out; the second title plays the
    // third file; on first showing the list opens by itself.
    void elenco() {
        Lezioni l({"NumFiles=3", "File1=uno.avi", "Desc1=Primo", "File2=due.avi",
                   "File3=tre.avi", "Desc3=Terzo"});
        // Only the first lesson's file is created. That is enough to settle the root on volume 1,
        // and the path of "tre.avi" is then built from that root although no such file exists.
        l.File(1, "uno.avi");
        l.copione.Rispondi("MsgBox", win::Pulsante::OK);
        frmGuidaVideo::Mostra(0);
        frmGuidaVideo* f = frmGuidaVideo::Attuale();
        QVERIFY(f && f->isVisible());
        QCOMPARE(Titoli(f->cboFiles), (QStringList{"Primo", "Terzo"}));
        // The popup opens only once events are processed, after Mostra has returned, hence the
        // waiting form of the check.
        QTRY_VERIFY(f->cboFiles->view()->isVisible());
        f->cboFiles->hidePopup();
        f->cboFiles->setCurrentIndex(1);
        // The click handler is called by hand. The exact list below holds one Close, Open, Play
        // sequence, so neither the showing nor the change of index may send commands to the
        // player.
        f->cboFiles_Click();
        QCOMPARE(LettoreProva::Comandi,
                 (QStringList{"Close", "Open " + l.volumi[1] + "filmati/tre.avi", "Play"}));
        QCOMPARE(f->Lettore().Video()->size(), QSize(352, 288));
        // The events of the player's own play button.
        f->Lettore().PlayClick();
        // The list is locked while a film plays and freed by Done, so another lesson cannot be
        // picked midway.
        QVERIFY(!f->cboFiles->isEnabled());
        f->Lettore().Done();
        QVERIFY(f->cboFiles->isEnabled());
        // Shown again while open: the list afresh, the popup not again.
        frmGuidaVideo::Mostra(0);
        QCOMPARE(Titoli(f->cboFiles), (QStringList{"Primo", "Terzo"}));
        // Gives a popup that was wrongly queued the chance to open before its absence is checked.
        QCoreApplication::processEvents();
        QVERIFY(!f->cboFiles->view()->isVisible());
    }

    // 150 lessons, all listed.
    void centocinquanta() {
        QStringList voci{"NumFiles=150"};
        // arg replaces both %1 in a string, so i = 150 gives "File150=f150.avi" and
        // "Desc150=Lezione 150".
        for (int i = 1; i <= 150; ++i)
            voci << QString("File%1=f%1.avi").arg(i) << QString("Desc%1=Lezione %1").arg(i);
        Lezioni l(voci);
        l.File(0, "f1.avi");
        l.copione.Rispondi("MsgBox", win::Pulsante::OK);
        frmGuidaVideo::Mostra(0);
        QCOMPARE(frmGuidaVideo::Attuale()->cboFiles->count(), 150);
        QCOMPARE(frmGuidaVideo::Attuale()->cboFiles->itemText(149), "Lezione 150");
    }

    // Found on the second volume after the prompt; that root is kept and
    // the next showing asks nothing.
    void ricerca() {
        Lezioni l({"NumFiles=1", "File1=uno.avi", "Desc1=Primo"}, "/nessun/disco");
        l.File(1, "uno.avi");
        l.copione.Rispondi("MsgBox", win::Pulsante::OK);
        frmGuidaVideo::Mostra(0);
        QVERIFY(l.copione.Ultima("MsgBox").Argomenti["testo"].toString().startsWith(kInserire));
        QVERIFY(frmGuidaVideo::Attuale()->isVisible());
        QCOMPARE(l.Radice(), l.volumi[1]);
        // The window must be really gone, not just hidden, so that the next Mostra builds a new
        // one and has to take the root from the settings.
        frmGuidaVideo::Attuale()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmGuidaVideo::Mostra(0);
        // Still the single box of the first showing: the count covers both.
        QCOMPARE(l.copione.Conta("MsgBox"), 1);
        QVERIFY(frmGuidaVideo::Attuale()->isVisible());
    }

    // No lesson listed (none, or none with both file and title): one box
    // that says so and offers the web page, no prompt for a medium. Listed
    // but found nowhere: the prompt, then the not-found question. Yes opens
    // the web page; no window either way.
    void senzaLezioni_data() {
        QTest::addColumn<QStringList>("voci");
        QTest::addColumn<bool>("web");
        QTest::addColumn<QStringList>("messaggi");
        const QString domanda = "\r\rVuoi scaricare i filmati direttamente da Internet?";
        const QString nessuna = "Nessuna lezione video è installata con il programma." + domanda;
        QTest::newRow("nessuna") << QStringList{"NumFiles=0"} << true << QStringList{nessuna};
        QTest::newRow("nessuna, no") << QStringList{"NumFiles=0"} << false << QStringList{nessuna};
        // Lesson 1 has a file but no title, lesson 2 a title but no file, so NumFiles=2 still
        // yields no lesson at all.
        QTest::newRow("incomplete")
            << QStringList{"NumFiles=2", "File1=uno.avi", "Desc2=Secondo"} << false
            << QStringList{nessuna};
        QTest::newRow("non trovate")
            << QStringList{"NumFiles=1", "File1=uno.avi", "Desc1=Primo"} << true
            << QStringList{kInserire, "Il disco contenente i file AVI di animazione per la "
                                      "guida multimediale non è stato trovato!"};
    }
    void senzaLezioni() {
        QFETCH(QStringList, voci);
        QFETCH(bool, web);
        QFETCH(QStringList, messaggi);
        // The volumes exist but their "filmati" folders stay empty, so a listed file is found on
        // neither.
        Lezioni l(voci);
        // Answers are queued in the order of the boxes: for "non trovate" that is OK to the
        // prompt, then Yes to the question. The other rows have just the question.
        if (messaggi.size() > 1) l.copione.Rispondi("MsgBox", win::Pulsante::OK);
        l.copione.Rispondi("MsgBox", web ? win::Pulsante::Si : win::Pulsante::No);
        if (web) l.copione.Rispondi("ApriIndirizzo", win::EsitoIndirizzo::Aperto);
        frmGuidaVideo::Mostra(0);
        const auto m = l.copione.Chiamate("MsgBox");
        // Comes before the loop because a mismatch ends the test here, which keeps messaggi[i]
        // within range.
        QCOMPARE(m.size(), messaggi.size());
        for (int i = 0; i < m.size(); ++i)
            QVERIFY2(m[i].Argomenti["testo"].toString().startsWith(messaggi[i]),
                     qPrintable(m[i].Argomenti["testo"].toString()));
        QCOMPARE(m.last().Argomenti["titolo"].toString(), "Guida multimediale");
        QCOMPARE(m.last().Argomenti["pulsanti"].toInt(), int(win::Pulsanti::SiNo));
        QVERIFY(m.last().Argomenti["testo"].toString().endsWith(
            "Vuoi scaricare i filmati direttamente da Internet?"));
        QCOMPARE(l.copione.Conta("ApriIndirizzo"), web ? 1 : 0);
        if (web)
            QCOMPARE(l.copione.Ultima("ApriIndirizzo").Argomenti["indirizzo"].toUrl().toString(),
                     "https://www.vobra.example/software/zoq/filmati/index.asp");
        QVERIFY(!frmGuidaVideo::Attuale());
    }

    // The menu command: the window with the lessons on the installation,
    // else the web page.
    void comando() {
        Lezioni l({"NumFiles=1", "File1=uno.avi", "Desc1=Primo"});
        l.File(0, "uno.avi");
        RiempiApertureGuida();
        // This flag chooses the command's path: true tries the lessons window, false goes straight
        // to the web page.
        DatiArchivio().bMultimediaCDROM = true;
        l.copione.Rispondi("MsgBox", win::Pulsante::OK);
        mnuGuidaMultimediale_Click();
        QVERIFY(frmGuidaVideo::Attuale() && frmGuidaVideo::Attuale()->isVisible());
        frmGuidaVideo::Attuale()->close();
        DatiArchivio().bMultimediaCDROM = false;
        l.copione.Rispondi("ApriIndirizzo", win::EsitoIndirizzo::Aperto);
        mnuGuidaMultimediale_Click();
        // One opening in all, so the earlier run that showed the window did not open the page as
        // well.
        QCOMPARE(l.copione.Conta("ApriIndirizzo"), 1);
        // A window that raises its error leaves the web page; any other
        // failure is told.
        DatiArchivio().bMultimediaCDROM = true;
        aperture::frmGuidaVideo.Imposta([](short) { throw Errore(3043, "Errore del disco"); });
        l.copione.Rispondi("ApriIndirizzo", win::EsitoIndirizzo::Aperto);
        mnuGuidaMultimediale_Click();
        QCOMPARE(l.copione.Conta("ApriIndirizzo"), 2);
        // An exception that is not an Errore must not fall back on the web page: the count stays
        // at 2 and the box names the procedure.
        aperture::frmGuidaVideo.Imposta([](short) { throw std::bad_alloc(); });
        l.copione.Rispondi("MsgBox", win::Pulsante::OK);
        mnuGuidaMultimediale_Click();
        QCOMPARE(l.copione.Conta("ApriIndirizzo"), 2);
        QVERIFY(l.copione.Ultima("MsgBox").Argomenti["testo"].toString().contains(
            "Procedura: frmMain!mnuGuidaMultimediale_Click"));
        // The flag and the openers are global and outlive the fixture, so they are put back by
        // hand.
        DatiArchivio().bMultimediaCDROM = false;
        aperture::frmZumboMain.Svuota();
        aperture::frmZumboAutoUpdate.Svuota();
        aperture::frmGuidaVideo.Svuota();
    }

    // An unusable player closes the window; an unknown size is told; a file
    // the player refuses gets the Italian report with the player's words.
    void guastiDelLettore() {
        Lezioni l({"NumFiles=1", "File1=uno.avi", "Desc1=Primo"});
        l.File(0, "uno.avi");
        l.copione.Rispondi("MsgBox", win::Pulsante::OK);
        frmGuidaVideo::Mostra(0);
        frmGuidaVideo* f = frmGuidaVideo::Attuale();
        f->cboFiles->hidePopup();
        // A default QSize is invalid, which makes the player report its reason instead of a size.
        LettoreProva::Dimensione = QSize();
        l.copione.Rispondi("MsgBox", win::Pulsante::OK);
        f->cboFiles->setCurrentIndex(0);
        f->cboFiles_Click();
        QCOMPARE(l.copione.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Errore inizializzazione riproduttore video: formato sconosciuto");
        // Dimensione is still invalid here, yet the last box must be the one about loading: a
        // refused Open is reported in place of the unknown size.
        LettoreProva::Apribile = false;
        l.copione.Rispondi("MsgBox", win::Pulsante::OK);
        f->cboFiles_Click();
        const QString errore = l.copione.Ultima("MsgBox").Argomenti["testo"].toString();
        QVERIFY2(errore.contains("Descrizione: Impossibile caricare il filmato: Could not "
                                 "demultiplex stream.") &&
                     errore.contains("Procedura: File AVI: "),
                 qPrintable(errore));
        QVERIFY(f->isVisible());
        // Open is made to work again so that the failing Close alone accounts for the message and
        // for the closed window.
        LettoreProva::Apribile = true;
        LettoreProva::Utilizzabile = false;
        l.copione.Rispondi("MsgBox", win::Pulsante::OK);
        f->cboFiles_Click();
        QCOMPARE(l.copione.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Impossibile inizializzare il dispositivo video. Controllare che la "
                 "periferica di riproduzione video AVI sia installata correttamente!");
        QVERIFY(!f->isVisible());
    }
};

ZOQ_TEST(tst_frmGuidaVideo)
#include "tst_frmGuidaVideo.moc"
