#pragma once
// The archives of a folder, as the manager lists them.

#include <QString>
#include <QStringList>

// The archive files of the folder: regular, not hidden, their names ending
// with the extension (letter case ignored), sorted by name.
QStringList ElencoArchivi(const QString& cartella, const QString& estensione);
