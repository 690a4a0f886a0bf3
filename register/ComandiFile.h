#pragma once
// The File menu's archive commands: opening another archive, the backup
// copy of the open one, its access code, its statistics, the conversion of
// an earlier-product archive, about and the exit; run through the command
// table (register/Comandi.h).

void mnuFileApri_Click();
void mnuFileCopieSicurezza_Click();
void mnuFileCodiceAccesso_Click();
void mnuFileStat_Click();
void mnuImportaKTV4_Click();
void mnuEsci_Click();
void mnuAbout_Click();
