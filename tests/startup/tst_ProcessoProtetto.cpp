// zoq5 as a user starts it: the process is no longer dumpable from its start
// on, so no core file and no other process of the user's ever holds its
// memory (access codes, decrypted rows). The kernel shows it: the files of
// the /proc entry of a process that is not dumpable belong to root.

#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "tests/support/ambiente.h"
#include "tests/support/registro.h"

namespace {

constexpr uid_t kNessuno = 65534;

}  // namespace

class tst_ProcessoProtetto : public QObject {
    Q_OBJECT
private slots:
    void nonSiPuoCopiareLaMemoria() {
        const QString casa = zoqtest::CartellaProva() + "utente/";
        QVERIFY(QDir().mkpath(casa));
        QVERIFY(::chown(QFile::encodeName(casa).constData(), kNessuno, kNessuno) == 0);
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("HOME", casa);
        ambiente.insert("XDG_CONFIG_HOME", casa + ".config");
        ambiente.insert("XDG_DATA_HOME", casa + ".local/share");
        ambiente.insert("XDG_RUNTIME_DIR", casa);
        ambiente.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(ambiente);
        p.setWorkingDirectory(casa);
        // An ordinary user's process: root's would belong to root anyway.
        p.setChildProcessModifier([] {
            if (::setgid(kNessuno) != 0 || ::setuid(kNessuno) != 0) ::_exit(127);
        });
        p.start(QStringLiteral(ZOQ_BIN_DIR "/zoq5"), {});
        QVERIFY(p.waitForStarted());
        const QByteArray voce = "/proc/" + QByteArray::number(p.processId()) + "/status";
        bool diRoot = false;
        // Until the program has turned dumping off, or it ends.
        const QDeadlineTimer limite(60000);
        while (!diRoot && p.state() == QProcess::Running && !limite.hasExpired()) {
            struct stat st {};
            if (::stat(voce.constData(), &st) == 0 && st.st_uid == 0)
                diRoot = true;
            else
                QTest::qWait(2);
        }
        const bool terminato = p.state() != QProcess::Running;
        p.kill();
        p.waitForFinished();
        QVERIFY2(!terminato, p.readAllStandardError().constData());
        QVERIFY(diRoot);
    }
};

ZOQ_TEST(tst_ProcessoProtetto)
#include "tst_ProcessoProtetto.moc"
