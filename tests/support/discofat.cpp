/*
 * Builds a FAT32 disk out of an ordinary file by running outside programs. The constructor finds
 * the tools, creates the image, formats it, mounts it on a folder beside it and checks the mount.
 * An empty motivo_ means that nothing has failed so far, so a reason set at one stage holds back
 * formatting and mounting. The destructor detaches the disk before it deletes the folder and the
 * image.
 */
#include "tests/support/discofat.h"

#include <sys/statfs.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <atomic>

#include "tests/support/ambiente.h"

namespace zoqtest {

namespace {

constexpr long kMagiaFuse = 0x65735546;
const QStringList kCartelleSistema = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                      QStringLiteral("/usr/bin"), QStringLiteral("/bin")};

// The search path comes first. The system folders are a second try, because an ordinary user's
// path often lacks the sbin ones. Empty when neither has the program.
QString Programma(const QString& nome) {
    QString p = QStandardPaths::findExecutable(nome);
    return p.isEmpty() ? QStandardPaths::findExecutable(nome, kCartelleSistema) : p;
}

// Runs a program to its end; its output when it failed, else "".
QString Esegui(const QString& programma, const QStringList& argomenti) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programma, argomenti);
    // False after 60 seconds, but also when the program could not start, so both cases give this
    // message.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return programma + QStringLiteral(": non è terminato");
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return QString();
    const QString uscita = QString::fromLocal8Bit(p.readAll()).trimmed();
    return programma + QStringLiteral(": ") +
           (uscita.isEmpty() ? QStringLiteral("errore") : uscita);
}

// Tells a mounted folder from a plain one by the type of the file system it lies on.
bool SuFuse(const QString& cartella) {
    struct statfs fs {};
    return ::statfs(QFile::encodeName(cartella).constData(), &fs) == 0 &&
           long(fs.f_type) == kMagiaFuse;
}

}  // namespace

DiscoFat::DiscoFat(qint64 dimensione) {
    // Numbers the disks of one process, so several can live together: fat1.img with fat1/, then
    // fat2.img with fat2/.
    static std::atomic<int> n{0};
    const QString radice = CartellaProva() + QStringLiteral("fat%1").arg(++n);
    immagine_ = radice + QStringLiteral(".img");
    punto_ = radice + QStringLiteral("/");
    const QString mkfs = Programma(QStringLiteral("mkfs.vfat"));
    const QString fusefat = Programma(QStringLiteral("fusefat"));
    fusermount_ = Programma(QStringLiteral("fusermount"));
    if (fusermount_.isEmpty()) fusermount_ = Programma(QStringLiteral("fusermount3"));
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
        motivo_ = QStringLiteral("no /dev/fuse here: no FAT disk can be mounted");
    else if (fusefat.isEmpty() || fusermount_.isEmpty() || mkfs.isEmpty())
        motivo_ = QStringLiteral(
            "fusefat, fusermount or mkfs.vfat missing (packages fusefat, "
            "dosfstools): no FAT disk");
    if (!motivo_.isEmpty()) return;
    QFile f(immagine_);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(dimensione)) {
        motivo_ = QStringLiteral("the disk's image cannot be made");
        return;
    }
    f.close();
    QDir().mkpath(punto_);
    motivo_ = Esegui(mkfs, {QStringLiteral("-F"), QStringLiteral("32"), immagine_});
    if (motivo_.isEmpty())
        motivo_ = Esegui(fusefat, {QStringLiteral("-o"), QStringLiteral("rw+"), immagine_, punto_});
    // An exit code of 0 from fusefat is not enough: the folder itself must now lie on FUSE.
    montato_ = motivo_.isEmpty() && SuFuse(punto_);
    if (!montato_ && motivo_.isEmpty()) motivo_ = QStringLiteral("fusefat mounted nothing");
}

DiscoFat::~DiscoFat() {
    // Lazily: a file the test left open does not keep the disk.
    if (montato_) Esegui(fusermount_, {QStringLiteral("-u"), QStringLiteral("-z"), punto_});
    QDir().rmdir(punto_);
    QFile::remove(immagine_);
}

}  // namespace zoqtest
