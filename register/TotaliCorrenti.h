#pragma once
// The figures of the shown period and account, in the currency ValutaCorrente
// (the main currency when all accounts are shown), and where they are shown:
// the balance panel under the register grid and the floating totals panel.

#include <QString>

struct TTotaliCorrenti {
    double EntrateMese = 0;
    double EntrateAnno = 0;
    double UsciteMese = 0;
    double UsciteAnno = 0;
    double Disponibilita = 0;
    double SaldoInizioMese = 0;
    double SaldoFineMese = 0;
    QString ValutaCorrente;

    bool operator==(const TTotaliCorrenti&) const = default;
};

TTotaliCorrenti& TotaliCorrenti();

// Recomputes every amount for MeseCorrente, AnnoCorrente and RisorsaCorrente
// from T_Totali and the balances, then AggiornaTotali. No handler of its own.
void RicalcolaTotali();
// ValutaCorrente := the currency symbol of RisorsaCorrente.
void CaricaValutaCorrente();
// Shows TotaliCorrenti in frmAnaTotali (loaded hidden on first use) and in
// the balance panel of frmMain. No handler of its own.
void AggiornaTotali();
// The shown period's figures could not be read: both panels show the
// period with blank amounts (never another period's), reading nothing.
// Errors are ignored.
void TotaliNonLetti();
// AggiornaTotali, at once when no write transaction is open, else once
// after the last open write has ended (committed or rolled back): a write
// of many rows never shows a figure it has not committed, and redraws the
// panels and the home page once, not per row. An error is reported then.
void AggiornaTotaliDopoLeScritture();
// Shows the stop bubble over the register's active cell for about three
// seconds, or hides it. Errors are ignored.
void MostraStop(bool mostra, const QString& testo);
