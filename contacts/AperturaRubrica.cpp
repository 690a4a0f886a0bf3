#include "contacts/AperturaRubrica.h"

#include "contacts/frmStrRubrica.h"
#include "register/Aperture.h"

void RiempiApertureRubrica() {
    aperture::frmStrRubrica.Imposta([](qint32 id) { frmStrRubrica::Istanza().Carica(id); });
}
