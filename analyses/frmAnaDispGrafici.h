#pragma once
// "Grafico delle disponibilita' correnti": one bar per account of the
// current-availability grid, its balance in the main currency; the total
// row is not drawn.

#include "analyses/FinestraGrafico.h"
#include "platform/win/IstanzaUnica.h"

class frmAnaDispGrafici : public FinestraGrafico {
public:
    // The window, created on first use.
    static frmAnaDispGrafici& Istanza();
    static bool Caricata();

    // Draws the source grid: its rows but the last are the accounts (name in
    // column 1, converted balance in column 4), the last the total with the
    // main currency's symbol in column 2.
    void Ricalcola();

protected:
    bool Carica() override;

private:
    friend class win::IstanzaUnica<frmAnaDispGrafici>;
    frmAnaDispGrafici();
};
