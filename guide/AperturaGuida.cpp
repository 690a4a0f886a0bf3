#include "guide/AperturaGuida.h"

#include "guide/frmZumboMain.h"
#include "register/Aperture.h"

void RiempiApertureGuida() { aperture::frmZumboMain.Imposta([] { frmZumboMain::Mostra(); }); }
