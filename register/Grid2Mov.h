#pragma once
// A register row written into the transaction record, and the record found.

#include <QtGlobal>

// Writes the cells of a register row into the current record of
// DatiArchivio().rsMov, which must be in add or edit state.
void Grid2Mov(short riga);
// Positions DatiArchivio().rsMov on the transaction; false when there is none.
bool TrovaMov(qint32 movID);
