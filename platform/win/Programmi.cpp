/*
 * Launches programs detached, and checks through /proc that a process id from an earlier launch
 * still belongs to the same program.
 */
#include "platform/win/Programmi.h"

#include <QFileInfo>
#include <QProcess>

namespace win {

qint64 AvviaProgramma(const QString& programma, const QStringList& argomenti) {
    if (programma.isEmpty()) return 0;
    qint64 pid = 0;
    if (!QProcess::startDetached(programma, argomenti, QString(), &pid)) return 0;
    return pid;
}

bool AttivaProgramma(qint64 pid, const QString& programma) {
    if (pid <= 0 || programma.isEmpty()) return false;
    // The file the process runs; unreadable once it ended.
    const QString eseguito = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
    // Canonical paths on both sides let a program given through a symbolic link match the file the
    // process runs.
    if (eseguito.isEmpty() || eseguito != QFileInfo(programma).canonicalFilePath()) return false;
    AvviaProgramma(programma, {});
    return true;
}

}  // namespace win
