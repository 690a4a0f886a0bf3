/*
 * Takes write permission away from a path with chmod and, where the process can still write there,
 * sets the inode's immutable flag as well; the destructor undoes both steps.
 */
#include "tests/support/solalettura.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace zoqtest {

SolaLettura::SolaLettura(const QString& percorso) : percorso_(percorso) {
    const QByteArray p = QFile::encodeName(percorso);
    struct stat st {};
    // A failed stat leaves cartella_ false, so the path gets a file's modes.
    cartella_ = ::stat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode);
    ::chmod(p.constData(), cartella_ ? 0555 : 0444);
    if (::access(p.constData(), W_OK) != 0) {
        riuscito_ = true;
        return;
    }
    // Root writes anything that is not immutable.
    const int fd = ::open(p.constData(), O_RDONLY);
    if (fd >= 0) {
        int flag = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flag) == 0) {
            flag |= FS_IMMUTABLE_FL;
            immutabile_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flag) == 0;
        }
        ::close(fd);
    }
    // Asked again instead of trusting the ioctl, so a filesystem without these flags gives false.
    riuscito_ = ::access(p.constData(), W_OK) != 0;
}

// The earlier mode is not kept: the path ends as 0700 or 0600.
SolaLettura::~SolaLettura() {
    const QByteArray p = QFile::encodeName(percorso_);
    if (immutabile_) {
        const int fd = ::open(p.constData(), O_RDONLY);
        if (fd >= 0) {
            int flag = 0;
            if (::ioctl(fd, FS_IOC_GETFLAGS, &flag) == 0) {
                // Cleared before the chmod below, which an immutable inode refuses even to root.
                flag &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flag);
            }
            ::close(fd);
        }
    }
    ::chmod(p.constData(), cartella_ ? 0700 : 0600);
}

}  // namespace zoqtest
