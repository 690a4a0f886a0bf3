#pragma once
// Inside the sheet reader: one reader per kind of file, each filling a
// FoglioLetto from a file already checked for its size, through
// RaccoltaRighe.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <algorithm>
#include <array>

#include "platform/grid/LeggiFoglio.h"

namespace grid::interno {

class Zip;

// The reading's progress told to the caller: done out of total, in
// thousandths, only when the figure moves.
class Avanzamento {
public:
    explicit Avanzamento(const AvanzamentoLettura& f) : f_(f) {}
    void Porta(qint64 fatti, qint64 totale) {
        if (!f_ || totale <= 0) return;
        const int m = int(std::clamp<qint64>(fatti * 1000 / totale, 0, 1000));
        if (m == ultimo_) return;
        ultimo_ = m;
        f_(m);
    }

private:
    AvanzamentoLettura f_;
    int ultimo_ = -1;
};

// .xlsx and .ods from their package.
FoglioLetto LeggiXlsx(Zip& z);
FoglioLetto LeggiOds(Zip& z);
// Old .xls through freexl.
FoglioLetto LeggiXls(const QString& percorso, Avanzamento& avanzamento);
// What freexl skips or misreads of a .xls, from its compound file (its
// directory and the records of every sheet checked first: "damaged" or "too
// large" when freexl cannot read them safely, ControllaRecordXls): the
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
FoglioLetto LeggiCsv(const QByteArray& contenuto, Avanzamento& avanzamento);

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
    // A text cell of a text the reader already holds once for every cell
    // that has it (an .xlsx shared string): kept as it is.
    void TestoCondiviso(int c, const QString& testo);
    // A number cell; a number that is not finite is the text programs
    // write for it ("inf", "-inf", "nan"), never a number.
    void Numero(int c, double numero);
    // Ends the row being read as row r (from 0), repeated volte times.
    void FineRiga(qint64 r, qint64 volte = 1);
    FoglioLetto Foglio();

private:
    std::array<CellaLetta, kColonneLette> riga_{};
    int ultima_ = -1;        // the last cell set in the row being read
    quint32 condivisi_ = 0;  // the cells of the row set by TestoCondiviso, a bit each
    QSet<QString> testi_;
    FoglioLetto f_;
};

// The largest day number a date cell holds (about the year 10100): a number
// past it, in a cell formatted as a date, is no date.
constexpr double kMassimoGiorno = 3.0e6;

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
