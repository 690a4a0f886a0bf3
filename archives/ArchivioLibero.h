#pragma once
// Whether anyone else holds an archive, before the manager works on its file.

#include <QString>

// False, after telling the user, when anyone else has the archive open,
// shared or exclusive, or another program is writing it (ArchivioInUso): the
// manager renames, deletes and repairs only an archive nobody uses. A journal
// left by a writer that died is rolled back on the way.
bool bArchivioLibero(const QString& percorso);
// What the user is told of an archive that another program or user holds.
inline const QString TestoArchivioInUso = QStringLiteral(
    "Impossibile aprire un archivio già in uso da parte di un altro programma o utente!");
