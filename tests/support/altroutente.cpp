/*
 * Forks a child that creates and locks a file and then sleeps, while a pipe tells the parent when
 * the lock is held.
 */
#include "tests/support/altroutente.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileSostitutivo.h"

namespace zoqtest {

ScrittorePrivatoVivo::ScrittorePrivatoVivo(const QString& percorso, uid_t uid, gid_t gid) {
    const QByteArray p = QFile::encodeName(percorso);
    int tubo[2];
    if (::pipe(tubo) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(tubo[0]);
        if (uid != uid_t(-1) && !AltroUtente::Diventa(uid, gid)) ::_exit(1);
        const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd < 0 || !BloccaComeScrittore(fd)) ::_exit(1);
        if (::write(tubo[1], "1", 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(tubo[1]);
    char c = 0;
    // A child that exits early closes the last write end, so read returns 0 and pronto_ stays
    // false instead of the wait hanging.
    pronto_ = pid_ > 0 && ::read(tubo[0], &c, 1) == 1;
    ::close(tubo[0]);
}

void ScrittorePrivatoVivo::Uccidi() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int stato = 0;
    while (::waitpid(pid_, &stato, 0) < 0 && errno == EINTR) {
    }
    // Makes a second call, such as the destructor's after an explicit one, do nothing.
    pid_ = -1;
}

}  // namespace zoqtest
