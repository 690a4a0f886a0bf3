#pragma once
// Inside the sheet reader: one reader per kind of file, each filling a
// FoglioLetto from a file already checked for its size, through
// RaccoltaRighe.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <array>

#include "platform/grid/LeggiFoglio.h"

namespace grid::interno {

class Zip;

// .xlsx and .ods from their package.
FoglioLetto LeggiXlsx(Zip& z);
FoglioLetto LeggiOds(Zip& z);
// Old .xls through freexl.
FoglioLetto LeggiXls(const QString& percorso);
// What freexl skips or misreads of a .xls, from its compound file (its
// directory checked first: "damaged" when freexl cannot read it safely): the
// name of the sheet the workbook opens on ("" when the records tell none)
// and, in columns 1-30 of that sheet, the cells whose value freexl does not
// give (formula results, rich texts, booleans and errors, unreadable cell
// records), by row * kColonneLette + column (from 0).
struct CelleXls {
    QString foglio;
    QHash<qint64, CellaLetta> celle;
};
CelleXls LeggiCelleXls(const QString& percorso);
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

// A cell of a date, of a text (an empty text an empty cell), of a number (one
// that is not finite the text programs write for it, never a number).
CellaLetta CellaData(const QDate& data);
CellaLetta CellaTesto(const QString& testo);
CellaLetta CellaNumero(double numero);
// The date of a day number counted from giornoZero, its fraction (the time)
// left out; a number no date can be stays a number.
CellaLetta CellaGiorno(double numero, const QDate& giornoZero);

// Whether a code of a number format shows a date: d, m or y outside quotes
// and brackets. The number formats of a workbook that show dates: the
// built-in ones 14 to 22 and those whose code does (codici: id to
// CodiceData of its code).
bool CodiceData(QStringView codice);
bool FormatoData(int id, const QHash<int, bool>& codici);
// Single-byte text in Windows-1252.
QString DaWindows1252(QByteArrayView b);
// Single-byte text in Mac OS Roman, as the Mac's own programs write it.
QString DaMacRoman(QByteArrayView b);

}  // namespace grid::interno
