#pragma once
// A second user of the machine for as long as the object lives, as someone
// who shares a folder with the user (useradd: no home, no login; userdel
// when done), and programs run as that user (setpriv). Needs root, as CI
// has: elsewhere Pronto() is false and the test skips.
//
//   AltroUtente altro;
//   if (!altro.Pronto()) QSKIP("needs root");
//   QVERIFY(altro.Esegui("ln", {"-s", bersaglio, collegamento}));
//
// Header only: the calculator's tests, which link nothing of zoq5, use it too.

#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

namespace zoqtest {

class AltroUtente {
public:
    AltroUtente() : nome_(QStringLiteral("zoqaltro%1").arg(::getpid())) {
        if (::geteuid() != 0) return;
        // Another test adding its user holds the user list's lock a moment.
        for (int i = 0; i < 20 && !creato_; ++i) {
            creato_ = Esito("useradd", {"--no-create-home", "--shell", "/usr/sbin/nologin",
                                        "--user-group", nome_}) == 0;
            if (!creato_) QThread::msleep(100);
        }
        const passwd* p = creato_ ? ::getpwnam(nome_.toLocal8Bit().constData()) : nullptr;
        if (p) {
            uid_ = p->pw_uid;
            gid_ = p->pw_gid;
        }
    }
    ~AltroUtente() {
        for (int i = 0; i < 20 && creato_; ++i) {
            creato_ = Esito("userdel", {nome_}) != 0;
            if (creato_) QThread::msleep(100);
        }
    }
    AltroUtente(const AltroUtente&) = delete;
    AltroUtente& operator=(const AltroUtente&) = delete;

    bool Pronto() const { return creato_ && uid_ != 0; }
    uid_t Uid() const { return uid_; }
    const QString& Nome() const { return nome_; }

    // The program run as that user, its own group alone: true when it ends
    // with 0.
    bool Esegui(const QString& programma, const QStringList& argomenti) const {
        if (!Pronto()) return false;
        return Esito("setpriv", QStringList{"--reuid=" + QString::number(uid_),
                                            "--regid=" + QString::number(gid_), "--clear-groups",
                                            "--", programma} +
                                    argomenti) == 0;
    }

private:
    static int Esito(const QString& programma, const QStringList& argomenti) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(programma, argomenti);
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit) return -1;
        return p.exitCode();
    }

    QString nome_;
    bool creato_ = false;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

}  // namespace zoqtest
