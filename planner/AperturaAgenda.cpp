#include "planner/AperturaAgenda.h"

#include "planner/frmStrAgenda.h"
#include "planner/frmStrNote.h"
#include "planner/frmStrScadenzeMese.h"
#include "register/Aperture.h"

void RiempiApertureAgenda() {
    // Every showing starts from the register's month.
    aperture::frmStrScadenzeMese.Imposta([]() -> QDialog* {
        frmStrScadenzeMese& f = frmStrScadenzeMese::Istanza();
        f.Carica();
        return &f;
    });
    // Asked again while open, the agenda moves to the day and comes forward.
    aperture::frmStrAgenda.Imposta([](const QDate& giorno) {
        frmStrAgenda& f = frmStrAgenda::Istanza();
        f.CaricaData(giorno);
        f.show();
        f.raise();
        f.activateWindow();
    });
    aperture::frmStrNote.Imposta([](const QDate& mese) { frmStrNote::Istanza().Carica(mese); });
}
