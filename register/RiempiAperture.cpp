// The slots of the windows this program has, filled at start-up. A subsystem
// that delivers a window adds the call that fills its slot here.
#include "analyses/AperturaBudget.h"
#include "exchange/AperturaScambio.h"
#include "masterdata/AperturaEditori.h"
#include "masterdata/AperturaGruppi.h"
#include "register/Aperture.h"
#include "register/StampeMese.h"
#include "tools/AperturaStrumenti.h"

void RiempiAperture() {
    RiempiApertureTabelle();
    RiempiApertureGruppi();
    RiempiApertureBudget();
    RiempiApertureStampe();
    RiempiApertureScambio();
    RiempiApertureStrumenti();
}
