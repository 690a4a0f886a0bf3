#pragma once
// The address book's prints: the entries of the open archive that match a
// payee and a range of names, written into a grid in one of three layouts
// for the grid print service.

#include <QString>
#include <vector>

class F1Book;

// 1 complete ("Rubrica1"), 2 reduced ("Rubrica2"), 3 one line per entry with
// the telephones ("Rubrica3").
enum class ModelloRubrica { Completa = 1, Ridotta = 2, Minirubrica = 3 };

struct FiltroRubrica {
    qint32 soggettoID = 0;  // 0: every payee
    QString da, a;          // names from and to, case ignored, inclusive; "": no bound
};

// Empties the grid, then writes every matching entry by name and, when there
// is one, lays the sheet out for printing (lines, print area, alignment,
// heights, widths). Returns the number of rows written, 0 when none matched;
// legate, when given, gets the rows of each entry but its last, which stay
// with the row after them on paper.
int CompilaStampaRubrica(F1Book* grd, ModelloRubrica modello, const FiltroRubrica& filtro,
                         std::vector<int>* legate = nullptr);
