/*
 * Appends the twelve names in calendar order, each from NomeMese.
 */
#include "startup/CaricaMesi.h"
#include "startup/Liste.h"
#include "startup/modUtil.h"

void CaricaMesi(Lista l) {
    for (short mese = 1; mese <= 12; ++mese) l.AddItem(NomeMese(mese));
}
