#pragma once
// "Disponibilità correnti": every account in use whose settled balance is
// not 0, in its own currency and in the main one, and the total in the main
// currency. Read-only, fixed size; built on the first activation and not
// again while it stays open (coming back from its chart changes nothing).
// Printed as "Disponibile", sent to the spreadsheet program, drawn by
// frmAnaDispGrafici. Closing it unloads it.

#include "analyses/FinestraAnalisi.h"
#include "platform/win/IstanzaUnica.h"

class frmAnaDisp : public FinestraAnalisi {
public:
    // The window, created on first use.
    static frmAnaDisp& Istanza();
    static bool Caricata();

    QPushButton* cmdGrafico;

    void Ricalcola();
    void cmdGrafico_Click();

protected:
    void PrimaAttivazione() override;

private:
    friend class win::IstanzaUnica<frmAnaDisp>;
    frmAnaDisp();
};
