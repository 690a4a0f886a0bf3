// One calculator per user: a second zoqcalc hands over to the running one,
// which comes forward, and ends; a socket left by a killed copy is taken
// anew; the socket's folder is the user's alone, and a link another user
// put in its place is neither followed nor changed.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "calculator/Istanza.h"
#include "tests/calculator/Calcolatrice.h"
#include "tests/calculator/Prova.h"
#include "tests/support/altroutente.h"

using namespace calctest;

namespace {

bool In_Ascolto() {
    QLocalSocket s;
    s.connectToServer(Istanza_Unica::Percorso_Socket());
    return s.waitForConnected(500);
}

}  // namespace

class tst_Istanza : public QObject {
    Q_OBJECT
private slots:
    void init() { Azzera_Impostazioni(); }

    void cartellaPrivata() {
        const QString cartella = Istanza_Unica::Cartella();
        QCOMPARE(cartella, qEnvironmentVariable("XDG_RUNTIME_DIR") + "/zoqcalc");
        const QFileInfo info(cartella);
        const auto altri = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QVERIFY(info.isDir() && !info.isSymLink());
        QVERIFY(!(info.permissions() & altri));
    }

    void cartellaCollegamento() {
        // A link in place of the folder is not used: the temporary folder's is.
        const QString cartella = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/zoqcalc";
        QTemporaryDir altrove;
        QVERIFY(QDir(cartella).removeRecursively());
        QVERIFY(QFile::link(altrove.path(), cartella));
        const QString scelta = Istanza_Unica::Cartella();
        QFile::remove(cartella);
        QDir().rmdir(scelta);
        QCOMPARE(scelta, QDir::tempPath() + "/zoqcalc-" + QString::number(::getuid()));
        QVERIFY(QDir(altrove.path()).isEmpty());
    }

    void cartellaTemporaneaAltrui() {
        // The temporary folder's name taken by a link too (as another user
        // may take it first): a folder of the user's own, and the
        // calculator still answers a second start there.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), tmpdir = qgetenv("TMPDIR");
        QTemporaryDir altrove, tmp;
        const QString temporanea = tmp.path() + "/zoqcalc-" + QString::number(::getuid());
        QVERIFY(QFile::link(altrove.path(), temporanea));
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", tmp.path().toUtf8());
        const auto ripristina = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", runtime);
            if (tmpdir.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmpdir);
        });
        const QString scelta = Istanza_Unica::Cartella();
        QCOMPARE(scelta, qEnvironmentVariable("XDG_CACHE_HOME") + "/zoqcalc-temp");
        QVERIFY(QFileInfo(scelta).isDir() && !QFileInfo(scelta).isSymLink());
        {
            auto avvio = Avvia();
            QVERIFY(In_Ascolto());
            QCOMPARE(QFileInfo(Istanza_Unica::Percorso_Socket()).absolutePath(), scelta);
        }
        QVERIFY(QDir(altrove.path()).isEmpty());
    }

    // Started with no runtime folder (su, cron), in a shared temporary
    // folder where another user put a link at zoqcalc-<uid> to one of the
    // user's folders or files: zoqcalc listens in the user's own cache
    // folder, and neither the link nor what it names is changed.
    void collegamentoDiUnAltro_data() {
        QTest::addColumn<bool>("cartella");
        QTest::newRow("a una cartella") << true;
        QTest::newRow("a un file") << false;
    }
    void collegamentoDiUnAltro() {
        QFETCH(bool, cartella);
        zoqtest::AltroUtente altro;
        if (!altro.Riuscito()) QSKIP("a second user needs root");
        const auto modo = [](const QString& p) {
            struct stat st {};
            return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
        };
        QTemporaryDir condivisa, nostra;
        QVERIFY(::chmod(QFile::encodeName(condivisa.path()).constData(), 01777) == 0);
        const QString bersaglio = nostra.path() + (cartella ? "/dati" : "/dati.txt");
        if (cartella) {
            QVERIFY(QDir().mkdir(bersaglio));
        } else {
            QFile f(bersaglio);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const mode_t prima = cartella ? 0755 : 0644;
        QVERIFY(::chmod(QFile::encodeName(bersaglio).constData(), prima) == 0);
        const QString nome = condivisa.path() + "/zoqcalc-" + QString::number(::getuid());
        QVERIFY(altro.Esegui("ln", {"-s", bersaglio, nome}));

        QProcess calcolatrice;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove("XDG_RUNTIME_DIR");
        ambiente.insert("TMPDIR", condivisa.path());
        calcolatrice.setProcessEnvironment(ambiente);
        calcolatrice.start(ZOQCALC_PROGRAMMA, {});
        QVERIFY(calcolatrice.waitForStarted());
        const QString propria = qEnvironmentVariable("XDG_CACHE_HOME") + "/zoqcalc-temp";
        const auto fine = qScopeGuard([&] {
            calcolatrice.kill();
            calcolatrice.waitForFinished();
            QFile::remove(propria + "/istanza");
        });
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(propria + "/istanza").exists(), 5000);
        QCOMPARE(modo(propria), 0700u);
        QCOMPARE(modo(bersaglio), prima);
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(nome).constData(), &st) == 0 && S_ISLNK(st.st_mode));
        QCOMPARE(st.st_uid, altro.Uid());
        if (cartella) QVERIFY(QDir(bersaglio).isEmpty());
    }

    void secondoAvvio() {
        auto avvio = Avvia();
        TfrmCalcolatrice& f = *avvio->Finestra;
        QVERIFY(In_Ascolto());
        f.showMinimized();
        QTRY_VERIFY(f.isMinimized());

        QProcess secondo;
        QElapsedTimer tempo;
        tempo.start();
        secondo.start(ZOQCALC_PROGRAMMA, {});
        QVERIFY(secondo.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(secondo.state() == QProcess::NotRunning, 5000);
        QVERIFY2(tempo.elapsed() < 2000, qPrintable(QString::number(tempo.elapsed())));
        QCOMPARE(secondo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(secondo.exitCode(), 0);
        QTRY_VERIFY(!f.isMinimized());
        QVERIFY(f.isVisible());
        QTRY_VERIFY(f.isActiveWindow());
    }

    void dopoUnaCopiaUccisa() {
        QProcess prima;
        prima.start(ZOQCALC_PROGRAMMA, {});
        QVERIFY(prima.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(In_Ascolto(), 5000);
        ::kill(pid_t(prima.processId()), SIGKILL);
        QVERIFY(prima.waitForFinished());
        QVERIFY(QFileInfo::exists(Istanza_Unica::Percorso_Socket()));  // left behind

        QElapsedTimer tempo;
        tempo.start();
        auto avvio = Avvia();
        QVERIFY(avvio->Finestra && avvio->Finestra->isVisible());
        QVERIFY(tempo.elapsed() < 2000);
        QVERIFY(In_Ascolto());
        avvio.reset();
        QVERIFY(!QFileInfo::exists(Istanza_Unica::Percorso_Socket()));
    }

    void richiestaSconosciuta() {
        auto avvio = Avvia();
        avvio->Finestra->showMinimized();
        QTRY_VERIFY(avvio->Finestra->isMinimized());
        QLocalSocket s;
        s.connectToServer(Istanza_Unica::Percorso_Socket());
        QVERIFY(s.waitForConnected(1000));
        s.write("ALTRO\n");
        QTRY_VERIFY(s.state() == QLocalSocket::UnconnectedState);
        QVERIFY(s.readAll().isEmpty());
        QVERIFY(avvio->Finestra->isMinimized());
    }
};

CALC_TEST(tst_Istanza)
#include "tst_Istanza.moc"
