#pragma once
// The amount and the date the spreadsheet import takes from a cell. A text
// is read the way other programs write numbers and dates into files, in
// the Italian or the English convention, whatever the user's locale.

#include <QDate>
#include <optional>

#include "platform/grid/LeggiFoglio.h"
#include "platform/win/Numeri.h"

namespace importazione {

// How the amount cells of one sheet read. An amount cell is 0 when empty
// or blank; else the size of its number, or of the number its text reads
// as (win::LeggiImportoImportato: a currency sign "€" or the archive's
// main currency's, brackets for a negative; a text that reads two ways
// follows the convention the sheet's other amount texts show, noted with
// Osserva before the first amount is read). Nothing, which refuses the
// row, for a cell that holds no number, a number no amount can be (NaN, an
// infinity, beyond the amounts' range) or one with more decimals than the
// archive keeps: the import neither rounds an amount nor stores one the
// register cannot show.
class ImportiFoglio {
public:
    ImportiFoglio(int decimali, const QString& simbolo) : decimali_(decimali), simbolo_(simbolo) {}
    // Notes the convention of numbers the cell's text shows.
    void Osserva(const grid::CellaLetta& c);
    std::optional<double> Importo(const grid::CellaLetta& c) const;

private:
    int decimali_;
    QString simbolo_;
    win::Convenzioni convenzioni_;
};

// The date of a cell, within the years a month of the program can show: a
// date cell, or a text that reads as a date. Besides the forms typed in the
// program's date boxes (day first: "15/03/2024", "5-3-24"), the forms
// programs write: ISO "2023-01-01", and either followed by a time
// ("15/03/2024 18:30", "2023-01-01 00:00:00"), of which the day is taken.
// Invalid when none.
QDate DataDi(const grid::CellaLetta& c);

}  // namespace importazione
