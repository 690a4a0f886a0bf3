// Applying one transaction to the totals table, its account's balance and
// the shown totals (kept here, shown after the write that stores it).
#include "register/TotaliADD.h"

#include <QHash>
#include <QVector>
#include <utility>

#include "register/AggiornaTotali.h"
#include "register/RegolaTotali.h"
#include "register/ScritturaMovimenti.h"
#include "register/StatoRegistro.h"
#include "register/TassoRisorsa.h"
#include "register/TotaliCorrenti.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

// Adds one effect to the shown totals without reading the totals table again. An account other
// than the shown one changes nothing; with all accounts shown the amounts are converted at the
// account's rate, while a single account keeps its own currency (factor 1).
void AggiornaTotaliMostrati(const EffettoTotali& e, qint32 risorsa) {
    if (Mostrato().Risorsa() != 0 && Mostrato().Risorsa() != risorsa) return;
    const double k = Mostrato().Risorsa() == 0 ? TassoRisorsa(risorsa) : 1.0;
    const QDate primo(Mostrato().Anno(), Mostrato().Mese(), 1);
    TTotaliCorrenti& t = TotaliCorrenti();
    const double netto = (e.E - e.U) * k;
    t.Disponibilita += netto;
    // The closing balance takes in the shown month and those before it, the opening balance only
    // those before. With March 2024 shown, a DataMese of 1 February moves both, 1 March just the
    // closing one, and 1 April neither, though Disponibilita changes in all three cases.
    if (e.DataMese <= primo) t.SaldoFineMese += netto;
    if (e.DataMese < primo) t.SaldoInizioMese += netto;
    // With all accounts shown the period's income and expense leave the
    // transfers out, as RicalcolaTotali reads them; their balances count.
    if (e.DataMese.year() == Mostrato().Anno() && !(Mostrato().Risorsa() == 0 && e.Giroconto)) {
        t.EntrateAnno += e.E * k;
        t.UsciteAnno += e.U * k;
        if (e.DataMese.month() == Mostrato().Mese()) {
            t.EntrateMese += e.E * k;
            t.UsciteMese += e.U * k;
        }
    }
    // Shown once the write has ended.
    AggiornaTotaliDopoLeScritture();
}

// Account, date and transfer flag together pick the row, so transfers are totalled apart from
// other transactions. A row found is increased, with Null read as 0; otherwise a new one starts
// with this effect's amounts.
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

}  // namespace

// The totals rows and balances a TotaliRaccolti keeps, in the order first
// touched.
struct TotaliRaccolti::Dati {
    // The amounts are full totals, stored figure included, not differences. nuova remembers
    // whether the archive lacked the row when first touched, and so whether Scrivi adds it or
    // edits it.
    struct Riga {
        qint32 risorsa;
        QDate data;
        bool giroconto;
        bool nuova;
        double ent, usc;
    };
    struct Saldo {
        qint32 risorsa;
        // False when the account was not in the archive at first touch; its balance is then
        // neither computed nor written.
        bool trovata;
        double saldo;
    };
    QVector<Riga> righe;
    // Maps a row's key to its position in righe. Rows are only appended until Scrivi clears
    // everything, so a stored position stays valid.
    QHash<QString, int> indiceRighe;
    QVector<Saldo> saldi;
    QHash<qint32, int> indiceSaldi;
};

namespace {

// The collector now in use, or null when TotaliADD writes straight to the archive. It is returned
// by reference so that the constructor, the destructor and Scrivi can change it.
TotaliRaccolti::Dati*& Raccolta() {
    static TotaliRaccolti::Dati* d = nullptr;
    return d;
}

// The archive is read only at the first touch of a row, then the figures grow in memory. A row
// stored with income 100 that receives 20 and 30 is read once, reaches 150 here and is written
// once.
void RaccogliNellaRiga(TotaliRaccolti::Dati& r, const EffettoTotali& e, qint32 risorsa,
                       const QDate& data) {
    // Same three parts as the table's index: account 7, 1 January 2024, no transfer gives
    // "7|2460311|0".
    const QString chiave =
        QStringLiteral("%1|%2|%3").arg(risorsa).arg(data.toJulianDay()).arg(int(e.Giroconto));
    int i = r.indiceRighe.value(chiave, -1);
    if (i < 0) {
        jet::Recordset& tot = *DatiArchivio().rsTotali;
        tot.setIndex(QStringLiteral("00i"));
        tot.Seek("=", e.RisorsaID, data, e.Giroconto);
        TotaliRaccolti::Dati::Riga riga{risorsa, data, e.Giroconto, tot.NoMatch(), 0, 0};
        if (!riga.nuova) {
            riga.ent = NzNum(tot["Ent"].Value()).toDouble();
            riga.usc = NzNum(tot["Usc"].Value()).toDouble();
        }
        i = int(r.righe.size());
        r.righe << riga;
        r.indiceRighe.insert(chiave, i);
    }
    // A row the archive does not have yet starts from 0: 0 + E is E.
    TotaliRaccolti::Dati::Riga& riga = r.righe[i];
    riga.ent += e.E;
    riga.usc += e.U;
}

// Loads the account's balance at first touch, then chains each effect on the result of the one
// before, so the order of the calls is kept.
void RaccogliNelSaldo(TotaliRaccolti::Dati& r, const EffettoTotali& e, qint32 risorsa) {
    int i = r.indiceSaldi.value(risorsa, -1);
    if (i < 0) {
        TDatiArchivio& d = DatiArchivio();
        TotaliRaccolti::Dati::Saldo s{risorsa, TrovaID(d.rsRisorse, risorsa), 0};
        if (s.trovata) s.saldo = NzNum(d.rsRisorse->Fields("Saldo").Value()).toDouble();
        i = int(r.saldi.size());
        r.saldi << s;
        r.indiceSaldi.insert(risorsa, i);
    }
    TotaliRaccolti::Dati::Saldo& s = r.saldi[i];
    if (s.trovata) s.saldo = e.Saldo(s.saldo);
}

}  // namespace

// Each counted transaction goes to two rows of the totals table, one dated DataMese and one
// DataAnno, and to the account's balance. With a collector in use these changes stay in memory
// until its Scrivi; the shown totals, when asked for, are updated at once either way.
void TotaliADD(jet::Recordset& rs, VersoTotali verso, bool totaliMostrati) {
    try {
        const EffettoTotali e = RegolaTotali(rs["sal"].Value(), rs["Ent"].Value(),
                                             rs["Usc"].Value(), rs["RisorsaID"].Value(),
                                             rs["dtA"].Value(), rs["Giroconto"].Value(), verso);
        // A row without account counts in no total and no balance, as the
        // reorganisation rebuilds them.
        if (!e.Conta || jet::IsNull(e.RisorsaID)) return;
        const qint32 risorsa = e.RisorsaID.toInt();
        if (totaliMostrati) AggiornaTotaliMostrati(e, risorsa);

        if (TotaliRaccolti::Dati* r = Raccolta()) {
            RaccogliNellaRiga(*r, e, risorsa, e.DataMese);
            RaccogliNellaRiga(*r, e, risorsa, e.DataAnno);
            RaccogliNelSaldo(*r, e, risorsa);
            return;
        }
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
        // Already in the form callers expect, so it passes through without being wrapped again.
        throw;
    } catch (...) {
        // The error's details are taken before the pending edits are dropped, so that the cleanup
        // has no part in what is reported.
        const Errore errore = ErroreCorrente();
        // A record left half written by a failed Update is dropped.
        if (const jet::RecordsetPtr& rs = DatiArchivio().rsTotali) rs->AnnullaModifica();
        if (const jet::RecordsetPtr& rs = DatiArchivio().rsRisorse) rs->AnnullaModifica();
        throw ErroreTotali(errore.Number, errore.Description, errore.Guasto, errore.Percorso);
    }
}

// From here on every TotaliADD collects into this object instead of writing.
TotaliRaccolti::TotaliRaccolti() : d_(std::make_unique<Dati>()) { Raccolta() = d_.get(); }

TotaliRaccolti::~TotaliRaccolti() {
    // Cleared only if this object is still the one in use, so its end cannot switch off a
    // collector that replaced it. Figures not yet passed to Scrivi are lost with it.
    if (Raccolta() == d_.get()) Raccolta() = nullptr;
}

void TotaliRaccolti::Scrivi() {
    // Collecting stops before the writing starts: a later TotaliADD goes straight to the archive,
    // even if this call fails.
    if (Raccolta() == d_.get()) Raccolta() = nullptr;
    TDatiArchivio& d = DatiArchivio();
    try {
        jet::Recordset& tot = *d.rsTotali;
        for (const Dati::Riga& riga : std::as_const(d_->righe)) {
            if (riga.nuova) {
                tot.AddNew();
                tot["dtA"] = riga.data;
                tot["RisorsaID"] = riga.risorsa;
                tot["Giroconto"] = riga.giroconto;
            } else {
                tot.setIndex(QStringLiteral("00i"));
                tot.Seek("=", riga.risorsa, riga.data, riga.giroconto);
                // The row was there when it was collected, so its absence now is raised as an
                // error rather than covered by adding a new row.
                if (tot.NoMatch())
                    jet::Solleva(jet::err::NessunRecordCorrente,
                                 QStringLiteral("Riga dei totali non trovata (T_Totali)."));
                tot.Edit();
            }
            // Assigned, not added, since the figures already hold what was stored at first touch.
            // The same rows must therefore not be changed by other code between collecting and
            // writing.
            tot["Ent"] = riga.ent;
            tot["Usc"] = riga.usc;
            tot.Update();
        }
        for (const Dati::Saldo& s : std::as_const(d_->saldi)) {
            if (!s.trovata || !TrovaID(d.rsRisorse, s.risorsa)) continue;
            d.rsRisorse->Edit();
            d.rsRisorse->Fields("Saldo") = s.saldo;
            d.rsRisorse->Update();
        }
    } catch (...) {
        const Errore errore = ErroreCorrente();
        if (d.rsTotali) d.rsTotali->AnnullaModifica();
        if (d.rsRisorse) d.rsRisorse->AnnullaModifica();
        throw ErroreTotali(errore.Number, errore.Description, errore.Guasto, errore.Percorso);
    }
    // Emptied only after every write has succeeded, so a second Scrivi has nothing left to write
    // and cannot add the new rows twice.
    d_->righe.clear();
    d_->indiceRighe.clear();
    d_->saldi.clear();
    d_->indiceSaldi.clear();
}
