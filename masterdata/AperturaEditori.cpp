/*
 * Gives each master-data slot a function that fetches the editor's single window, loads it at an
 * ID and hands back the ID selected when Carica returns. The windows are fetched when a slot is
 * called, not while the slots are filled.
 */
#include "masterdata/AperturaEditori.h"

#include "masterdata/frmTabDescrizioni.h"
#include "masterdata/frmTabDestinazioni.h"
#include "masterdata/frmTabModalita.h"
#include "masterdata/frmTabRisorse.h"
#include "masterdata/frmTabSoggetti.h"
#include "masterdata/frmTabValute.h"
#include "register/Aperture.h"

namespace {

template <class Finestra>
qint32 CaricaEditor(qint32 id) {
    Finestra& f = Finestra::Istanza();
    f.Carica(id);
    return f.IDSelezionato;
}

}  // namespace

void RiempiApertureTabelle() {
    aperture::frmTabDestinazioni.Imposta(&CaricaEditor<frmTabDestinazioni>);
    aperture::frmTabSoggetti.Imposta(&CaricaEditor<frmTabSoggetti>);
    aperture::frmTabDescrizioni.Imposta(&CaricaEditor<frmTabDescrizioni>);
    aperture::frmTabValute.Imposta(&CaricaEditor<frmTabValute>);
    aperture::frmTabRisorse.Imposta(&CaricaEditor<frmTabRisorse>);
    // Carica takes an account ID as well here, so the one-argument template does not fit.
    aperture::frmTabModalita.Imposta([](qint32 id, qint32 risorsaID) {
        frmTabModalita& f = frmTabModalita::Istanza();
        f.Carica(id, risorsaID);
        return f.IDSelezionato;
    });
}
