#pragma once
// Another user of the machine, as a family shares it: a user made with
// useradd for as long as the object lives (userdel after), and a folder of a
// group both belong to, as such a family keeps its archives and backups
// (mode 2775: the group's members make and rename files in it, and the files
// take the folder's group). Making a user needs root (the tests run as root
// in CI); where it is refused, Riuscito() is false and ZOQ_RICHIEDI_UTENTE
// skips the test.
//
// What the other user does runs in a child process that takes the user's
// identity: only plain system calls there (the child of a threaded program
// may not allocate), so the helpers below take their paths ready.
//
// AltroUtente is header only: the calculator's tests, which link nothing of
// zoq5, use it too. ScrittorePrivatoVivo (the program's own lock) is in
// altroutente.cpp.

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <functional>

namespace zoqtest {

class AltroUtente {
public:
    AltroUtente() {
        if (::geteuid() != 0) return;
        static std::atomic<int> n{0};
        nome_ = QByteArray("zoqt") + QByteArray::number(::getpid()) + '_' + QByteArray::number(++n);
        if (!Comando("useradd", {"-M", "-U", "-s", "/usr/sbin/nologin", QString::fromLatin1(nome_)}))
            return;
        const struct passwd* pw = ::getpwnam(nome_.constData());
        if (!pw) return;
        uid_ = pw->pw_uid;
        gid_ = pw->pw_gid;
        riuscito_ = true;
    }
    ~AltroUtente() {
        for (const QString& c : cartelle_) QDir(c).removeRecursively();
        if (nome_.isEmpty() || !riuscito_) return;
        Comando("userdel", {QString::fromLatin1(nome_)});
        // A group left by a userdel that keeps it.
        if (::getgrnam(nome_.constData())) Comando("groupdel", {QString::fromLatin1(nome_)});
    }
    AltroUtente(const AltroUtente&) = delete;
    AltroUtente& operator=(const AltroUtente&) = delete;

    bool Riuscito() const { return riuscito_; }
    uid_t Uid() const { return uid_; }
    gid_t Gid() const { return gid_; }

    // A new folder owned by the test's user and the other user's group, mode
    // 2775, with a final "/": in the system's temporary folder, which the
    // other user reaches (the test folder is the test's user's alone), and
    // removed with the user.
    QString CartellaDelGruppo() {
        QByteArray p = QFile::encodeName(QDir::tempPath()) + "/zoq-gruppo-XXXXXX";
        if (!::mkdtemp(p.data())) return QString();
        const QString c = QFile::decodeName(p) + QLatin1Char('/');
        cartelle_ << c;
        if (::chown(p.constData(), ::getuid(), gid_) != 0 || ::chmod(p.constData(), 02775) != 0)
            return QString();
        return c;
    }

    // Runs `azione` as the other user in a child process; its result (true
    // for success), false when the child could not run.
    bool Come(const std::function<bool()>& azione) const {
        if (!riuscito_) return false;
        const pid_t pid = ::fork();
        if (pid < 0) return false;
        if (pid == 0) ::_exit(Diventa(uid_, gid_) && azione() ? 0 : 1);
        int stato = 0;
        while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
    }
    // A program run as the other user (its own group alone): true when it
    // ends with 0.
    bool Esegui(const QString& programma, const QStringList& argomenti) const {
        if (!riuscito_) return false;
        return Comando("setpriv", QStringList{"--reuid=" + QString::number(uid_),
                                              "--regid=" + QString::number(gid_),
                                              "--clear-groups", "--", programma} +
                                      argomenti,
                       1);
    }
    // A file of the other user's at `percorso` with these bytes and mode.
    bool CreaFile(const QString& percorso, const QByteArray& dati, mode_t modo) const {
        const QByteArray p = QFile::encodeName(percorso);
        return Come([&p, &dati, modo] {
            const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL, modo);
            if (fd < 0 || ::fchmod(fd, modo) != 0) return false;
            const bool scritto = ::write(fd, dati.constData(), size_t(dati.size())) == dati.size();
            return ::close(fd) == 0 && scritto;
        });
    }
    // Whether the other user can open the file to read.
    bool PuoLeggere(const QString& percorso) const {
        const QByteArray p = QFile::encodeName(percorso);
        return Come([&p] {
            const int fd = ::open(p.constData(), O_RDONLY);
            return fd >= 0 && ::close(fd) == 0;
        });
    }

    // In a child: the other user's identity, nothing else.
    static bool Diventa(uid_t uid, gid_t gid) {
        return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
    }

private:
    // useradd and userdel lock the user database: another test making its
    // user at the same moment makes them wait (tentativi times).
    static bool Comando(const QString& programma, const QStringList& argomenti,
                        int tentativi = 20) {
        for (int tentativo = 0; tentativo < tentativi; ++tentativo) {
            QProcess p;
            p.start(programma, argomenti);
            if (!p.waitForFinished(30000)) return false;
            if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
            if (!p.readAllStandardError().contains("lock")) return false;
            QThread::msleep(100);
        }
        return false;
    }

    QByteArray nome_;
    QStringList cartelle_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool riuscito_ = false;
};

// A process of the test's user, or of another user (uid), that makes a
// private file of the program's under `percorso` and holds its writer's lock
// until the object goes (it is killed then): a writer still at work.
class ScrittorePrivatoVivo {
public:
    explicit ScrittorePrivatoVivo(const QString& percorso, uid_t uid = uid_t(-1),
                                  gid_t gid = gid_t(-1));
    ~ScrittorePrivatoVivo() { Uccidi(); }
    ScrittorePrivatoVivo(const ScrittorePrivatoVivo&) = delete;
    ScrittorePrivatoVivo& operator=(const ScrittorePrivatoVivo&) = delete;
    bool Pronto() const { return pronto_; }
    // Killed (SIGKILL), as a program is that ends without cleaning up.
    void Uccidi();

private:
    pid_t pid_ = -1;
    bool pronto_ = false;
};

}  // namespace zoqtest

// Skips the test when no second user could be made.
#define ZOQ_RICHIEDI_UTENTE(utente)                                                              \
    do {                                                                                         \
        if (!(utente).Riuscito()) QSKIP("no second user can be made here (useradd needs root)"); \
    } while (false)
