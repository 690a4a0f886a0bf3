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

// How the date cells of one sheet read. A date is a date cell, or a text
// that reads as a date, within the years a month of the program can show.
// Besides the forms typed in the program's date boxes ("15/03/2024",
// "5-3-24"), the forms programs write: ISO "2023-01-01", and either
// followed by a time ("15/03/2024 18:30", "2023-01-01 00:00:00"), of which
// the day is taken. Day and month follow one order per sheet, noted with
// Osserva over every date text before the first date is read: month first
// when the texts show that order only ("12/31/2026", its second number past
// 12), else day first. When they show both, a text that reads as two dates
// ("03/12/2026") is Ambigua; a text that reads one way keeps it.
class DateFoglio {
public:
    enum Esito { Valida, NonValida, Ambigua };
    // Notes the order of day and month the cell's text shows.
    void Osserva(const grid::CellaLetta& c);
    // The cell's date, invalid unless Valida.
    QDate Data(const grid::CellaLetta& c, Esito* esito) const;

private:
    bool giornoPrima_ = false, mesePrima_ = false;
};

}  // namespace importazione
