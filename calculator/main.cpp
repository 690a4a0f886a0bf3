// Entry point of zoqcalc.
#include <QApplication>

#include "calculator/Avvio.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TAvvio avvio;
    if (!Avvia_Calcolatrice(avvio)) return avvio.Codice_Uscita;
    return app.exec();
}
