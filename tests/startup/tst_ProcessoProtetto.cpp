// zoq5 as a user starts it: the process is no longer dumpable from its start
// on, so no core file and no other process of the user's ever holds its
// memory (access codes, decrypted rows). The kernel shows it: the files of
// the /proc entry of a process that is not dumpable belong to root. And it
// starts on the archive engine it was built with, or a later one.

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

// Whether another user can reach the program through every folder above it
// (a build inside a private folder, as mktemp -d makes, cannot be).
bool RaggiungibileDaAltri(const QString& cartella) {
    for (QDir d(cartella);; ) {
        struct stat st {};
        if (::stat(QFile::encodeName(d.absolutePath()).constData(), &st) != 0 ||
            !(st.st_mode & S_IXOTH))
            return false;
        if (d.isRoot() || !d.cdUp()) return true;
    }
}

}  // namespace

class tst_ProcessoProtetto : public QObject {
    Q_OBJECT
private slots:
    void nonSiPuoCopiareLaMemoria() {
        if (!RaggiungibileDaAltri(QStringLiteral(ZOQ_BIN_DIR)))
            QSKIP("the build folder cannot be reached by another user: zoq5 cannot run as one");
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

    // The engine the program was built with, or a later one: an older
    // SQLite put in its place (the sqlcipher tool's library, SQLite 3.15,
    // loaded first) stops it at once, saying so.
    void unMotorePiuVecchioNonParte() {
        const QString vecchio = QStringLiteral("/usr/lib/x86_64-linux-gnu/libsqlcipher.so.0");
        if (!QFile::exists(vecchio)) QSKIP("nessuna libreria di SQLite più vecchia");
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("LD_PRELOAD", vecchio);
        // The sanitizer build's runtime takes a library loaded before it.
        const QString asan = ambiente.value("ASAN_OPTIONS");
        ambiente.insert("ASAN_OPTIONS",
                        (asan.isEmpty() ? QString() : asan + ":") + "verify_asan_link_order=0");
        ambiente.insert("HOME", zoqtest::CartellaProva());
        ambiente.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(ambiente);
        p.start(QStringLiteral(ZOQ_BIN_DIR "/zoq5"), {});
        const bool finito = p.waitForFinished(60000);
        if (!finito) {
            p.kill();
            p.waitForFinished();
        }
        QVERIFY(finito);
        QCOMPARE(p.exitCode(), 2);
        QVERIFY2(p.readAllStandardError().contains("(SQLite 3.15"), "nessun messaggio");
    }
};

ZOQ_TEST(tst_ProcessoProtetto)
#include "tst_ProcessoProtetto.moc"
