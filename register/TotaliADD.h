#pragma once
// The step of the transaction store that applies one transaction to the
// totals table, its account's balance and the shown totals, and the totals
// gathered over a write of many rows. Only the store's operations
// (ScritturaMovimenti, register/ScritturaMovimenti.h) call them: a writer
// adds, changes and deletes transactions through those.

#include <memory>

#include "platform/jet/jet.h"
#include "register/RegolaTotali.h"

// Applies the settled transaction under rs's cursor to T_Totali, its
// account's Saldo and, with totaliMostrati, to TotaliCorrenti (shown once
// the write has ended), taking it out or adding it as verso says. Never
// begins or commits: it runs inside its caller's transaction. An error is
// raised as ErroreTotali, which the caller reports after its rollback.
void TotaliADD(jet::Recordset& rs, VersoTotali verso, bool totaliMostrati);

// A write of many rows that reads neither T_Totali nor the balances while
// it writes: while one lives, TotaliADD reads each totals row and balance
// it touches once and keeps them; Scrivi, before the commit, stores each
// once. The sums are made in the same order as row by row, so they come out
// the same to the last bit. Leaving without Scrivi (an error) drops them
// with the rollback. Errors of Scrivi are raised as ErroreTotali. One at a
// time.
class TotaliRaccolti {
public:
    TotaliRaccolti();
    ~TotaliRaccolti();
    TotaliRaccolti(const TotaliRaccolti&) = delete;
    TotaliRaccolti& operator=(const TotaliRaccolti&) = delete;
    void Scrivi();

    struct Dati;

private:
    std::unique_ptr<Dati> d_;
};
