#pragma once
// Rebuilds every account balance and T_Totali from all transactions of the
// open archive, in the modal progress window. daFinale: keep the current
// balances and compute the opening balances back from them. True when the
// rebuild was committed; on failure the error has been reported and the
// archive is as it was.
bool AvviaRiorganizzazione(bool daFinale);
