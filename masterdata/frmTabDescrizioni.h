#pragma once
// "Tabella descrizioni": the recurring transaction descriptions
// (T_Descrizioni), names of up to 80 characters and nothing else. Leaving it
// refills the register's description pick list; the grid is not touched, as
// a transaction's description is its own text.

#include "masterdata/EditorTabella.h"
#include "platform/win/IstanzaUnica.h"

class frmTabDescrizioni : public EditorTabella {
public:
    // The window, created (hidden) on first use.
    static frmTabDescrizioni& Istanza();
    static bool Caricata();

protected:
    void AggiornaRegistro() override;

private:
    friend class win::IstanzaUnica<frmTabDescrizioni>;
    frmTabDescrizioni();
};
