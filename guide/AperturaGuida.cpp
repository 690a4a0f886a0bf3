/*
 * Binds three slots of aperture to lambdas that forward to static methods of the windows; the
 * update's slot also returns Carica's result.
 */
#include "guide/AperturaGuida.h"

#include "guide/frmGuidaVideo.h"
#include "guide/frmZumboAutoUpdate.h"
#include "guide/frmZumboMain.h"
#include "register/Aperture.h"

void RiempiApertureGuida() {
    aperture::frmZumboMain.Imposta([] { frmZumboMain::Mostra(); });
    aperture::frmZumboAutoUpdate.Imposta([] { return frmZumboAutoUpdate::Carica(); });
    aperture::frmGuidaVideo.Imposta([](short stile) { frmGuidaVideo::Mostra(stile); });
}
