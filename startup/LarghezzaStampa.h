#pragma once
// Sheets laid out for a printed page: columns of names as wide as their
// texts but within the page, and texts that run over empty cells kept whole.
// What does not fit the width goes on more lines, broken at blanks, in rows
// that grow to hold them: a print never cuts a name.

#include <vector>

class F1Book;

// The width of a printed page at the print window's first settings, in
// twips: A4 upright within margins of 2,5 cm.
constexpr int LarghezzaPagina = 9071;

// Columns c1..c2 fitted to their texts (but those of the rows etichette, a
// total's name, which widen none); when the shown columns together are then
// wider than larghezza, the widest of c1..c2 are narrowed until they fit
// (none below a sixth of it), and their texts wrap in their cells.
void AdattaColonneAllaPagina(F1Book* grd, int c1, int c2, int larghezza = LarghezzaPagina,
                             const std::vector<int>& etichette = {});

// The text of (riga, colonna), which runs over the empty cells to its right:
// the last column is widened, within larghezza, until all of it shows; a
// text wider than that goes on more lines of the cell, broken at blanks.
void TestoSullaPagina(F1Book* grd, int riga, int colonna, int larghezza = LarghezzaPagina);
