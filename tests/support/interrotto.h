#pragma once
// An archive as a writer killed in the middle of a transaction leaves it:
// the file already holds pages of the unfinished write, and "<name>-journal"
// beside it holds what undoes them. Opened alone, the file is damaged.
// Written by the program, or by the sqlcipher tool.

#include <QString>

namespace zoqtest {

// Makes it at percorso (which must not exist), with the access code when one
// is given. The committed rows: 3000 agenda days, each note "nota <n>".
void ArchivioInterrotto(const QString& percorso, const QString& codice = QString());
// The sqlcipher tool (the engine of 2016 of the earlier builds) killed in
// the middle of a write too large for its cache, on the closed archive at
// percorso: "<name>-journal" stays beside it, and the file holds pages of
// the unfinished write. The write is scrittura (SQL, run after the code),
// by default every note of T_Agenda made longer and the first two years'
// notes deleted.
void StrumentoInterrotto(const QString& percorso, const QString& codice = QString(),
                         const QString& scrittura = QString());
// PRAGMA integrity_check of a closed archive: "ok", or the first problem.
QString Integrita(const QString& percorso, const QString& codice = QString());

}  // namespace zoqtest
