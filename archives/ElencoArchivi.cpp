/*
 * Lists archives by bare file name, without the path; a folder that does not exist gives an empty
 * list.
 */
#include <QDir>
#include <QFileInfo>

#include "archives/ElencoArchivi.h"

QStringList ElencoArchivi(const QString& cartella, const QString& estensione) {
    QStringList r;
    const QFileInfoList voci =
        QDir(cartella).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    // The size test drops a name that is only the extension.
    for (const QFileInfo& f : voci)
        if (f.isFile() && f.fileName().endsWith(estensione, Qt::CaseInsensitive) &&
            f.fileName().size() > estensione.size())
            r << f.fileName();
    return r;
}
