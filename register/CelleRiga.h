#pragma once
// Cells of a register row read and written by column key for the grid
// editing; a key the layout lacks reads as "" and takes no write.

#include <QString>

class F1Book;

QString TestoColonna(F1Book* grd, int riga, const QString& chiave);
void ScriviTestoColonna(F1Book* grd, int riga, const QString& chiave, const QString& testo);
void ScriviNumeroColonna(F1Book* grd, int riga, const QString& chiave, double numero);
// The key of the descriptor in that grid column, in upper case; "" when no
// descriptor has the column.
QString ChiaveColonna(int colonna);
