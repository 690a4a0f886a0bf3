#pragma once
// One transaction written into a register row.

#include <QtGlobal>

// Writes the transaction into the row; a row beyond the last transaction row
// appends one, and riga becomes the row used. Errors are reported as
// "Mov2Grid!Mov2Grid".
void Mov2Grid(short& riga, qint32 movID);
