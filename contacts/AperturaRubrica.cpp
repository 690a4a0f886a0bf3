#include "contacts/AperturaRubrica.h"

#include "contacts/frmStrCalcoloRendimenti.h"
#include "contacts/frmStrConversioneValute.h"
#include "contacts/frmStrRubrica.h"
#include "register/Aperture.h"

void RiempiApertureRubrica() {
    aperture::frmStrRubrica.Imposta([](qint32 id) { frmStrRubrica::Istanza().Carica(id); });
    aperture::frmStrCalcoloRendimenti.Imposta(
        [](qint32 id) { frmStrCalcoloRendimenti::Istanza().Carica(id); });
    aperture::frmStrConversioneValute.Imposta(
        []() -> QDialog* { return &frmStrConversioneValute::Istanza(); });
}
