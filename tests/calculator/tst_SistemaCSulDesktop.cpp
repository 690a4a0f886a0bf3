// zoqcalc started as a program of its own on a system set up in the C
// locale, driven by keys from the X server: it starts in Italian, and a VAT
// rate typed with "," is read as zoq5 reads it and kept so in the settings.

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "tests/calculator/Prova.h"

namespace {

const QString kChiave = QStringLiteral("Software/Vobra/VobraCalc/ZoqCalc/Impostazioni/");

bool Xdotool(const QStringList& argomenti) {
    return QProcess::execute(QStringLiteral("xdotool"), argomenti) == 0;
}

// The id of the visible window with exactly that title, within 10 s ("" none).
QString Finestra(const QString& titolo) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        QProcess p;
        p.start(QStringLiteral("xdotool"),
                {"search", "--onlyvisible", "--name", "^" + titolo + "$"});
        p.waitForFinished(5000);
        const QString id = QString::fromLatin1(p.readAllStandardOutput()).section('\n', 0, 0);
        if (!id.trimmed().isEmpty()) return id.trimmed();
        QTest::qWait(100);
    }
    return QString();
}

// Whether no visible window has that title any more, within 10 s.
bool Chiusa(const QString& titolo) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        if (QProcess::execute(QStringLiteral("xdotool"),
                              {"search", "--onlyvisible", "--name", "^" + titolo + "$"}) != 0)
            return true;
        QTest::qWait(100);
    }
    return false;
}

}  // namespace

class tst_SistemaCSulDesktop : public QObject {
    Q_OBJECT
private slots:
    void sistemaC_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("lcAll");
        QTest::newRow("LANG=C") << "C" << "";
        QTest::newRow("LC_ALL=C.UTF-8") << "en_US.UTF-8" << "C.UTF-8";
    }
    void sistemaC() {
        QFETCH(QString, lang);
        QFETCH(QString, lcAll);
        QTemporaryDir cartella(QDir::tempPath() + "/zoqcalc-c-XXXXXX");
        const QString base = cartella.path();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const QString& v : ambiente.keys())
            if (v.startsWith("LC_") || v == "LANGUAGE") ambiente.remove(v);
        ambiente.insert("LANG", lang);
        if (!lcAll.isEmpty()) ambiente.insert("LC_ALL", lcAll);
        for (const char* sotto : {"home", "config", "data", "cache", "runtime"})
            QVERIFY(QDir().mkpath(base + '/' + sotto));
        QFile::setPermissions(base + "/runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        ambiente.insert("HOME", base + "/home");
        ambiente.insert("XDG_CONFIG_HOME", base + "/config");
        ambiente.insert("XDG_DATA_HOME", base + "/data");
        ambiente.insert("XDG_CACHE_HOME", base + "/cache");
        ambiente.insert("XDG_RUNTIME_DIR", base + "/runtime");
        // No language chosen by the user; Escape closes without asking.
        const QString file = base + "/config/Vobra/VobraCalc.ini";
        QSettings(file, QSettings::IniFormat).setValue(kChiave + "Chiedi_conferma_esc", "0");

        QProcess calcolatrice;
        calcolatrice.setProcessEnvironment(ambiente);
        calcolatrice.setProcessChannelMode(QProcess::ForwardedChannels);
        calcolatrice.start(ZOQCALC_PROGRAMMA, {});
        QVERIFY(calcolatrice.waitForStarted(10000));
        const QString principale = Finestra("ZoqCalc");
        QVERIFY(!principale.isEmpty());
        QVERIFY(Xdotool({"windowactivate", "--sync", principale}));

        // The tape window and the options dialog in Italian.
        QVERIFY(Xdotool({"key", "F2"}));
        const QString nastro = Finestra("Nastro");
        QVERIFY2(!nastro.isEmpty(), "no window \"Nastro\"");
        QVERIFY(Xdotool({"key", "Escape"}));
        QVERIFY(Chiusa("Nastro"));
        QVERIFY(Xdotool({"key", "F4"}));
        QVERIFY2(!Finestra("Opzioni").isEmpty(), "no window \"Opzioni\"");
        // The focus is in the VAT box: its text replaced by the rate typed.
        QVERIFY(Xdotool({"key", "ctrl+a", "BackSpace"}));
        QVERIFY(Xdotool({"type", "--delay", "60", "22,5"}));
        QVERIFY(Xdotool({"key", "Escape"}));
        QVERIFY(Chiusa("Opzioni"));
        QVERIFY(Xdotool({"key", "Escape"}));
        QVERIFY(calcolatrice.waitForFinished(10000));
        QCOMPARE(calcolatrice.exitCode(), 0);

        QSettings salvate(file, QSettings::IniFormat);
        QCOMPARE(salvate.value(kChiave + "Lingua_attuale").toString(), "Italiano (Italia)");
        // The plain form with the system's decimal separator.
        QCOMPARE(salvate.value(kChiave + "Percentuale_IVA").toString(), "22.5");
    }
};

CALC_TEST(tst_SistemaCSulDesktop)
#include "tst_SistemaCSulDesktop.moc"
