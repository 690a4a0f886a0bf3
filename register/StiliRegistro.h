#pragma once
// The register sheet cleared, and the styles of its rows: settled, transfer,
// the new-transaction line.

// Empties the sheet and gives it its default styles; no row in editing.
// Errors are reported as "StiliRegistro!PulisciFoglio".
void PulisciFoglio();
// "<< nuovo mov. >>" (true) or "" in the GRUPPO cell of the sheet's last row.
void ScriviNuovoMov(bool b);
// Settled: black with a red USCITA cell; not settled: all grey. riga -1 is
// every row. The active cell and the repaint state are kept.
void ColoraRigaSaldata(bool saldato, int riga);
// Italics on or off for the row (-1 every row).
void CorsivoGiroconto(bool corsivo, int riga);
