#pragma once
// The menu commands that open a window of another subsystem, and the main
// window's reload rule after such a window; run through the command table
// (register/Comandi.h). The handlers that belong to the window itself
// (cmdPosNuovoMov_Click, mnuAnaTotaliMese_Click, mnuConfigColonne_Click, the
// zoom items) are frmMain's members.

// Commits the register row being edited (SalvaRec); true when no row is left
// in editing afterwards.
bool CommitRiga();
// What the main window does after a window that can change transactions:
// R reloads the shown month; T recomputes the shown period's totals; M is R
// when DatiArchivio().bMovModificati is set, else T; A is R when one account
// is shown and bMovModificati is set, else T; V reloads the shown account's
// currency, then T.
void RicaricaR();
void RicaricaT();
void RicaricaM();
void RicaricaA();
void RicaricaV();
// File.
void mnuSimple_click();
void mnuFileStampaMeseCorrente_Click();
void mnuFileStampaGrigliaVuota_Click();
void mnuFileEsporta_Click();
void mnuImportaQZ09_Click();
void mnuImportaQZ06_Click();
void mnuImportQZ02_Click();
void mnuImportExcel_Click();
void mnuSpostaMov_Click();
void mnuTrova_Click();
// Operations.
void mnuOperazioniGestGiroc_Click();
void mnuOperazioniInsGiroc_Click();
void mnuOperazioniCartaCr_Click();
// Tables.
void mnuTabelleGruppi_Click();
void mnuTabelleRisorse_Click();
void mnuTabelleDestinazioni_Click();
void mnuTabelleDescrizioni_Click();
void mnuTabelleSoggetti_Click();
void mnuTabelleValute_Click();
void mnuTabelleRaggruppamenti_Click();
// Analyses.
void mnuAnaDisp_Click();
void mnuAnaAndamentoDisp_Click();
void mnuAnaProiDisp_Click();
void mnuAnaElencoMovFiltrati_Click();
void mnuAnaRiepiloghi_Click();
void mnuAnaGrafici_Click();
void mnuAnaMonitorStat_Click();
void mnuAnaImpostaBudget_Click();
void mnuAnaProspettoBudget_Click();
void mnuAnaScostamentiBudget_Click();
// Tools.
void mnuScadenzario_Click();
void mnuStrConnessioneTel_Click();
void mnuRubrica_Click();
void mnuSchLib_Click();
void mnuStrConversioneValute_Click();
void mnuStrCalcoliFinanziari_Click();
void mnuNote_Click();
void mnuScadMese_Click();
void mnuVariazioni_Click();
void mnuElencoGruppi_Click();
void mnuConfigurazione_Click();
