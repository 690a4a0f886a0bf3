#include "tests/support/altroutente.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <atomic>

#include "platform/FileSostitutivo.h"

namespace zoqtest {

namespace {

// useradd and userdel lock the user database: another test making its user
// at the same moment makes them wait.
bool Esegui(const QString& programma, const QStringList& argomenti) {
    for (int tentativo = 0; tentativo < 20; ++tentativo) {
        QProcess p;
        p.start(programma, argomenti);
        if (!p.waitForFinished(30000)) return false;
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
        if (!p.readAllStandardError().contains("lock")) return false;
        QThread::msleep(100);
    }
    return false;
}

// In the child: the other user's identity, nothing else.
bool Diventa(uid_t uid, gid_t gid) {
    return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

}  // namespace

AltroUtente::AltroUtente() {
    if (::geteuid() != 0) return;
    static std::atomic<int> n{0};
    nome_ = QByteArray("zoqt") + QByteArray::number(::getpid()) + '_' + QByteArray::number(++n);
    if (!Esegui("useradd", {"-M", "-U", "-s", "/usr/sbin/nologin", QString::fromLatin1(nome_)}))
        return;
    const struct passwd* pw = ::getpwnam(nome_.constData());
    if (!pw) return;
    uid_ = pw->pw_uid;
    gid_ = pw->pw_gid;
    riuscito_ = true;
}

AltroUtente::~AltroUtente() {
    for (const QString& c : cartelle_) QDir(c).removeRecursively();
    if (nome_.isEmpty() || !riuscito_) return;
    Esegui("userdel", {QString::fromLatin1(nome_)});
    // A group left by a userdel that keeps it.
    if (::getgrnam(nome_.constData())) Esegui("groupdel", {QString::fromLatin1(nome_)});
}

QString AltroUtente::CartellaDelGruppo() {
    QByteArray p = QFile::encodeName(QDir::tempPath()) + "/zoq-gruppo-XXXXXX";
    if (!::mkdtemp(p.data())) return QString();
    const QString c = QFile::decodeName(p) + QLatin1Char('/');
    cartelle_ << c;
    if (::chown(p.constData(), ::getuid(), gid_) != 0 || ::chmod(p.constData(), 02775) != 0)
        return QString();
    return c;
}

bool AltroUtente::Come(const std::function<bool()>& azione) const {
    if (!riuscito_) return false;
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) ::_exit(Diventa(uid_, gid_) && azione() ? 0 : 1);
    int stato = 0;
    while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
}

bool AltroUtente::CreaFile(const QString& percorso, const QByteArray& dati, mode_t modo) const {
    const QByteArray p = QFile::encodeName(percorso);
    return Come([&p, &dati, modo] {
        const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL, modo);
        if (fd < 0 || ::fchmod(fd, modo) != 0) return false;
        const bool scritto = ::write(fd, dati.constData(), size_t(dati.size())) == dati.size();
        return ::close(fd) == 0 && scritto;
    });
}

bool AltroUtente::PuoLeggere(const QString& percorso) const {
    const QByteArray p = QFile::encodeName(percorso);
    return Come([&p] {
        const int fd = ::open(p.constData(), O_RDONLY);
        return fd >= 0 && ::close(fd) == 0;
    });
}

ScrittorePrivatoVivo::ScrittorePrivatoVivo(const QString& percorso, uid_t uid, gid_t gid) {
    const QByteArray p = QFile::encodeName(percorso);
    int tubo[2];
    if (::pipe(tubo) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(tubo[0]);
        if (uid != uid_t(-1) && !Diventa(uid, gid)) ::_exit(1);
        const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd < 0 || !BloccaComeScrittore(fd)) ::_exit(1);
        if (::write(tubo[1], "1", 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(tubo[1]);
    char c = 0;
    pronto_ = pid_ > 0 && ::read(tubo[0], &c, 1) == 1;
    ::close(tubo[0]);
}

void ScrittorePrivatoVivo::Uccidi() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int stato = 0;
    while (::waitpid(pid_, &stato, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

}  // namespace zoqtest
