#include "masterdata/frmTabDescrizioni.h"

#include <QPointer>

#include "register/frmLST.h"
#include "register/frmMain.h"

namespace {

QPointer<frmTabDescrizioni>& istanza() {
    static QPointer<frmTabDescrizioni> f;
    return f;
}

}  // namespace

frmTabDescrizioni& frmTabDescrizioni::Istanza() {
    if (!istanza()) istanza() = new frmTabDescrizioni;
    return *istanza();
}

bool frmTabDescrizioni::Caricata() { return !istanza().isNull(); }

frmTabDescrizioni::frmTabDescrizioni()
    : EditorTabella({QStringLiteral("frmTabDescrizioni"), QStringLiteral("Tabella descrizioni"), 28,
                     QStringLiteral("T_DESCRIZIONI"), &TDatiArchivio::rsDescrizioni, 80,
                     QStringLiteral("Descrizione"), QStringLiteral("Specificare una descrizione!")},
                    frmMain::Caricata() ? &frmMain::Istanza() : nullptr) {}

void frmTabDescrizioni::AggiornaRegistro() { frmLST::Istanza().Carica(4, 0); }
