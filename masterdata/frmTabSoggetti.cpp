/*
 * Configures the shared editor EditorNoteInUso for the T_SOGGETTI table and adds only the refresh
 * of the register.
 */
#include "masterdata/frmTabSoggetti.h"

#include "register/ChiaviGriglia.h"
#include "register/frmLST.h"
#include "register/frmMain.h"

namespace {

using Unica = win::IstanzaUnica<frmTabSoggetti>;

}  // namespace

frmTabSoggetti& frmTabSoggetti::Istanza() { return Unica::Istanza(); }

bool frmTabSoggetti::Caricata() { return Unica::Caricata(); }

// The main window becomes the owner only if already loaded; otherwise the editor is created
// without one.
frmTabSoggetti::frmTabSoggetti()
    : EditorNoteInUso({QStringLiteral("frmTabSoggetti"), QStringLiteral("Tabella soggetti"), 29,
                       QStringLiteral("T_SOGGETTI"), &TDatiArchivio::rsSoggetti, 30,
                       QStringLiteral("Nome"), QStringLiteral("Specificare il nome del soggetto!")},
                      frmMain::Caricata() ? &frmMain::Istanza() : nullptr) {}

// The pick list is reloaded before the column is rewritten.
void frmTabSoggetti::AggiornaRegistro() {
    frmLST::Istanza().Carica(ListaSoggetti, 0);
    AggiornaColonnaRegistro(ChiaviGriglia::Soggetto);
}
