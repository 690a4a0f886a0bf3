#include "analyses/AperturaDisponibilita.h"

#include "analyses/frmAnaDisp.h"
#include "analyses/frmAnaRiepiloghiGrafici.h"
#include "register/Aperture.h"

void RiempiApertureDisponibilita() {
    aperture::frmAnaDisp.Imposta([]() -> QDialog* { return &frmAnaDisp::Istanza(); });
    aperture::frmAnaRiepiloghiGrafici.Imposta([](F1Book* grd, QWidget* finestra) {
        frmAnaRiepiloghiGrafici::Istanza().Mostra(grd, finestra);
    });
}
