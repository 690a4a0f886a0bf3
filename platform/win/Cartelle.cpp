#include "platform/win/Cartelle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

namespace win {

namespace {

QString& cartellaImpostata() {
    static QString c;
    return c;
}

// The folder exists as a real folder of ours with mode 0700 (made so when
// missing, or when its mode is wider).
bool cartellaPrivata(const QString& percorso) {
    const QByteArray p = QFile::encodeName(percorso);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(p.constData(), 0700) != 0) return false;
    return true;
}

}  // namespace

QString CartellaProgramma() {
    if (!cartellaImpostata().isEmpty()) return cartellaImpostata();
    return QCoreApplication::applicationDirPath();
}

void ImpostaCartellaProgramma(const QString& cartella) {
    QString c = cartella;
    while (c.size() > 1 && c.endsWith('/')) c.chop(1);
    cartellaImpostata() = c;
}

QString CartellaDiSistema(int numero) {
    QString c;
    if (numero == 5)
        c = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    else if (numero == 26)
        c = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (c.isEmpty()) return QString();
    return c.endsWith('/') ? c : c + '/';
}

QString CartellaTemporanea() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString cartella;
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        cartella = runtime + QStringLiteral("/zoq5");
    else
        cartella = QDir::tempPath() + QStringLiteral("/zoq5-") + QString::number(::getuid());
    if (cartellaPrivata(cartella)) return cartella + '/';
    // Another user made that name first in a shared temporary folder (or
    // put a link or a file there): a private folder of the user's own
    // instead, the same for every instance of this user.
    const QString propria = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (propria.isEmpty() || !QDir().mkpath(propria)) return QString();
    cartella = propria + QStringLiteral("/zoq5-temp");
    return cartellaPrivata(cartella) ? cartella + '/' : QString();
}

bool NuovaCartellaPrivata(const QString& percorso) {
    return ::mkdir(QFile::encodeName(percorso).constData(), 0700) == 0;
}

unsigned ModoFileNuovo() {
    const mode_t maschera = ::umask(0);
    ::umask(maschera);
    return 0666 & ~maschera;
}

bool BloccatoDaProgrammaUfficio(const QString& percorso) {
    const QFileInfo info(percorso);
    return QFileInfo::exists(info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() +
                             QLatin1Char('#'));
}

}  // namespace win
