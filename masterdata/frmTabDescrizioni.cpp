/*
 * Sets up the generic table editor for the descriptions through the values given to EditorTabella,
 * with one shared instance. The main window becomes its parent only if already loaded, so opening
 * the editor never creates it.
 */
#include "masterdata/frmTabDescrizioni.h"

#include "register/frmLST.h"
#include "register/frmMain.h"

namespace {

using Unica = win::IstanzaUnica<frmTabDescrizioni>;

}  // namespace

frmTabDescrizioni& frmTabDescrizioni::Istanza() { return Unica::Istanza(); }

bool frmTabDescrizioni::Caricata() { return Unica::Caricata(); }

frmTabDescrizioni::frmTabDescrizioni()
    : EditorTabella({QStringLiteral("frmTabDescrizioni"), QStringLiteral("Tabella descrizioni"), 28,
                     QStringLiteral("T_DESCRIZIONI"), &TDatiArchivio::rsDescrizioni, 80,
                     QStringLiteral("Descrizione"), QStringLiteral("Specificare una descrizione!")},
                    frmMain::Caricata() ? &frmMain::Istanza() : nullptr) {}

void frmTabDescrizioni::AggiornaRegistro() { frmLST::Istanza().Carica(ListaDescrizioni, 0); }
