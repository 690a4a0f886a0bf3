/*
 * Sets up the editor with notes and in-use flag for the destinations, with one shared instance.
 * The main window becomes its parent only if already loaded, so opening the editor never creates
 * it.
 */
#include "masterdata/frmTabDestinazioni.h"

#include "register/ChiaviGriglia.h"
#include "register/frmLST.h"
#include "register/frmMain.h"

namespace {

using Unica = win::IstanzaUnica<frmTabDestinazioni>;

}  // namespace

frmTabDestinazioni& frmTabDestinazioni::Istanza() { return Unica::Istanza(); }

bool frmTabDestinazioni::Caricata() { return Unica::Caricata(); }

frmTabDestinazioni::frmTabDestinazioni()
    : EditorNoteInUso({QStringLiteral("frmTabDestinazioni"), QStringLiteral("Tabella destinazioni"),
                       27, QStringLiteral("T_DESTINAZIONI"), &TDatiArchivio::rsDestinazioni, 30,
                       QStringLiteral("Descrizione"),
                       QStringLiteral("Specificare una descrizione della destinazione!")},
                      frmMain::Caricata() ? &frmMain::Istanza() : nullptr) {}

void frmTabDestinazioni::AggiornaRegistro() {
    frmLST::Istanza().Carica(ListaDestinazioni, 0);
    // The grid shows destination names, so a renamed one must be rewritten there too.
    AggiornaColonnaRegistro(ChiaviGriglia::Destinazione);
}
