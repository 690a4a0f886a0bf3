#pragma once
// One write of transactions (a save, a deletion, a transfer, a paste, an
// import): a database transaction on the open archive with the shown totals
// as they were before it and the messages to show once it is committed.
//
//   try {
//       ScritturaMovimenti s;
//       ... AddNew/Edit/Delete, TotaliADD, ControllaLimitiSaldo ...
//       s.Commit();  // then the queued warnings are shown
//   } catch (...) {
//       SegnalaErroreMovimenti("modulo!Procedura");  // after the rollback
//   }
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

#include "platform/errore.h"
#include "startup/TotaliCorrenti.h"

class ScritturaMovimenti {
public:
    ScritturaMovimenti();
    ~ScritturaMovimenti();
    ScritturaMovimenti(const ScritturaMovimenti&) = delete;
    ScritturaMovimenti& operator=(const ScritturaMovimenti&) = delete;

    // Commits; when no outer transaction stays open, shows the warnings
    // queued meanwhile, one Avviso each.
    void Commit();
    // Rolls back now (nothing when already committed or rolled back).
    void Annulla();

private:
    TTotaliCorrenti prima_;
    int livello_ = 0;  // transaction level of this write
    bool chiusa_ = false;
};

// A warning for the user: inside a write transaction it waits for the
// commit (and goes with a rollback), otherwise it is shown at once.
void AvvisoDopoCommit(const QString& testo);

// A new transfer number (NuovoID) for legs written in the caller's write.
// Without the counter row of T_Cont (NuovoID 0) an error is raised: legs
// numbered 0 would become ordinary transactions.
qint32 NuovoNumeroGiroconto();

// An error of TotaliADD, raised to its caller; its report names
// "modMov!TotaliADD".
class ErroreTotali : public Errore {
public:
    using Errore::Errore;
};

// In a catch block: reports the error being handled once, as
// "modMov!TotaliADD" when TotaliADD raised it, else under procedura.
void SegnalaErroreMovimenti(const QString& procedura);
