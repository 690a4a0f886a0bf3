#pragma once
// Computing the shown period's figures (TotaliCorrenti).

// Recomputes every amount for MeseCorrente, AnnoCorrente and RisorsaCorrente
// from T_Totali and the balances, then AggiornaTotali. No handler of its own.
void RicalcolaTotali();
// ValutaCorrente := the currency symbol of RisorsaCorrente.
void CaricaValutaCorrente();
