// Applying one transaction to the totals table, its account's balance and
// the shown totals (kept here, shown after the write that stores it).
#include "register/RegolaTotali.h"
#include "register/ScritturaMovimenti.h"
#include "register/StatoRegistro.h"
#include "register/TassoRisorsa.h"
#include "register/modMov.h"
#include "startup/DatiArchivio.h"
#include "startup/TotaliCorrenti.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

void AggiornaTotaliMostrati(const EffettoTotali& e, qint32 risorsa) {
    if (RisorsaCorrente != 0 && RisorsaCorrente != risorsa) return;
    const double k = RisorsaCorrente == 0 ? TassoRisorsa(risorsa) : 1.0;
    const QDate primo(AnnoCorrente, MeseCorrente, 1);
    TTotaliCorrenti& t = TotaliCorrenti();
    const double netto = (e.E - e.U) * k;
    t.Disponibilita += netto;
    if (e.DataMese <= primo) t.SaldoFineMese += netto;
    if (e.DataMese < primo) t.SaldoInizioMese += netto;
    // With all accounts shown the period's income and expense leave the
    // transfers out, as RicalcolaTotali reads them; their balances count.
    if (e.DataMese.year() == AnnoCorrente && !(RisorsaCorrente == 0 && e.Giroconto)) {
        t.EntrateAnno += e.E * k;
        t.UsciteAnno += e.U * k;
        if (e.DataMese.month() == MeseCorrente) {
            t.EntrateMese += e.E * k;
            t.UsciteMese += e.U * k;
        }
    }
    // Shown once the write has ended.
    AggiornaTotaliDopoLeScritture();
}

void AggiungiAllaRiga(jet::Recordset& tot, const EffettoTotali& e, const QDate& data) {
    tot.setIndex(QStringLiteral("00i"));
    tot.Seek("=", e.RisorsaID, data, e.Giroconto);
    if (!tot.NoMatch()) {
        tot.Edit();
        tot["Ent"] = NzNum(tot["Ent"].Value()).toDouble() + e.E;
        tot["Usc"] = NzNum(tot["Usc"].Value()).toDouble() + e.U;
    } else {
        tot.AddNew();
        tot["dtA"] = data;
        tot["RisorsaID"] = e.RisorsaID;
        tot["Giroconto"] = e.Giroconto;
        tot["Ent"] = e.E;
        tot["Usc"] = e.U;
    }
    tot.Update();
}

// A record left half written by a failed Update is dropped.
void AbbandonaScrittura(const jet::RecordsetPtr& rs) {
    try {
        if (rs && rs->IsOpen() && rs->EditMode() != jet::dbEditNone) rs->CancelUpdate();
    } catch (...) {
    }
}

}  // namespace

void TotaliADD(jet::Recordset& rs, short modo, bool totaliMostrati) {
    try {
        const EffettoTotali e =
            RegolaTotali(rs["sal"].Value(), rs["Ent"].Value(), rs["Usc"].Value(),
                         rs["RisorsaID"].Value(), rs["dtA"].Value(), rs["Giroconto"].Value(), modo);
        // A row without account counts in no total and no balance, as the
        // reorganisation rebuilds them.
        if (!e.Conta || jet::IsNull(e.RisorsaID)) return;
        const qint32 risorsa = e.RisorsaID.toInt();
        if (totaliMostrati) AggiornaTotaliMostrati(e, risorsa);

        TDatiArchivio& d = DatiArchivio();
        AggiungiAllaRiga(*d.rsTotali, e, e.DataMese);
        AggiungiAllaRiga(*d.rsTotali, e, e.DataAnno);

        if (TrovaID(d.rsRisorse, risorsa)) {
            d.rsRisorse->Edit();
            d.rsRisorse->Fields("Saldo") =
                e.Saldo(NzNum(d.rsRisorse->Fields("Saldo").Value()).toDouble());
            d.rsRisorse->Update();
        }
    } catch (const ErroreTotali&) {
        throw;
    } catch (...) {
        const Errore errore = ErroreCorrente();
        AbbandonaScrittura(DatiArchivio().rsTotali);
        AbbandonaScrittura(DatiArchivio().rsRisorse);
        throw ErroreTotali(errore.Number, errore.Description, errore.Guasto, errore.Percorso);
    }
}
