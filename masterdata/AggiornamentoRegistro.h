#pragma once
// What leaving the accounts and currencies editors refreshes in the main
// window.

// Accounts: the register's accounts pick list, the shown month's RISORSA
// column, the caption and the account list; the shown account selected
// again, or all accounts (and the month reloaded) when it is gone or out
// of use; else the month reloaded when amounts were converted, and the
// totals recomputed.
void AggiornaRegistroRisorse(bool bImportiConvertiti);

// Currencies: the shown month's VALUTA column and the totals.
void AggiornaRegistroValute();
