#pragma once
// The filtered list's surroundings: the analyses' archive with payees,
// destinations, payment modes, sub-categories and a grouping, the register on
// a month, its six optional columns shown or hidden, and a scripted seam.
// March 2025 holds the rows the filters are tried on, April 2025 three rows
// for the layout and the totals.

#include <QStringList>
#include <initializer_list>

#include "tests/analyses/Budget.h"
#include "tests/support/copione.h"

class frmAnaElencoMov;

namespace zoqtest {

// The register's columns "SOGGETTO", "RIF", "DESTINAZIONE", "DESCRIZIONE",
// "CHECK" and "MODALITA": all shown but those named.
void ColonneRegistro(std::initializer_list<const char*> nascoste = {});

// The register's columns all shown (ColonneRegistro) until a test hides some.
struct ArchivioElenco : ArchivioBudget {
    ArchivioElenco();
    qint32 casa = 0, luce = 0, premi = 0, base = 0, dismesso = 0;  // sub-categories
    qint32 enel = 0, negozio = 0;                                  // payees
    qint32 abitazione = 0;                                         // destination
    qint32 bancomat = 0, assegno = 0;                              // modes of Cassa
    qint32 mobilita = 0;  // grouping: Spesa whole and the sub-category Premi
};

// The window, loaded, with the register on the month.
frmAnaElencoMov& Finestra(short mese, short anno);
// Runs the list with the messages answered; the descriptions of the listed
// transactions in "Sintetico" (column 8), in order.
QStringList Descrizioni(frmAnaElencoMov& f);
// A filter ticked by code, with its entry (0: none) and the enabling rules.
void Filtro(frmAnaElencoMov& f, const char* casella, qint32 id);

}  // namespace zoqtest
