/*
 * Empties the register's window openers in one call, by passing them all to a small variadic
 * helper.
 */
#include "tests/support/aperture.h"

#include "register/Aperture.h"

namespace zoqtest {

namespace {

// The comma fold calls Svuota() on each argument from left to right, and the openers may differ in
// type. They are taken by reference, so the register's own objects are emptied, not copies.
template <class... A>
void svuota(A&... a) {
    (a.Svuota(), ...);
}

}  // namespace

void SvuotaAperture() {
    using namespace aperture;
    // This list is kept by hand: an opener added to the register keeps its contents between test
    // classes until it is named here too.
    svuota(frmVarImpostazioni, frmAnaDispGiornaliera, EsportaMovimenti, frmGirocontiEdit,
           frmTabRisorse, frmTabSoggetti, frmTabDescrizioni, frmTabDestinazioni, frmTabModalita,
           frmTabGruppi, StampaMeseCorrente, StampaGrigliaVuota, frmEsportazioni, frmImportQZ09,
           frmImportQZ06, frmImportQZ02, frmImportaKTV, frmImportExcel, frmSpostaMov, frmModTrova,
           frmGiroconti, NuovoGiroconto, frmOperAddebitoCartaCr, frmTabValute,
           frmTabRaggruppamenti, frmAnaDisp, frmAnaSaldi, frmAnaProiezione, frmAnaElencoMov,
           frmAnaRiepiloghi, frmAnaRiepiloghiGrafici, frmAnaGrafici, frmAnaMonitorStat,
           frmTabGruppiBudget, frmAnaBudgetProspetto, frmAnaBudgetScostamento, frmStrScad,
           frmStrDial, frmStrRubrica, frmStrAgenda, frmStrSchedeLibere, frmStrConversioneValute,
           frmStrCalcoloRendimenti, frmStrNote, frmStrScadenzeMese, Calcolatrice,
           frmVarVariazioni, frmVarElencoGruppi, frmZumboMain, frmZumboAutoUpdate,
           frmGuidaVideo);
}

}  // namespace zoqtest
