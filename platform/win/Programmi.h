#pragma once
// Starting programs: by path, with arguments as separate items and no shell,
// so no character of an argument can add arguments or commands.

#include <QString>
#include <QStringList>

namespace win {

// Starts the program detached; its process id, 0 when it could not start.
qint64 AvviaProgramma(const QString& programma, const QStringList& argomenti);

}  // namespace win
