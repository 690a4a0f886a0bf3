#pragma once
// Cells of a register row read by column key, as the store reads them.

#include <QString>
#include <QtGlobal>

class F1Book;

// The number of the row's cell under the key; 0 when the layout lacks it.
double NumeroColonna(F1Book* grd, int riga, const QString& chiave);
// The row's transaction ID: its "ID" cell as a whole number.
qint32 IDRiga(F1Book* grd, int riga);
// A GIORNO cell's number as the day the store writes (rounded to a whole
// number, halves to even).
int GiornoDaNumero(double numero);
