/*
 * Runs the registered test classes one after another in a single process and reports the result as
 * its exit code. Registra fills the map during static initialisation, before main; main then sets
 * up the environment, creates the application and builds each test object just before running it.
 */
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/win/TastoRipetuto.h"
#include "tests/calculator/Messaggi.h"
#include "tests/calculator/Prova.h"

namespace calctest {

// A local static is created on first use, so registrations from other source files work whatever
// order their statics are initialised in.
static std::map<std::string, Fabbrica>& classi() {
    static std::map<std::string, Fabbrica> m;
    return m;
}

bool Registra(const char* nome, Fabbrica fabbrica) {
    classi()[nome] = std::move(fabbrica);
    // The result only gives CALC_TEST a value to initialise its static with, which is what
    // triggers the call.
    return true;
}

}  // namespace calctest

int main(int argc, char** argv) {
    // Home and configuration folders of this process only: the user's own
    // settings are never read or written.
    QTemporaryDir cartella(QDir::tempPath() + "/zoqcalctest-XXXXXX");
    const QString base = cartella.path();
    for (const char* sotto : {"/home", "/config", "/data", "/cache", "/runtime"})
        QDir().mkpath(base + sotto);
    QFile::setPermissions(base + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The variables have to be set before QApplication exists, as Qt reads the platform and
    // folders from them.
    qputenv("HOME", (base + "/home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (base + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (base + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (base + "/cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (base + "/runtime").toUtf8());
    // A platform already chosen in the environment is kept, for instance to watch the windows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    calctest::Vieta_Messaggi();
    win::AttivaTastoRipetuto();  // a held key acts once, as in the program

    std::string scelta;
    // qExec expects the program name as the first argument, as in argv.
    std::vector<char*> argomenti{argv[0]};
    for (int i = 1; i < argc; ++i) {
        // Only the first "tst_" argument picks a class; the rest go on to Qt Test, which takes
        // plain words as test function names.
        if (scelta.empty() && std::strncmp(argv[i], "tst_", 4) == 0) {
            if (!calctest::classi().count(argv[i])) {
                std::fprintf(stderr, "Test class not found: %s\n", argv[i]);
                return 1;
            }
            scelta = argv[i];
        } else {
            argomenti.push_back(argv[i]);
        }
    }
    int falliti = 0;
    for (auto& [nome, fabbrica] : calctest::classi()) {
        if (!scelta.empty() && nome != scelta) continue;
        auto oggetto = fabbrica();
        // qExec returns a count of failures; the sum is reduced to 0 or 1 below, since an exit
        // status of 256 would read as 0 on Unix.
        falliti += QTest::qExec(oggetto.get(), int(argomenti.size()), argomenti.data());
    }
    return falliti == 0 ? 0 : 1;
}
