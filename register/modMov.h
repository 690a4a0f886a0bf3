#pragma once
// The transaction store: every change of a transaction reaches the archive
// through these operations, which keep T_Totali, each account's Saldo and
// the shown totals exact; and the readers of balances and totals, which
// never add up transactions one by one.
//
// A save or a deletion is one database transaction (ScritturaMovimenti.h):
// after an error nothing of it is left in the archive, and the row being
// edited stays in editing.

#include <QDate>
#include <memory>

#include "platform/jet/jet.h"

// Commits the register row RigaInModifica of frmMain.grd to T_Mov.
void SalvaRec();
// Deletes the transaction of the grid's active row and removes the row.
void CancellaRec();
// CancellaRec's two halves for a caller that deletes several rows in one
// write. In the caller's ScritturaMovimenti: takes the transaction out of
// the totals and its account's balance, checks the limits and deletes it;
// false when the archive has no such transaction; errors are raised.
bool EliminaMov(qint32 movID);
// Removes the register row of a deleted transaction: the rows below move up.
void RimuoviRigaMese(int riga);
// Writes the cells of a register row into the current record of
// DatiArchivio().rsMov, which must be in add or edit state.
void Grid2Mov(short riga);
// Applies the settled transaction under rs's cursor to T_Totali, its
// account's Saldo and, with totaliMostrati, to TotaliCorrenti (shown once
// the write has ended). modo 1 takes it out, any other value adds it. Never
// begins or commits: it runs inside its caller's transaction. An error is
// raised as ErroreTotali, which the caller reports after its rollback.
void TotaliADD(jet::Recordset& rs, short modo, bool totaliMostrati);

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
// Warns once when the account's balance leaves its limits, keeping
// AvvisatoSforo; inside a write transaction the warning waits for the commit.
void ControllaLimitiSaldo(qint32 risorsaID);
// Positions DatiArchivio().rsMov on the transaction; false when there is none.
bool TrovaMov(qint32 movID);

// Readers. risorsaID 0 means all accounts, every amount converted into the
// main currency at its currency's current rate.
//
// The settled balance at the end of d's month, transfers included.
double SaldiRead(const QDate& d, qint32 risorsaID);
// Settled income and expense of the month that begins on d (any other day
// finds nothing), or of d's year. One account: giroconti false gives all its
// totals, true its transfer totals only; all accounts: false the totals
// without transfers, true the transfer totals only.
void TotaliRead(QDate d, qint32 risorsaID, bool anno, bool giroconti, double& entrate,
                double& uscite);
// Adds the settled and unsettled income and expense of d's month (a sal of
// exactly "*" is settled) to the four amounts; all accounts leave transfers out.
void CalcolaTotaliMese(const QDate& d, qint32 risorsaID, double& entrateSaldate,
                       double& usciteSaldate, double& entrateNonSaldate, double& usciteNonSaldate);
// Unsettled income and expense from dal to al, both days included whole (a
// row on al with a time of day too). No handler: errors reach the caller.
void TotaliNonSaldati(const QDate& dal, const QDate& al, qint32 risorsaID, double& entrate,
                      double& uscite);
// The current settled balance.
double SaldoRisREAD(qint32 risorsaID);
