#pragma once
// The transaction store: every change of a transaction reaches the archive
// through the operations of its write (ScritturaMovimenti.h: adding,
// changing and deleting a transaction or a transfer's legs), which keep
// T_Totali, each account's Saldo and the shown totals exact; the register's
// save and deletion, which use them; and the readers of balances and
// totals, which never add up transactions one by one.
//
// A save or a deletion is one database transaction (ScritturaMovimenti.h):
// after an error nothing of it is left in the archive, and the row being
// edited stays in editing.

#include <QDate>

#include "platform/jet/jet.h"

// Commits the register row RigaInModifica of frmMain.grd to T_Mov.
void SalvaRec();
// Deletes the transaction of the grid's active row and removes the row.
void CancellaRec();
// Removes the register row of a deleted transaction: the rows below move up.
void RimuoviRigaMese(int riga);
// Writes the cells of a register row into the current record of
// DatiArchivio().rsMov, which must be in add or edit state.
void Grid2Mov(short riga);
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
