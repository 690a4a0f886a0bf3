/*
 * Tells what kind of object a path names from its stat mode alone, without opening it, and
 * MotivoNonRegolare builds its refusal around the kind TipoNonRegolare returns.
 */
#include "platform/FileRegolare.h"

#include <sys/stat.h>

#include <QFile>

QString TipoNonRegolare(const QString& percorso, bool seguiCollegamenti) {
    struct stat st {};
    const QByteArray p = QFile::encodeName(percorso);
    // The order matters: st holds a mode worth testing only once stat or lstat has succeeded.
    if (percorso.isEmpty() ||
        (seguiCollegamenti ? ::stat(p.constData(), &st) : ::lstat(p.constData(), &st)) != 0 ||
        S_ISREG(st.st_mode))
        return QString();
    // stat reports a link's target, so a link to a folder gives "una cartella" when followed and
    // "un collegamento simbolico" only through lstat.
    const char* tipo = S_ISDIR(st.st_mode)                          ? "una cartella"
                       : S_ISLNK(st.st_mode)                        ? "un collegamento simbolico"
                       : S_ISFIFO(st.st_mode)                       ? "una pipe (FIFO)"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "un dispositivo"
                       : S_ISSOCK(st.st_mode)                       ? "un socket"
                                                                    : "un oggetto speciale";
    return QString::fromUtf8(tipo);
}

QString MotivoNonRegolare(const QString& percorso) {
    const QString tipo = TipoNonRegolare(percorso);
    if (tipo.isEmpty()) return QString();
    return percorso + QStringLiteral(" non è un file regolare ma ") + tipo +
           QStringLiteral(": non può essere aperto.");
}
