/*
 * Keeps a table of test class factories by name, then creates and runs the chosen class, or all in
 * name order, inside one application object. Registration happens before main, while static
 * objects are initialised.
 */
#include "tests/support/registro.h"

#include "tests/support/ambiente.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace zoqtest {

static std::map<std::string, Fabbrica>& classi() {
    // Built on first use, so it exists whichever source file registers first.
    static std::map<std::string, Fabbrica> m;
    return m;
}

bool Registra(const char* nome, Fabbrica fabbrica) {
    classi()[nome] = std::move(fabbrica);
    return true;
}

int Esegui(int argc, char** argv) {
    PreparaProcesso();
    const std::unique_ptr<QApplication> app = AvviaApplicazioneDiProva(argc, argv);
    std::string scelta;
    std::vector<char*> argomenti{argv[0]};
    for (int i = 1; i < argc; ++i) {
        // Only the first tst_ argument picks a class; the rest, such as a test function's name,
        // goes on to QTest.
        if (scelta.empty() && std::strncmp(argv[i], "tst_", 4) == 0) {
            if (!classi().count(argv[i])) {
                std::fprintf(stderr, "Test class not found: %s\n", argv[i]);
                return 1;
            }
            scelta = argv[i];
        } else
            argomenti.push_back(argv[i]);
    }
    int falliti = 0;
    for (auto& [nome, fabbrica] : classi()) {
        if (!scelta.empty() && nome != scelta) continue;
        auto oggetto = fabbrica();
        falliti += QTest::qExec(oggetto.get(), int(argomenti.size()), argomenti.data());
    }
    ChiudiProcesso();
    return falliti == 0 ? 0 : 1;
}

}  // namespace zoqtest

int main(int argc, char** argv) { return zoqtest::Esegui(argc, argv); }
