#pragma once
// The sort order of a register column, as SQL text.

#include <QString>

// The ORDER BY terms that sort the month by the descriptor with that index.
// Day, category and amounts have fixed terms; any other key sorts by its
// Field, which must be a column of Q_Mov (quoted as an identifier): another
// value raises Errore 3061 and nothing reaches SQL. Errore 9 for an index
// outside the layout.
QString OrdinamentoColonna(short indice);
