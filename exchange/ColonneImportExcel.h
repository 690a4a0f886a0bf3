#pragma once
// The columns of a sheet to import, named by keywords in its header row:
// the header cell's text, trimmed and in lower case, equal to a keyword.
// Where a keyword stands in several columns the rightmost one counts.

#include <QString>
#include <array>

#include "platform/grid/LeggiFoglio.h"

namespace importazione {

enum Colonna {
    Data,
    Gruppo,
    Sottogruppo,
    Risorsa,
    Modalita,
    Entrata,
    Uscita,
    Saldato,
    Descrizione,
    Soggetto,
    Destinazione,
    Riferimento,
    Controllo,
    NrColonne
};

// The position (1 to 30) of each column in the header row, 0 when absent.
using PosizioniColonne = std::array<int, NrColonne>;
PosizioniColonne ColonneImportExcel(const grid::FoglioLetto& foglio, int rigaIntestazione);

// "Colonna 'DATA' non trovata! " and the like for each needed column that is
// absent, in the order date, category, account, then "Colonne 'ENTRATA' e
// 'USCITA' non trovate! " when neither amount column is there; "" when
// nothing is missing.
QString ColonneMancanti(const PosizioniColonne& p);

// "Intestazione non leggibile nella cella E1! " for each column found in
// the header row whose heading the reader could not read whole (it names
// the column only as best read): "" when there is none.
QString IntestazioniIlleggibili(const grid::FoglioLetto& foglio, int rigaIntestazione,
                                const PosizioniColonne& p);

// The text of a cell as the lookups receive it: "" when empty, a number in
// the locale's form, a date as "dd/mm/yyyy".
QString TestoCella(const grid::CellaLetta& c);

}  // namespace importazione
