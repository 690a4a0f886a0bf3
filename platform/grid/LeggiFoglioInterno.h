#pragma once
// Inside the sheet reader: one reader per kind of file, each filling a
// FoglioLetto from a file already checked for its size, through
// RaccoltaRighe.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <array>

#include "platform/grid/LeggiFoglio.h"

namespace grid::interno {

// .xlsx and .ods through orcus's document model; ods tells which.
FoglioLetto LeggiModello(const QString& percorso, bool ods);
// Old .xls through freexl.
FoglioLetto LeggiXls(const QString& percorso);
// .csv text; every cell is text.
FoglioLetto LeggiCsv(const QByteArray& contenuto);

// Gathers a sheet row by row, rows in ascending order. Only the rows up to
// the last one holding a value are kept, each with its cells up to its last
// non-empty one; equal texts share one copy, a repeated row one row. A value
// past row kMassimoRighe raises "too large" as soon as it is met, before
// anything is kept for it, and a text holding a NUL is refused: memory stays
// bounded whatever the file declares or repeats.
class RaccoltaRighe {
public:
    // The cell at column c (from 0) of the row being read; nullptr beyond
    // column 30.
    CellaLetta* Cella(int c);
    // A text cell; an empty text leaves the cell empty.
    void Testo(int c, const QString& testo);
    // A number cell; a number that is not finite is the text programs
    // write for it ("inf", "-inf", "nan"), never a number.
    void Numero(int c, double numero);
    // Ends the row being read as row r (from 0), repeated volte times.
    void FineRiga(qint64 r, qint64 volte = 1);
    FoglioLetto Foglio();

private:
    std::array<CellaLetta, kColonneLette> riga_{};
    int ultima_ = -1;  // the last cell set in the row being read
    QSet<QString> testi_;
    FoglioLetto f_;
};

// The date of a day number counted from origine.
CellaLetta CellaData(const QDate& data);

}  // namespace grid::interno
