#pragma once
// The commands of the Various, Tools and Help menus that need no window of
// another subsystem; run through the command table (register/Comandi.h).

void mnuCalc_Click();
void mnuAgenda_Click();
// Various.
void mnuRicTotali_Click();
void mnuCancelMov_Click();
void mnuVarieAutoUpdate_Click();
// Help.
void mnuGuidaMultimediale_Click();
void mnuSommario_Click();
void mnuHelpVobraWeb_Click();
