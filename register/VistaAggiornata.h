#pragma once
// What the main window shows beside the register, recomputed when the data
// behind it changes: called whenever the shown period's figures are.

// The home page, while it is shown, is built again with the tip it shows.
void AggiornaPaginaAvvio();
// The status bar's day: that of the register's active row in the shown month.
void AggiornaGiornoBarra();
