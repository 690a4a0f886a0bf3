#include "analyses/AperturaBudget.h"

#include "analyses/frmAnaBudgetProspetto.h"
#include "analyses/frmAnaBudgetScostamento.h"
#include "analyses/frmAnaElencoMov.h"
#include "analyses/frmAnaMonitorStat.h"
#include "analyses/frmAnaRiepiloghi.h"
#include "register/Aperture.h"

void RiempiApertureBudget() {
    aperture::frmAnaBudgetProspetto.Imposta(
        []() -> QDialog* { return &frmAnaBudgetProspetto::Istanza(); });
    aperture::frmAnaBudgetScostamento.Imposta([](short meseDa, short meseA, short anno) {
        frmAnaBudgetScostamento::Istanza().Carica(meseDa, meseA, anno);
    });
}

void RiempiApertureElencoMov() {
    // The window unloads itself when closed: every opening makes a new one.
    aperture::frmAnaElencoMov.Imposta([]() -> QDialog* { return &frmAnaElencoMov::Istanza(); });
}

void RiempiApertureRiepiloghi() {
    // One window until it is closed: one left loaded and hidden by Zumbo is
    // the one the menu shows.
    aperture::frmAnaRiepiloghi.Imposta([]() -> QDialog* { return &frmAnaRiepiloghi::Istanza(); });
}

void RiempiApertureMonitorStat() {
    // The window unloads itself when closed: every opening makes a new one.
    aperture::frmAnaMonitorStat.Imposta([]() -> QDialog* { return &frmAnaMonitorStat::Istanza(); });
}
