#pragma once
// The main window as the start-up sequence and the archive's opening reach
// it. The window lives in register/, above startup/, so what they ask of it
// is this table, which register/ fills once before the start
// (CollegaLivelli, register/CollegaLivelli.h).

#include <QString>
#include <functional>

struct TFinestraPrincipale {
    // Fills the slots of every window the program has: before the archive's
    // opening loads the main window, whose commands follow them.
    std::function<void()> RiempiAperture;
    // The archive just opened, shown in the main window (loaded, not shown):
    // the grid's layout, the month of the day number given (0: today's), the
    // pick lists, then the home page or the register as the archive says.
    std::function<void(double meseApertura)> MostraArchivio;
    // The archive being opened has this main currency: the register's
    // figures are in it until the shown account's own is read.
    std::function<void(const QString& simbolo)> ValutaPrincipale;
    std::function<void()> Mostra;
    // Destroys the window without its unload steps: the program is ending.
    std::function<void()> Distruggi;
};

TFinestraPrincipale& FinestraPrincipale();
