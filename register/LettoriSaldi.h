#pragma once
// The readers of balances and totals, which never add up transactions one
// by one.

#include <QDate>
#include <QtGlobal>

// Readers. risorsaID 0 means all accounts, every amount converted into the
// main currency at its currency's current rate.
//
// The settled balance at the end of d's month, transfers included.
double SaldiRead(const QDate& d, qint32 risorsaID);
// Settled income and expense of the month that begins on d (any other day
// finds nothing), or of d's year. One account: Movimenti gives all its
// totals, its transfer legs included, SoloGiroconti its transfer totals
// only; all accounts: Movimenti the totals without transfers,
// SoloGiroconti the transfer totals only.
enum class PeriodoTotali { Mese, Anno };
enum class TotaliDi { Movimenti, SoloGiroconti };
void TotaliRead(QDate d, qint32 risorsaID, PeriodoTotali periodo, TotaliDi di, double& entrate,
                double& uscite);
// Adds the settled and unsettled income and expense of d's month (settled as
// MovimentoSaldato reads it) to the four amounts; all accounts leave transfers out.
void CalcolaTotaliMese(const QDate& d, qint32 risorsaID, double& entrateSaldate,
                       double& usciteSaldate, double& entrateNonSaldate, double& usciteNonSaldate);
// Unsettled income and expense from dal to al, both days included whole (a
// row on al with a time of day too). No handler: errors reach the caller.
void TotaliNonSaldati(const QDate& dal, const QDate& al, qint32 risorsaID, double& entrate,
                      double& uscite);
// The current settled balance.
double SaldoRisREAD(qint32 risorsaID);
