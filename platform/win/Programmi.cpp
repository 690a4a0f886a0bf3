#include "platform/win/Programmi.h"

#include <QProcess>

namespace win {

qint64 AvviaProgramma(const QString& programma, const QStringList& argomenti) {
    if (programma.isEmpty()) return 0;
    qint64 pid = 0;
    if (!QProcess::startDetached(programma, argomenti, QString(), &pid)) return 0;
    return pid;
}

}  // namespace win
