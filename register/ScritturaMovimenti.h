#pragma once
// The transaction store's write: one database transaction on the open
// archive in which transactions are added, changed and deleted whole, with
// the shown totals as they were before it and the messages to show once it
// is committed.
//
//   try {
//       ScritturaMovimenti s;
//       s.Aggiungi([&](jet::Recordset& mov) { mov["dtA"] = ...; });
//       s.Commit();  // then the queued warnings are shown
//   } catch (...) {
//       SegnalaErroreMovimenti("modulo!Procedura");  // after the rollback
//   }
//
// Each operation does the whole of what keeps the totals right: a stored
// row is taken out of T_Totali, its account's Saldo and the shown totals
// before it changes or goes (TotaliADD), the row is written, added back,
// and its account's balance is compared with its limits
// (ControllaLimitiSaldo). A writer fills the fields and nothing else.
//
// Leaving the scope without Commit rolls back: the archive, TotaliCorrenti
// and the queue of warnings are as they were. What the windows show of the
// totals (the panels, the status bar, the home page) is drawn once the
// outermost write has ended, committed or rolled back, never from rows not
// yet committed (AggiornaTotaliDopoLeScritture). No message box is ever up
// while the write transaction is open: the warnings wait here for the
// commit, and error reports (GestioneErrore, Avviso) made inside the write,
// a nested save's included, come up once the outermost write has
// ended, committed or rolled back (jet::DopoLeScritture).

#include <QString>
#include <QVector>
#include <functional>
#include <memory>

#include "platform/errore.h"
#include "platform/jet/jet.h"
#include "register/TotaliCorrenti.h"

class TotaliRaccolti;

// What a write does besides storing its rows, as its writer needs it.
struct ModoScrittura {
    // The totals of the period the main window shows (TotaliCorrenti) kept
    // in step. The planner's rows are unsettled and leave them alone.
    bool totaliMostrati = true;
    // After each row written or deleted its account's balance is compared
    // with its limits. The imports, the planner and a change of date make
    // no check.
    bool limiti = true;
    // The totals rows and balances gathered over the whole write and stored
    // once, at Commit (TotaliRaccolti, register/TotaliADD.h): for a write of
    // many rows that reads neither T_Totali nor the balances meanwhile, so
    // never with limiti, whose check reads the balance.
    bool totaliRaccolti = false;
};

// A writer's part of a row: fills the fields of DatiArchivio().rsMov's
// record being added or edited.
using CompilaMov = std::function<void(jet::Recordset& mov)>;

// The fields a row of a transfer or a settlement has in any case: its day,
// description, account, income, expense and settled mark; a writer adds
// its others after them.
CompilaMov CampiMovimento(const QVariant& data, const QString& desc, qint32 risorsa, double ent,
                          double usc, const QString& sal);

class ScritturaMovimenti {
public:
    explicit ScritturaMovimenti(ModoScrittura modo = {});
    ~ScritturaMovimenti();
    ScritturaMovimenti(const ScritturaMovimenti&) = delete;
    ScritturaMovimenti& operator=(const ScritturaMovimenti&) = delete;

    // The operations. Each positions DatiArchivio().rsMov itself; a written
    // row stays its current record. A record that compila or the Update
    // leaves half written is dropped; errors are raised, those of the totals
    // as ErroreTotali, and the caller's rollback undoes the whole write.
    //
    // A new transaction: AddNew, compila, Update, added to the totals, its
    // account's limits checked. Its MovID.
    qint32 Aggiungi(const CompilaMov& compila);
    // The stored transaction movID: taken out of the totals, edited by
    // compila, stored, added back, its account's limits checked. False, with
    // nothing done, when the archive has no such transaction.
    bool Modifica(qint32 movID, const CompilaMov& compila);
    // The stored transaction movID: taken out of the totals, its account's
    // limits checked without it, deleted. False when there is none.
    bool Elimina(qint32 movID);
    // A transfer: its legs, each as Aggiungi in the order given, under one
    // new transfer number (NuovoNumeroGiroconto), which it returns.
    qint32 AggiungiGiroconto(const QVector<CompilaMov>& gambe);
    // Transfer numero's stored legs replaced by gambe under the same number:
    // the stored legs leave the totals and go (the limits are checked as the
    // new legs come), the new ones take their due-date link (ScadenzaID, Null
    // when there were none).
    void SostituisciGiroconto(qint32 numero, const QVector<CompilaMov>& gambe);
    // Every stored leg of transfer numero, each as Elimina.
    void EliminaGiroconto(qint32 numero);

    // Stores the gathered totals (totaliRaccolti), then commits; when no
    // outer transaction stays open, shows the warnings queued meanwhile, one
    // Avviso each.
    void Commit();
    // Rolls back now (nothing when already committed or rolled back); a
    // rollback the engine refuses reaches the caller.
    void Annulla();

private:
    // The record just begun (AddNew or Edit) filled, stored, added to the
    // totals, its account's limits checked.
    void Scrivi(const CompilaMov& compila);
    // The current record taken out of the totals, its account's limits
    // checked without it when limiti, deleted.
    void Togli(bool limiti);
    // Each leg added under numero, with the due-date link when given.
    void ScriviGambe(qint32 numero, const QVector<CompilaMov>& gambe, const QVariant* scadenza);
    // The MovIDs of transfer numero's stored legs.
    QVector<qint32> Gambe(qint32 numero) const;

    ModoScrittura modo_;
    TTotaliCorrenti prima_;
    std::unique_ptr<TotaliRaccolti> raccolti_;
    int livello_ = 0;  // transaction level of this write
    bool chiusa_ = false;
};

// A warning for the user: inside a write transaction it waits for the
// commit (and goes with a rollback), otherwise it is shown at once.
void AvvisoDopoCommit(const QString& testo);

// The archive has no counter row of transfers in T_Cont (NuovoID 0): its
// legs would be numbered 0 and become ordinary transactions.
class SenzaContatoreGiroconti : public Errore {
public:
    using Errore::Errore;
};

// A new transfer number (NuovoID) for legs written in the caller's write.
// Without the counter row SenzaContatoreGiroconti is raised.
qint32 NuovoNumeroGiroconto();

// An error of TotaliADD, raised to its caller; its report names
// "TotaliADD!TotaliADD".
class ErroreTotali : public Errore {
public:
    using Errore::Errore;
};

// In a catch block: reports the error being handled once, as
// "TotaliADD!TotaliADD" when TotaliADD raised it, else under procedura.
void SegnalaErroreMovimenti(const QString& procedura);
