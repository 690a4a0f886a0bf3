// The private copy the layer writes beside an archive (a change of access
// code, a compaction) cannot be redirected: a link planted again and again
// under the names such a copy would once have taken, by someone who shares
// the folder, never receives the archive's bytes.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <atomic>
#include <thread>

#include "platform/jet/jet.h"
#include "tests/support/altroutente.h"
#include "tests/support/ambiente.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Someone else in the folder: puts the links back as fast as they go.
class Piantatore {
public:
    Piantatore(const QString& archivio, const QString& bersaglio) {
        const QFileInfo fi(archivio);
        for (int n = 0; n < 3; ++n)
            nomi_.push_back(QFile::encodeName(fi.absolutePath() + "/." + fi.fileName() + ".zoqtmp" +
                                              QString::number(n)));
        const QByteArray b = QFile::encodeName(bersaglio);
        filo_ = std::thread([this, b] {
            while (!fine_)
                for (const QByteArray& n : nomi_) ::symlink(b.constData(), n.constData());
        });
    }
    ~Piantatore() {
        fine_ = true;
        filo_.join();
        for (const QByteArray& n : nomi_) ::unlink(n.constData());
    }

private:
    std::vector<QByteArray> nomi_;
    std::atomic<bool> fine_{false};
    std::thread filo_;
};

}  // namespace

class tst_FileAccanto : public QObject {
    Q_OBJECT
private slots:
    void collegamentiPiantati() {
        const QString cartella = NuovoPercorso(QString()) + "/";
        QVERIFY(QDir().mkpath(cartella));
        const QString p = cartella + "Casa.zoq";
        QVERIFY(QFile::copy(CopiaMaster(), p));
        const QString bersaglio = NuovoPercorso(".bersaglio");
        {
            Piantatore altri(p, bersaglio);
            for (int i = 0; i < 10; ++i) {
                jet::DatabasePtr db = jet::OpenDatabase(p, true, false, i % 2 ? ";pwd=ABC" : "");
                db->NewPassword(i % 2 ? "ABC" : "", i % 2 ? "" : "ABC");
                db->Close();
            }
            jet::CompactDatabase(p, cartella + "Compatto.zoq", QString());
        }
        QVERIFY(!QFileInfo::exists(bersaglio));
        QVERIFY(!QFileInfo(p).isSymLink());
        jet::DatabasePtr db = jet::OpenDatabase(p, false, true);
        QVERIFY(db->OpenRecordset("SELECT count(*) FROM T_Risorse", jet::dbOpenSnapshot)
                    ->Fields(0)
                    .Value()
                    .isValid());
        db->Close();
        QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{"Casa.zoq", "Compatto.zoq"}));
    }

    // The copy that takes an archive's place keeps the archive's mode when
    // the archive is the user's own; in the place of another user's file
    // (everyone's to read and write, in a folder a family shares) it takes
    // nothing of it, and a new copy is the user's alone.
    void modoDelleCopie() {
        AltroUtente altro;
        ZOQ_RICHIEDI_UTENTE(altro);
        const QString gruppo = altro.CartellaDelGruppo();
        QFile master(CopiaMaster());
        QVERIFY(master.open(QIODevice::ReadOnly));
        const QByteArray byte = master.readAll();
        const QString suo = gruppo + "Suo.zoq";
        QVERIFY(altro.CreaFile(suo, byte, 0666));
        const QString mio = gruppo + "Mio.zoq";
        QVERIFY(QFile::copy(master.fileName(), mio));
        ::chmod(QFile::encodeName(mio).constData(), 0640);
        for (const QString& p : {suo, mio}) {
            jet::DatabasePtr db = jet::OpenDatabase(p, true, false);
            db->NewPassword("", "ABC");
            db->Close();
        }
        const auto modo = [](const QString& p) {
            struct stat st {};
            ::stat(QFile::encodeName(p).constData(), &st);
            return QString("%1 %2").arg(st.st_mode & 0777, 0, 8).arg(st.st_uid == ::geteuid());
        };
        QCOMPARE(modo(suo), QString("600 1"));
        QVERIFY(!altro.PuoLeggere(suo));
        QCOMPARE(modo(mio), QString("640 1"));
        jet::CompactDatabase(mio, gruppo + "Compatto.zoq", ";pwd=ABC");
        QCOMPARE(modo(gruppo + "Compatto.zoq"), QString("600 1"));
    }
};

ZOQ_TEST(tst_FileAccanto)
#include "tst_FileAccanto.moc"
