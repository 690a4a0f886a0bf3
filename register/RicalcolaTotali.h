#pragma once
// Computing the shown period's figures (TotaliCorrenti).

// Recomputes every amount for the shown period and account (Mostrato())
// from T_Totali and the balances, then AggiornaTotali. No handler of its own.
void RicalcolaTotali();
// ValutaCorrente := the currency symbol of the shown account.
void CaricaValutaCorrente();
