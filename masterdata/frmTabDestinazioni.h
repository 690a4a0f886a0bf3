#pragma once
// "Tabella destinazioni": the destinations (T_Destinazioni), with notes and
// the in-use flag; leaving it refills the register's destination pick list
// and rewrites the shown month's DESTINAZIONE column.

#include "masterdata/EditorNoteInUso.h"
#include "platform/win/IstanzaUnica.h"

class frmTabDestinazioni : public EditorNoteInUso {
public:
    // The window, created (hidden) on first use.
    static frmTabDestinazioni& Istanza();
    static bool Caricata();

protected:
    void AggiornaRegistro() override;

private:
    friend class win::IstanzaUnica<frmTabDestinazioni>;
    frmTabDestinazioni();
};
