#pragma once
// One transaction written into a register row.

#include <QVector>
#include <QtGlobal>

// Writes the transaction into the row; a row beyond the last transaction row
// appends one, and riga becomes the row used. Errors are reported as
// "Mov2Grid!Mov2Grid".
void Mov2Grid(short& riga, qint32 movID);

// The transactions appended as rows after the last one, in the order given,
// read from the archive in one statement. Errors are reported as
// "modMov!Mov2Grid".
void AccodaMov2Grid(const QVector<qint32>& movID);
