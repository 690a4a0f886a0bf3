#include "tests/support/ambiente.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>

#include "platform/win/Cartelle.h"
#include "register/CollegaLivelli.h"
#include "startup/Programma.h"
#include "tests/support/impostazioni.h"

namespace zoqtest {

static QTemporaryDir* cartella = nullptr;
static QString programma;

// The program folder of a test process: links to every entry of build/bin,
// with a private copy of the files the program writes there (the tips
// database moves its shown-last mark), so parallel tests neither change the
// build's files nor wait on each other's locks.
static QString CartellaProgrammaPrivata(const QString& base) {
    const QString bin = QStringLiteral(ZOQ_BIN_DIR);
    const QString dest = base + "/bin";
    QDir().mkpath(dest);
    for (const QFileInfo& f : QDir(bin).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString qui = dest + "/" + f.fileName();
        // A journal of a program another test runs from build/bin itself is
        // that program's, never this one's.
        if (f.fileName().endsWith(QLatin1String("-journal")) ||
            f.fileName().endsWith(QLatin1String("-wal")) ||
            f.fileName().endsWith(QLatin1String("-shm")))
            continue;
        if (f.fileName() == QLatin1String("SIN.SIN")) {
            QFile::copy(f.absoluteFilePath(), qui);
            QFile::setPermissions(qui, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else {
            QFile::link(f.absoluteFilePath(), qui);
        }
    }
    return dest + "/";
}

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
    programma = CartellaProgrammaPrivata(base);
}

std::unique_ptr<QApplication> AvviaApplicazioneDiProva(int& argc, char** argv) {
    // The program's start, without Qt's catalogue, which the tests load
    // themselves to read Qt's texts with and without it. It makes the
    // dates and numbers Italian, whatever system locale the tests run under
    // (CTest gives them an English one).
    OpzioniAvvio opzioni;
    opzioni.TraduzioniQt = false;
    std::unique_ptr<QApplication> app = AvviaApplicazione(argc, argv, CollegaLivelli, opzioni);
    // The program folder: build/bin, as seen through the process's own links.
    win::ImpostaCartellaProgramma(CartellaProgramma());
    // An archive opened without accounts shows the set-up wizard.
    OsservaImpostazioni();
    // The desktop's font size, as a desktop set to larger text gives it.
    const int punti = qEnvironmentVariableIntValue("ZOQ_TEST_PUNTI");
    if (punti > 0) {
        QFont f = QApplication::font();
        f.setPointSize(punti);
        QApplication::setFont(f);
    }
    return app;
}

void ChiudiProcesso() {
    delete cartella;
    cartella = nullptr;
}

QString CartellaProva() { return cartella->path() + "/"; }

QString CartellaProgramma() {
    return programma.isEmpty() ? QStringLiteral(ZOQ_BIN_DIR "/") : programma;
}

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
