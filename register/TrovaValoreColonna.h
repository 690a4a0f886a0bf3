#pragma once
// A value looked for down a register column.

#include <QVariant>

// Makes active the first register row, from row 1 (dallInizio) or from the
// active row to the last, whose cell in that grid column equals the value:
// as text for a text value, as a number otherwise. Nothing changes when no
// row matches.
void TrovaValoreColonna(const QVariant& valore, short colonna, bool dallInizio);
