#pragma once
// "Tabella soggetti": the payees (T_Soggetti), with notes and the in-use
// flag; leaving it refills the register's payee pick list and rewrites the
// shown month's SOGGETTO column.

#include "masterdata/EditorNoteInUso.h"
#include "platform/win/IstanzaUnica.h"

class frmTabSoggetti : public EditorNoteInUso {
public:
    // The window, created (hidden) on first use.
    static frmTabSoggetti& Istanza();
    static bool Caricata();

protected:
    void AggiornaRegistro() override;

private:
    friend class win::IstanzaUnica<frmTabSoggetti>;
    frmTabSoggetti();
};
