/*
 * Fills the slots for categories, budgets, groupings and the category list with small functions.
 * The three editors reuse one window each, fetched when the slot is called.
 */
#include "masterdata/AperturaGruppi.h"

#include "masterdata/frmTabGruppi.h"
#include "masterdata/frmTabGruppiBudget.h"
#include "masterdata/frmTabRaggruppamenti.h"
#include "masterdata/frmVarElencoGruppi.h"
#include "register/Aperture.h"

void RiempiApertureGruppi() {
    aperture::frmTabGruppi.Imposta([](qint32 id) {
        frmTabGruppi& f = frmTabGruppi::Istanza();
        f.Carica(id);
        // Both IDs are read after Carica returns, so the caller gets the category together with
        // its sub-category.
        return aperture::SceltaGruppo{f.IDSelezionato, f.IDSottogruppoSelezionato};
    });
    aperture::frmTabGruppiBudget.Imposta(
        [](qint32 id) { frmTabGruppiBudget::Istanza().Carica(id); });
    aperture::frmTabRaggruppamenti.Imposta([](qint32 id) {
        frmTabRaggruppamenti& f = frmTabRaggruppamenti::Istanza();
        f.Carica(id);
        return f.IDSelezionato;
    });
    // A new list at every opening; it deletes itself when closed.
    aperture::frmVarElencoGruppi.Imposta([]() -> QDialog* { return new frmVarElencoGruppi; });
}
