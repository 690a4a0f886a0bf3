#pragma once
// The clipboard of transactions: the Edit menu's cut, copy, paste and
// duplicate; run through the command table (register/Comandi.h).

void mnuModificaTaglia_Click();
void mnuModificaCopia_Click();
void mnuModificaIncolla_Click();
void mnuDupMov_Click();
