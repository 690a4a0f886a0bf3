#include "analyses/AperturaBudget.h"

#include "analyses/frmAnaBudgetProspetto.h"
#include "analyses/frmAnaBudgetScostamento.h"
#include "register/Aperture.h"

void RiempiApertureBudget() {
    aperture::frmAnaBudgetProspetto.Imposta(
        []() -> QDialog* { return &frmAnaBudgetProspetto::Istanza(); });
    aperture::frmAnaBudgetScostamento.Imposta([](short meseDa, short meseA, short anno) {
        frmAnaBudgetScostamento::Istanza().Carica(meseDa, meseA, anno);
    });
}
