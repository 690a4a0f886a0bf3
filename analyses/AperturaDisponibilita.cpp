/*
 * Fills the window slots with openers that run only on use: each lambda calls Istanza() when its
 * slot is called, so no window is made at start-up.
 */
#include "analyses/AperturaDisponibilita.h"

#include "analyses/frmAnaDisp.h"
#include "analyses/frmAnaDispGiornaliera.h"
#include "analyses/frmAnaProiezione.h"
#include "analyses/frmAnaRiepiloghiGrafici.h"
#include "analyses/frmAnaSaldi.h"
#include "register/Aperture.h"

void RiempiApertureDisponibilita() {
    aperture::frmAnaDisp.Imposta([]() -> QDialog* { return &frmAnaDisp::Istanza(); });
    aperture::frmAnaDispGiornaliera.Imposta(
        []() -> QDialog* { return &frmAnaDispGiornaliera::Istanza(); });
    aperture::frmAnaSaldi.Imposta([]() -> QDialog* { return &frmAnaSaldi::Istanza(); });
    aperture::frmAnaProiezione.Imposta([]() -> QDialog* { return &frmAnaProiezione::Istanza(); });
    // Unlike the others this opener returns no dialog: it passes the grid and window on to Mostra.
    aperture::frmAnaRiepiloghiGrafici.Imposta([](F1Book* grd, QWidget* finestra) {
        frmAnaRiepiloghiGrafici::Istanza().Mostra(grd, finestra);
    });
}
