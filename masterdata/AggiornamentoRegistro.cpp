#include "masterdata/AggiornamentoRegistro.h"

#include "masterdata/EditorTabella.h"
#include "register/ChiaviGriglia.h"
#include "register/RicalcolaTotali.h"
#include "register/StatoRegistro.h"
#include "register/frmLST.h"
#include "register/frmMain.h"
#include "register/TotaliCorrenti.h"
#include "startup/Liste.h"

void AggiornaRegistroRisorse(bool bImportiConvertiti) {
    frmLST::Istanza().Carica(ListaRisorse, 0);
    AggiornaColonnaRegistro(ChiaviGriglia::Risorsa);
    if (!frmMain::Caricata()) return;
    frmMain& m = frmMain::Istanza();
    m.Aggiorna();
    if (!m.SelezionaRisorsaCorrente()) {
        // The shown account was deleted or set out of use.
        Mostrato().ImpostaRisorsa(0);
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
