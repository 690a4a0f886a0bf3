#include "masterdata/AggiornamentoRegistro.h"

#include <QComboBox>

#include "masterdata/EditorTabella.h"
#include "register/ChiaviGriglia.h"
#include "register/StatoRegistro.h"
#include "register/frmLST.h"
#include "register/frmMain.h"
#include "startup/Liste.h"
#include "startup/TotaliCorrenti.h"

void AggiornaRegistroRisorse(bool bImportiConvertiti) {
    frmLST::Istanza().Carica(ListaRisorse, 0);
    AggiornaColonnaRegistro(ChiaviGriglia::Risorsa);
    if (!frmMain::Caricata()) return;
    frmMain& m = frmMain::Istanza();
    m.Aggiorna();
    SelezionaID(Lista(m.cboRisorsa), RisorsaCorrente);
    if (m.cboRisorsa->currentIndex() < 0) {
        // The shown account was deleted or set out of use.
        bCambioLista = true;
        Lista(m.cboRisorsa).setListIndex(0);
        bCambioLista = false;
        RisorsaCorrente = 0;
        m.FiltraLettura();
        return;
    }
    // The shown account may have changed its currency: the totals' symbol follows.
    CaricaValutaCorrente();
    if (bImportiConvertiti) m.FiltraLettura();
    RicalcolaTotali();
}

void AggiornaRegistroValute() {
    AggiornaColonnaRegistro(ChiaviGriglia::Valuta);
    // A symbol or the main currency may have changed.
    CaricaValutaCorrente();
    RicalcolaTotali();
}
