// The real program started with the whole process's clock set to another
// year (libfaketime): in 2031 and 2045 it opens its archive in the main
// window; in 2080, past the register's years, it shows its date message and
// ends when the message is answered, without opening anything. Three real
// starts: a few seconds.
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <functional>

#include "tests/startup/Apertura.h"
#include "tests/support/ambiente.h"
#include "tests/support/pila.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The ids of the shown X windows whose title matches the pattern (a window
// not mapped yet cannot be activated).
QStringList Finestre(const QString& titolo) {
    return Xdotool({"search", "--onlyvisible", "--name", titolo}).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

class tst_AvvioNegliAnniSulDesktop : public QObject {
    Q_OBJECT
private slots:
    void avvio_data() {
        QTest::addColumn<QString>("ora");
        QTest::addColumn<bool>("avvia");
        QTest::newRow("2031") << "2031-06-01 09:00:00" << true;
        QTest::newRow("2045") << "2045-03-10 09:00:00" << true;
        QTest::newRow("2080") << "2080-01-01 09:00:00" << false;
    }
    void avvio() {
        QFETCH(QString, ora);
        QFETCH(bool, avvia);
        // An archive with an account opens straight into the main window.
        const QString archivio = NuovoArchivio("Anni.zoq");
        EseguiSu(archivio,
                 "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, InUso) VALUES ('Banca',0,1,-1)");

        // The library preloaded into zoq5 itself, as faketime does, so that
        // the process ended at the end is the program's.
        const QString libreria = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1";
        QVERIFY2(QFileInfo::exists(libreria), "libfaketime (package faketime) is missing");
        QProcess programma;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("LD_PRELOAD", libreria);
        ambiente.insert("FAKETIME", "@" + ora);
        // Timers keep the real monotonic clock; a sanitizer build accepts the
        // preloaded library ahead of its runtime.
        ambiente.insert("FAKETIME_DONT_FAKE_MONOTONIC", "1");
        ambiente.insert("ASAN_OPTIONS", ambiente.value("ASAN_OPTIONS") +
                                            (ambiente.contains("ASAN_OPTIONS") ? ":" : "") +
                                            "verify_asan_link_order=0");
        programma.setProcessEnvironment(ambiente);
        programma.start(CartellaProgramma() + "zoq5", {archivio});
        QVERIFY2(programma.waitForStarted(), qPrintable(programma.errorString()));
        const auto fine = qScopeGuard([&] {
            if (programma.state() != QProcess::NotRunning) {
                programma.kill();
                programma.waitForFinished();
            }
        });

        if (avvia) {
            // The main window, or the refusal that stops the start.
            QVERIFY(EntroUnMinuto([] {
                return !Finestre("Archivio in uso: Anni.zoq").isEmpty() ||
                       !Finestre("^Attenzione!$").isEmpty();
            }));
            QVERIFY(Finestre("^Attenzione!$").isEmpty());
            QVERIFY(!Finestre("Archivio in uso: Anni.zoq").isEmpty());
            QCOMPARE(programma.state(), QProcess::Running);
            return;
        }
        QStringList box;
        QVERIFY(EntroUnMinuto([&] { return !(box = Finestre("^Attenzione!$")).isEmpty(); }));
        // OK pressed once the window manager has given the box the keyboard.
        const auto rispondi = [&] {
            Xdotool({"windowactivate", box.first()});
            Xdotool({"key", "Return"});
            programma.waitForFinished(500);
            return programma.state() == QProcess::NotRunning;
        };
        QVERIFY(EntroUnMinuto(rispondi));
        QCOMPARE(programma.exitStatus(), QProcess::NormalExit);
        QCOMPARE(programma.exitCode(), 0);
        QVERIFY(Finestre("Archivio in uso").isEmpty());
    }
};

ZOQ_TEST(tst_AvvioNegliAnniSulDesktop)
#include "tst_AvvioNegliAnniSulDesktop.moc"
