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

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace zoqtest {

class AltroUtente {
public:
    AltroUtente();
    ~AltroUtente();
    AltroUtente(const AltroUtente&) = delete;
    AltroUtente& operator=(const AltroUtente&) = delete;

    bool Riuscito() const { return riuscito_; }
    uid_t Uid() const { return uid_; }
    gid_t Gid() const { return gid_; }

    // A new folder owned by the test's user and the other user's group, mode
    // 2775, with a final "/": in the system's temporary folder, which the
    // other user reaches (the test folder is the test's user's alone), and
    // removed with the user.
    QString CartellaDelGruppo();

    // Runs `azione` as the other user in a child process; its result (true
    // for success), false when the child could not run.
    bool Come(const std::function<bool()>& azione) const;
    // A file of the other user's at `percorso` with these bytes and mode.
    bool CreaFile(const QString& percorso, const QByteArray& dati, mode_t modo) const;
    // Whether the other user can open the file to read.
    bool PuoLeggere(const QString& percorso) const;

private:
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
