#pragma once
// Starting programs: by path, with arguments as separate items and no shell,
// so no character of an argument can add arguments or commands.

#include <QString>
#include <QStringList>

namespace win {

// Starts the program detached; its process id, 0 when it could not start.
qint64 AvviaProgramma(const QString& programma, const QStringList& argomenti);

// Brings forward the program started as pid: true only while that process
// still runs that program file (a pid reused by another program, or one that
// ended, is false). The program is started once more with no arguments: a
// program that keeps a single instance (the desktop calculator) hands over to
// the running copy, which comes forward, and ends.
bool AttivaProgramma(qint64 pid, const QString& programma);

}  // namespace win
