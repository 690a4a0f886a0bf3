// The figures of the shown period, from the totals table and the balances.
#include "register/AggiornaTotali.h"
#include "register/LettoriSaldi.h"
#include "register/RicalcolaTotali.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "startup/modUtilKTV.h"

void RicalcolaTotali() {
    TTotaliCorrenti& t = TotaliCorrenti();
    const QDate primo(Mostrato().Anno(), Mostrato().Mese(), 1);
    TotaliRead(primo, Mostrato().Risorsa(), PeriodoTotali::Mese, TotaliDi::Movimenti, t.EntrateMese,
               t.UsciteMese);
    TotaliRead(primo, Mostrato().Risorsa(), PeriodoTotali::Anno, TotaliDi::Movimenti, t.EntrateAnno,
               t.UsciteAnno);
    // All accounts: the month's transfers stay out of its income and
    // expense but count in its closing balance.
    double entrateGiroconti = 0;
    double usciteGiroconti = 0;
    if (Mostrato().Risorsa() == 0)
        TotaliRead(primo, 0, PeriodoTotali::Mese, TotaliDi::SoloGiroconti, entrateGiroconti,
                   usciteGiroconti);
    t.SaldoInizioMese = SaldiRead(primo.addMonths(-1), Mostrato().Risorsa());
    t.SaldoFineMese =
        t.SaldoInizioMese + t.EntrateMese - t.UsciteMese + entrateGiroconti - usciteGiroconti;
    t.Disponibilita = SaldoRisREAD(Mostrato().Risorsa());
    AggiornaTotali();
}

void CaricaValutaCorrente() {
    TotaliCorrenti().ValutaCorrente = DescValutaRisorsa(Mostrato().Risorsa());
}
