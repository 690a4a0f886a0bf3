#include "platform/SistemaFile.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// The kernel's magic numbers of statfs's f_type.
constexpr long kMagiaMsdos = 0x4d44;     // msdos and vfat
constexpr long kMagiaFuse = 0x65735546;  // fuse and fuseblk

// The nearest folder that is there: a file's own, or one not made yet.
QString CartellaEsistente(const QString& percorso) {
    QString p = QFileInfo(percorso).absoluteFilePath();
    while (!p.isEmpty() && !QFileInfo(p).isDir()) {
        const QString su = QFileInfo(p).absolutePath();
        if (su == p) break;
        p = su;
    }
    return p;
}

// The fstype of the mount of device dev in the mount table: each line is
// "id parent major:minor root point options... - fstype source options".
QString TipoMontaggio(dev_t dev) {
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QString numero = QStringLiteral("%1:%2").arg(major(dev)).arg(minor(dev));
    const QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& riga : righe) {
        const QStringList campi = riga.split(QLatin1Char(' '));
        if (campi.size() < 3 || campi.at(2) != numero) continue;
        const qsizetype trattino = campi.indexOf(QStringLiteral("-"), 3);
        if (trattino >= 0 && trattino + 1 < campi.size()) return campi.at(trattino + 1);
    }
    return QString();
}

SistemaFile Fat() { return SistemaFile{QStringLiteral("FAT"), kFileMassimoFat, false}; }

}  // namespace

bool TipoFat(const QString& tipo) {
    QString t = tipo.toLower();
    for (const QLatin1String prefisso : {QLatin1String("fuse."), QLatin1String("fuseblk.")})
        if (t.startsWith(prefisso)) t = t.mid(prefisso.size());
    return t == QLatin1String("vfat") || t == QLatin1String("msdos") || t == QLatin1String("fat") ||
           t == QLatin1String("fusefat");
}

SistemaFile SistemaDellaCartella(const QString& cartella) {
    const QByteArray p = QFile::encodeName(CartellaEsistente(cartella));
    struct statfs fs {};
    if (p.isEmpty() || ::statfs(p.constData(), &fs) != 0) return {};
    if (long(fs.f_type) == kMagiaMsdos) return Fat();
    if (long(fs.f_type) != kMagiaFuse) return {};
    struct stat st {};
    if (::stat(p.constData(), &st) != 0) return {};
    return TipoFat(TipoMontaggio(st.st_dev)) ? Fat() : SistemaFile{};
}
