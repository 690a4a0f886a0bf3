#include "planner/AperturaScadenzario.h"

#include "planner/frmStrScad.h"
#include "register/Aperture.h"
#include "register/frmMain.h"

void RiempiApertureScadenzario() {
    // A fresh window for each opening, released when it is closed.
    aperture::frmStrScad.Imposta([](qint32 id) {
        frmStrScad finestra(frmMain::Caricata() ? &frmMain::Istanza() : nullptr);
        finestra.Carica(id);
    });
}
