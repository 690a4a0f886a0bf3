#include "platform/FileRegolare.h"

#include <sys/stat.h>

#include <QFile>

QString MotivoNonRegolare(const QString& percorso) {
    struct stat st {};
    if (percorso.isEmpty() || ::stat(QFile::encodeName(percorso).constData(), &st) != 0 ||
        S_ISREG(st.st_mode))
        return QString();
    const char* tipo = S_ISDIR(st.st_mode)                          ? "una cartella"
                       : S_ISFIFO(st.st_mode)                       ? "una pipe (FIFO)"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "un dispositivo"
                       : S_ISSOCK(st.st_mode)                       ? "un socket"
                                                                    : "un oggetto speciale";
    return percorso + QStringLiteral(" non è un file regolare ma ") + QString::fromUtf8(tipo) +
           QStringLiteral(": non può essere aperto.");
}
