#pragma once
// "Prospetto budget annuale": the monthly budgets of the categories that have
// any, as stored (main currency, signed by type), one row each with its
// total, and a totals row; printed as "ProspettoBudget" or sent to the
// spreadsheet program. Read-only; built on the first activation. Shown modal,
// without arguments; closing it unloads it.

#include <QPointer>

#include "analyses/FinestraAnalisi.h"
#include "platform/win/IstanzaUnica.h"

class frmAnaBudgetProspetto : public FinestraAnalisi {
public:
    // The window, created on first use.
    static frmAnaBudgetProspetto& Istanza();
    static bool Caricata();

    // Builds the whole table.
    void Ricalcola();

protected:
    void PrimaAttivazione() override;

private:
    friend class win::IstanzaUnica<frmAnaBudgetProspetto>;
    frmAnaBudgetProspetto();
};
