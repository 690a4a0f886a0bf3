// Entry point of zoqcalc.
#include <QApplication>
#include <cstdio>

#include "platform/win/TraduzioniQt.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    win::CaricaTraduzioniQt();  // Qt's own dialogs in Italian, whatever the system's language
    std::fputs("Avvio del programma non ancora disponibile.\n", stderr);
    return 1;
}
