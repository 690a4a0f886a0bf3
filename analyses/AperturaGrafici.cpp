/*
 * Registers an opener that fetches the chart window only when called.
 */
#include "analyses/AperturaGrafici.h"

#include "analyses/frmAnaGrafici.h"
#include "register/Aperture.h"

void RiempiApertureGrafici() {
    aperture::frmAnaGrafici.Imposta([] { frmAnaGrafici::Istanza().Mostra(); });
}
