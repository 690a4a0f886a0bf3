/*
 * Goes from account to currency to rate, reading each field at the row TrovaID has just found, so
 * both shared recordsets may move.
 */
#include "register/TassoRisorsa.h"

#include "startup/DatiArchivio.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

double TassoRisorsa(qint32 risorsaID) {
    TDatiArchivio& d = DatiArchivio();
    if (!TrovaID(d.rsRisorse, risorsaID)) return 1;
    const QVariant valuta = d.rsRisorse->Fields("ValutaID").Value();
    if (!TrovaID(d.rsValute, valuta)) return 1;
    return NzNum(d.rsValute->Fields("cambio").Value()).toDouble();
}
