#pragma once
// The Edit menu's row commands: deleting the selection, reloading the
// month, inverting the settled marks of the selection; run through the
// command table (register/Comandi.h).

void mnuElimina_Click();
void mnuRiordina_Click();
void mnuInvSaldo_Click();
