#include "masterdata/frmTabDestinazioni.h"

#include <QPointer>

#include "register/frmLST.h"
#include "register/frmMain.h"

namespace {

QPointer<frmTabDestinazioni>& istanza() {
    static QPointer<frmTabDestinazioni> f;
    return f;
}

}  // namespace

frmTabDestinazioni& frmTabDestinazioni::Istanza() {
    if (!istanza()) istanza() = new frmTabDestinazioni;
    return *istanza();
}

bool frmTabDestinazioni::Caricata() { return !istanza().isNull(); }

frmTabDestinazioni::frmTabDestinazioni()
    : EditorNoteInUso({QStringLiteral("frmTabDestinazioni"), QStringLiteral("Tabella destinazioni"),
                       27, QStringLiteral("T_DESTINAZIONI"), &TDatiArchivio::rsDestinazioni, 30,
                       QStringLiteral("Descrizione"),
                       QStringLiteral("Specificare una descrizione della destinazione!")},
                      frmMain::Caricata() ? &frmMain::Istanza() : nullptr) {}

void frmTabDestinazioni::AggiornaRegistro() {
    frmLST::Istanza().Carica(6, 0);
    AggiornaColonnaRegistro("DESTINAZIONE");
}
