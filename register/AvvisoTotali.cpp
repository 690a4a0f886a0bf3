/*
 * Keeps the last word said about the totals and stores it before emitting, so a slot that asks
 * Ultimo() or DataSaldo() reads the new state.
 */
#include "register/AvvisoTotali.h"

AvvisoTotali& AvvisoTotali::Istanza() {
    static AvvisoTotali avviso;
    return avviso;
}

void AvvisoTotali::DiCambiati(const QDate& dataSaldo) {
    stato_ = Stato::Letti;
    dataSaldo_ = dataSaldo;
    emit Cambiati(dataSaldo);
}

void AvvisoTotali::DiNonLetti() {
    stato_ = Stato::NonLetti;
    dataSaldo_ = QDate();
    emit NonLetti();
}
