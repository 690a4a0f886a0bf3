// Entry point of zoqcalc.
#include <QApplication>

#include "calculator/Avvio.h"
#include "platform/win/ModaliInPrimoPiano.h"
#include "platform/win/TastoRipetuto.h"
#include "platform/win/TestoSemplice.h"
#include "platform/win/TraduzioniQt.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    win::CaricaTraduzioniQt();  // Qt's own dialogs in Italian, whatever the system's language
    win::AttivaTastoRipetuto();  // a held key acts once
    win::AttivaTestoSemplice();  // outside text never read as markup
    win::AttivaModaliInPrimoPiano();  // no box of its own under a window that stays on top
    TAvvio avvio;
    if (!Avvia_Calcolatrice(avvio)) return avvio.Codice_Uscita;
    return app.exec();
}
