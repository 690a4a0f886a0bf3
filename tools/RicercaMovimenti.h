#pragma once
// The find of the register: the transactions the register lists (one
// account with its transfer legs, or every account without them), in the
// register's own order (year, month, sort column, dta, MovID). The month of
// the next (previous) match is found in SQL over the date index, a year of
// the archive at a time; that month is then read with the register's
// statement and tested row by row. The search never wraps around.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "platform/jet/jet.h"

// Search modes, in the order of the find window's list.
enum ModoRicerca : short {
    RicercaTuttiICampi = 0,  // the text inside the row text (RigaRicerca)
    RicercaDescrizioni = 1,  // the text inside the upper-cased description
    RicercaImporti = 2,      // income or expense equal to the number
    RicercaNonSaldati = 3,   // not settled (MovimentoSaldato)
};

// Directions, as the buttons number them.
enum DirezioneRicerca : short {
    RicercaPrecedente = 0,
    RicercaSuccessiva = 1,
    RicercaPrima = 2,
    RicercaUltima = 3,
};

struct CriterioRicerca {
    short modo = RicercaTuttiICampi;
    QString testo;      // upper-cased and trimmed
    double numero = 0;  // the text as a number, 0 when it is none
};

struct MovimentoTrovato {
    qint32 movID = 0;
    QDate data;
};

// Where a search starts and what it searches: the account shown (0 all),
// the sort terms (OrdinamentoColonna), the shown month and, for previous and
// next, the MovID of the register's active row (0 none: nothing is found).
struct PartenzaRicerca {
    qint32 risorsa = 0;
    QString ordine;
    QDate mese;
    qint32 movID = 0;
};

// The row text of mode 0: Gruppo, Sottogruppo, Ent, Usc, risorsa,
// destinazione, Soggetto, Desc, Rif, modalita and check of the Q_Mov row
// under the cursor, upper-cased, joined by "\"; names Null as "", amounts
// Null as 0, written as NzStr writes numbers ("12,5").
QString RigaRicerca(jet::Recordset& rs);

// The first transaction matching the criterion in the direction; none when
// there is none. avanzamento, when given, is told the share of the months
// to search done so far (0 to 1) after each year searched. Errors of the
// archive are raised.
std::optional<MovimentoTrovato> CercaMovimento(const CriterioRicerca& criterio, short direzione,
                                               const PartenzaRicerca& da,
                                               const std::function<void(double)>& avanzamento = {});
