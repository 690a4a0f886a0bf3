/*
 * Connects the register's free-sheets slot to the frmStrSchedeLibere window, opened on the given
 * id.
 */
#include "planner/AperturaSchede.h"

#include "planner/frmStrSchedeLibere.h"
#include "register/Aperture.h"

void RiempiApertureSchede() {
    aperture::frmStrSchedeLibere.Imposta(
        [](qint32 id) { frmStrSchedeLibere::Istanza().Carica(id); });
}
