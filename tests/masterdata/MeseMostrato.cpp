/*
 * Shows one month of one account in the main window's grid and reads its cells by column key. The
 * column setup and the clearing come first, and FiltraLettura runs last, once month, year and
 * account are all set.
 */
#include "tests/masterdata/MeseMostrato.h"

#include "platform/grid/F1Book.h"
#include "register/ColonneGriglia.h"
#include "register/ConfigGriglia.h"
#include "register/GrigliaMese.h"
#include "register/StatoRegistro.h"
#include "register/StiliRegistro.h"
#include "register/frmMain.h"

namespace zoqtest {

void MostraMese(int mese, int anno, int risorsa) {
    CaricaConfigGriglia();
    ApplicaConfigGriglia();
    PulisciFoglio();
    Mostrato().ImpostaMese(short(mese));
    Mostrato().ImpostaAnno(short(anno));
    Mostrato().ImpostaRisorsa(risorsa);
    frmMain::Istanza().FiltraLettura();
}

QString CellaMese(int riga, const char* chiave) {
    return frmMain::Istanza().grd->TestoCella(riga, NumColonna(QString::fromLatin1(chiave)));
}

}  // namespace zoqtest
