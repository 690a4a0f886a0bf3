#pragma once
// The start of zoqcalc: the single instance first, then the settings text
// and the main window. main() runs the event loop only when the start says
// so; otherwise the program ends with Codice_Uscita.

#include <QStringList>
#include <memory>
#include <optional>

class Istanza_Unica;
class TfrmCalcolatrice;

struct TAvvio {
    TAvvio();
    ~TAvvio();
    // The lines of the settings text; the compiled-in text without them.
    std::optional<QStringList> Righe_Config;
    std::unique_ptr<Istanza_Unica> Istanza;
    std::unique_ptr<TfrmCalcolatrice> Finestra;
    int Codice_Uscita = 0;
};

// True when the window is shown and the event loop should run.
bool Avvia_Calcolatrice(TAvvio& avvio);
