// The slots of the windows this program has, filled at start-up. A subsystem
// that delivers a window adds the call that fills its slot here.
#include "analyses/AperturaBudget.h"
#include "analyses/AperturaDisponibilita.h"
#include "analyses/AperturaGrafici.h"
#include "contacts/AperturaRubrica.h"
#include "exchange/AperturaScambio.h"
#include "guide/AperturaGuida.h"
#include "masterdata/AperturaEditori.h"
#include "masterdata/AperturaGruppi.h"
#include "planner/AperturaAgenda.h"
#include "planner/AperturaScadenzario.h"
#include "planner/AperturaSchede.h"
#include "register/Aperture.h"
#include "register/RiempiAperture.h"
#include "register/StampeMese.h"
#include "startup/FileCartelle.h"
#include "tools/AperturaStrumenti.h"

void RiempiAperture() {
    RiempiApertureTabelle();
    RiempiApertureGruppi();
    RiempiApertureBudget();
    RiempiApertureElencoMov();
    RiempiApertureRiepiloghi();
    RiempiApertureMonitorStat();
    RiempiApertureGrafici();
    RiempiApertureDisponibilita();
    RiempiApertureStampe();
    RiempiApertureScambio();
    RiempiApertureStrumenti();
    // The desktop calculator, a program of its own in the program folder.
    aperture::Calcolatrice.Imposta([] { return PercorsoCompleto(QStringLiteral("zoqcalc")); });
    RiempiApertureRubrica();
    RiempiApertureSchede();
    RiempiApertureScadenzario();
    RiempiApertureAgenda();
    RiempiApertureGuida();
}
