#include "masterdata/frmTabSoggetti.h"

#include <QPointer>

#include "register/frmLST.h"
#include "register/frmMain.h"

namespace {

QPointer<frmTabSoggetti>& istanza() {
    static QPointer<frmTabSoggetti> f;
    return f;
}

}  // namespace

frmTabSoggetti& frmTabSoggetti::Istanza() {
    if (!istanza()) istanza() = new frmTabSoggetti;
    return *istanza();
}

bool frmTabSoggetti::Caricata() { return !istanza().isNull(); }

frmTabSoggetti::frmTabSoggetti()
    : EditorNoteInUso({QStringLiteral("frmTabSoggetti"), QStringLiteral("Tabella soggetti"), 29,
                       QStringLiteral("T_SOGGETTI"), &TDatiArchivio::rsSoggetti, 30,
                       QStringLiteral("Nome"), QStringLiteral("Specificare il nome del soggetto!")},
                      frmMain::Caricata() ? &frmMain::Istanza() : nullptr) {}

void frmTabSoggetti::AggiornaRegistro() {
    frmLST::Istanza().Carica(3, 0);
    AggiornaColonnaRegistro("SOGGETTO");
}
