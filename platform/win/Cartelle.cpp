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
    return cartellaPrivata(cartella) ? cartella + '/' : QString();
}

bool BloccatoDaProgrammaUfficio(const QString& percorso) {
    const QFileInfo info(percorso);
    return QFileInfo::exists(info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() +
                             QLatin1Char('#'));
}

}  // namespace win
