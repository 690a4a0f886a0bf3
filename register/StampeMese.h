#pragma once
// The two prints of the register grid: the shown month with its summary and
// account block, and a blank grid of the rows asked. Both lay the sheet out
// in frmMain.grd, hand it to the print service and reload the month
// afterwards, whichever way the print window was left.

// The whole command of "&Stampa mese corrente" and of "Stampa &griglia vuota".
void StampaMeseCorrente();
void StampaGrigliaVuota();

// Fills their slots of the command table.
void RiempiApertureStampe();
