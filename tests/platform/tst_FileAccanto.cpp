// The private copy the layer writes beside an archive (a change of access
// code, a compaction) cannot be redirected: a link planted again and again
// under the names such a copy would once have taken, by someone who shares
// the folder, never receives the archive's bytes.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <atomic>
#include <thread>

#include "platform/jet/jet.h"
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
};

ZOQ_TEST(tst_FileAccanto)
#include "tst_FileAccanto.moc"
