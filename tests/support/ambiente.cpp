#include "tests/support/ambiente.h"

#include "platform/win/Cartelle.h"
#include "tests/support/impostazioni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>

namespace zoqtest {

static QTemporaryDir* cartella = nullptr;

void PreparaProcesso() {
    cartella = new QTemporaryDir(QDir::tempPath() + "/zoqtest-XXXXXX");
    const QString base = cartella->path();
    QDir().mkpath(base + "/home/Documents");
    QDir().mkpath(base + "/config");
    QDir().mkpath(base + "/data");
    QDir().mkpath(base + "/runtime");
    QFile::setPermissions(base + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
    qputenv("HOME", (base + "/home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (base + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (base + "/data").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (base + "/runtime").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (base + "/home/Documents").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

void PreparaApplicazione() {
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Tests run from build/tests: the program folder is build/bin.
    win::ImpostaCartellaProgramma(CartellaProgramma());
    // An archive opened without accounts shows the set-up wizard.
    OsservaImpostazioni();
}

QString CartellaProva() { return cartella->path() + "/"; }

QString CartellaProgramma() { return QStringLiteral(ZOQ_BIN_DIR "/"); }

QString CartellaSorgenti() { return QStringLiteral(ZOQ_SOURCE_DIR "/"); }

QString NuovoPercorso(const QString& estensione) {
    static std::atomic<int> n{0};
    return CartellaProva() + QString("file%1%2").arg(++n).arg(estensione);
}

QString CopiaMaster() {
    const QString dest = NuovoPercorso();
    if (!QFile::copy(CartellaProgramma() + "master.db", dest)) qFatal("master archive missing");
    QFile::setPermissions(dest, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return dest;
}

jet::DatabasePtr ApriCopiaMaster(bool esclusivo) { return jet::OpenDatabase(CopiaMaster(), esclusivo); }

}  // namespace zoqtest
