#pragma once
// The start zoq5, its tests and its benchmarks share: the application
// object made with everything the program installs around it, in one
// place, so that no start runs without one of the program's rules (windows
// placed on the screen, labels that never read outside text as markup,
// Italian dates and numbers, Enter and held keys as the program has them).

#include <QApplication>
#include <memory>

// The wiring of the layers (register/'s CollegaLivelli): startup/ cannot
// name it, since it lies above, so each start hands it over.
using CollegamentoLivelli = void (*)();

// What a start may leave out, each for the reason given.
struct OpzioniAvvio {
    // Qt's own windows (file, print and preview dialogs) in Italian
    // whatever the system's language. The tests read Qt's texts with and
    // without the catalogue, and load it themselves.
    bool TraduzioniQt = true;
};

// The layers wired, the heap's policy, the application object made from
// argc and argv (argc must outlive it, as QApplication asks), then the
// program's rules installed on it. Once a process, before any window.
std::unique_ptr<QApplication> AvviaApplicazione(int& argc, char** argv, CollegamentoLivelli collega,
                                                const OpzioniAvvio& opzioni = {});

namespace modMain {

// The whole program from the process's arguments: the process guarded,
// the application started (AvviaApplicazione), the start-up sequence, then
// the main window's events until the program ends; the exit code. The
// entry point of zoq5 is this alone, with the layers' wiring.
int Programma(int argc, char** argv, CollegamentoLivelli collega);

}  // namespace modMain
