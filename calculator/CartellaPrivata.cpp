/*
 * Creates the folder, or examines what already stands at its path, and returns false at the first
 * check that fails. Type and owner are checked with lstat before any mode is changed, so a link is
 * refused as no folder.
 */
#include "calculator/CartellaPrivata.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

bool Cartella_Privata(const QString& percorso) {
    const QByteArray p = QFile::encodeName(percorso);
    if (p.isEmpty()) return false;
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    // Any group or other bit fails this test: 0755 & 077 gives 055.
    if ((st.st_mode & 077) == 0) return true;
    // Wider than 0700: narrowed on the folder that lstat saw, should its
    // name have been taken meanwhile.
    const int fd = ::open(p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat aperta {};
    const bool stessa = ::fstat(fd, &aperta) == 0 && aperta.st_dev == st.st_dev &&
                        aperta.st_ino == st.st_ino && aperta.st_uid == ::getuid();
    const bool ristretta = stessa && ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ristretta;
}
