// Names of archives and files are shown as they are written: a name that
// reads like markup (a picture of the disk, bold letters) is shown letter
// for letter by the access-code prompts, the backup and recovery windows, the
// manager and the main window's title, and the picture it names is never
// opened.
#include <sys/inotify.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QTextDocument>
#include <QWindow>

#include "archives/ManArcConfig.h"
#include "archives/ModificaCodiceAccesso.h"
#include "archives/bManArc.h"
#include "archives/frmManArcCopieSicEsegui.h"
#include "archives/frmManarc.h"
#include "platform/jet/jet.h"
#include "register/frmMain.h"
#include "tests/archives/Prove.h"
#include "tests/support/ambiente.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/finestre.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// What a label shows: its text as written when it shows plain text, the
// text of the document it makes of it when it reads it as markup.
QString Mostrato(const QLabel* l) {
    const bool marcatura = l->textFormat() == Qt::RichText ||
                           (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    if (!marcatura) return l->text();
    QTextDocument d;
    d.setHtml(l->text());
    return d.toPlainText();
}

// The picture a name points at, in the folder the names are read from
// (the process's current folder), watched for any opening.
class Figura {
public:
    Figura() : cartella_(QDir::currentPath()) {
        const QString qui = NuovaCartella();
        QImage(4, 4, QImage::Format_RGB32).save(qui + "probe.png");
        QDir::setCurrent(qui);
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(fd_, QFile::encodeName(qui + "probe.png").constData(), IN_OPEN);
    }
    ~Figura() {
        ::close(fd_);
        QDir::setCurrent(cartella_);
    }
    bool Aperta() {
        char b[4096];
        return ::read(fd_, b, sizeof b) > 0;
    }

private:
    QString cartella_;
    int fd_ = -1;
};

// Shows a window whole, its pictures drawn, as a screen would.
void Disegna(QWidget* w) { (void)w->grab(); }

}  // namespace

class tst_NomiComeScritti : public QObject {
    Q_OBJECT
private slots:
    void init() { ManArcDiProva(CartellaProva()); }

    void nomi_data() {
        QTest::addColumn<QString>("nome");
        QTest::newRow("figura") << "<img src=probe.png>Casa.zoq";
        QTest::newRow("grassetto") << "<b>Casa<i>.zoq";
    }

    // The access-code prompt at the opening and at a change of code.
    void nomi() {
        QFETCH(QString, nome);
        Figura figura;
        Copione c;
        Finestre f;
        const QString p = ArchivioCon(nome, "ABC");
        QStringList mostrati;
        const auto leggi = [&](QWidget* w) {
            Disegna(w);
            mostrati << Mostrato(w->findChild<QLabel*>("lblDesc"));
            w->close();
        };
        f.Quando("frmManArcAskPwd", leggi);
        QCOMPARE(RichiediPWD(p), QString());

        {
            jet::DatabasePtr db = jet::OpenDatabase(p, true, false, ";pwd=ABC");
            QString percorso = p, codice = "ABC";
            f.Quando("frmManArcAskPwd", leggi);
            c.Rispondi("MsgBox", win::Pulsante::OK);  // the code closed: no code typed
            ModificaCodiceAccesso(db, percorso, codice);
            db->Close();
        }
        QCOMPARE(f.Rimaste(), 0);
        QVERIFY(!figura.Aperta());
        QCOMPARE(mostrati,
                 (QStringList{
                     "Digitare codice di accesso dell'archivio: " + nome + " ",
                     "Digitare il codice di accesso attualmente in uso per l'archivio " + nome}));
    }

    // The backup window names the archive and the zip with their paths.
    void copia_data() { nomi_data(); }
    void copia() {
        QFETCH(QString, nome);
        Figura figura;
        Copione c;
        const QString p = ArchivioCon(nome);
        const QString zip = NuovaCartella() + nome + ".zoz";
        QVERIFY(frmManArcCopieSicEsegui::Avvia(p, zip));
        frmManArcCopieSicEsegui& w = frmManArcCopieSicEsegui::Istanza();
        const auto scarica = qScopeGuard([] { frmManArcCopieSicEsegui::Scarica(); });
        w.show();
        Disegna(&w);
        w.hide();
        QVERIFY(!figura.Aperta());
        QCOMPARE(Mostrato(w.lblSource), p);
        QCOMPARE(Mostrato(w.lblDest), zip);
    }

    // The recovery window of a file that is no archive.
    void recupero_data() { nomi_data(); }
    void recupero() {
        QFETCH(QString, nome);
        Figura figura;
        Copione c;
        Finestre f;
        const QString p = NuovaCartella() + nome;
        {
            QFile t(p);
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write("non un archivio\n");
        }
        QString descrizione, percorso;
        f.Quando("frmManArcRecupero", [&](QWidget* w) {
            Disegna(w);
            descrizione = Mostrato(w->findChild<QLabel*>("lblDsc"));
            percorso = Mostrato(w->findChild<QLabel*>("lblio"));
            w->findChild<QAbstractButton*>("cmdUscita")->click();
        });
        jet::DatabasePtr db;
        QString aperto = p, codice;
        short versione = 0;
        QVERIFY(!bManArc(ModoApertura::Percorso, db, aperto, versione, codice, false));
        QCOMPARE(f.Nomi(), QStringList{"frmManArcRecupero"});
        QVERIFY(!figura.Aperta());
        QVERIFY2(descrizione.startsWith("Errore nr.3343:") &&
                     descrizione.endsWith(" durante apertura " + p),
                 qPrintable(descrizione));
        QCOMPARE(percorso, p);
    }

    // The manager names the folder it lists.
    void gestione_data() { nomi_data(); }
    void gestione() {
        QFETCH(QString, nome);
        Figura figura;
        Copione c;
        const QString cartella = NuovaCartella() + nome + "/";
        QVERIFY(QDir().mkpath(cartella));
        QVERIFY(QFile::copy(CartellaProgramma() + "master.db", cartella + "Casa.zoq"));
        ManArcConfig().DirCorrente = cartella;
        frmManarc& f = frmManarc::Istanza();
        const auto scarica = qScopeGuard([] { frmManarc::Scarica(); });
        f.show();
        Disegna(&f);
        f.hide();
        QVERIFY(!figura.Aperta());
        QCOMPARE(Mostrato(f.panDir), " " + cartella);
    }

    // The main window's title names the open archive, "[*]" included.
    void titolo() {
        ArchivioAperto a(ArchivioCon("Casa[*].zoq"));
        frmMain& f = frmMain::Istanza();
        f.Aggiorna();
        f.winId();
        QVERIFY2(f.windowHandle()->title().endsWith(" - Archivio in uso: Casa[*].zoq"),
                 qPrintable(f.windowHandle()->title()));
    }
};

ZOQ_TEST(tst_NomiComeScritti)
#include "tst_NomiComeScritti.moc"
