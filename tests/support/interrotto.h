#pragma once
// An archive as a writer killed in the middle of a transaction leaves it:
// the file already holds pages of the unfinished write, and "<name>-journal"
// beside it holds what undoes them. Opened alone, the file is damaged.

#include <QString>

namespace zoqtest {

// Makes it at percorso (which must not exist), with the access code when one
// is given. The committed rows: 3000 agenda days, each note "nota <n>".
void ArchivioInterrotto(const QString& percorso, const QString& codice = QString());
// PRAGMA integrity_check of a closed archive: "ok", or the first problem.
QString Integrita(const QString& percorso, const QString& codice = QString());

}  // namespace zoqtest
