#pragma once
// Drawing of a sheet's cells and headings on any painter: the screen view and
// the printed pages use the same code, so paper shows what the screen shows.

#include "platform/grid/Foglio.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QStringList>
#include <vector>

namespace grid {

QColor ColoreDa(long colore, bool grigio = false);
QString LettereColonna(int c);

// A drawn button lying inside one cell, from da to a across (device pixels):
// that cell's text is laid out beside it, never under it.
struct PulsanteInCella {
    int riga = 0, colonna = 0;
    double da = 0, a = 0;
};

struct OpzioniDisegno {
    double pxPerTwip = 1.0 / 15;  // device pixels per twip, zoom included
    bool lineeGriglia = true;
    bool biancoNero = false;
    long sfondo = 16777215;
    long coloreLinee = 0xC0C0C0;
    std::vector<PulsanteInCella> pulsanti;
    // Paper: every text is laid out by DisponiTesto, so none is cut at its
    // cell's edge.
    bool carta = false;
};

// A row or a column as drawn: its number in the sheet and its size in twips.
struct Traccia {
    int indice;
    double misura;
};

// The blank a cell's text keeps from its cell's edges, in twips, and the
// room a medium, thick or double border takes inside the cell besides.
constexpr double MargineCella = 30;
double SpessoreBordo(const Bordo& b);

// How a cell's text lies on paper, in twips: its lines, and how far they run
// beyond its cell over the empty cells after it (0: they do not). A text
// fits its cell, or runs over the width libero of the empty cells after it
// (a left-aligned text that is allowed to), or else wraps within its cell
// and those cells: at a blank where there is one, anywhere in a word wider
// than the line. A figure never wraps.
struct TestoDisposto {
    QStringList linee;
    double oltre = 0;
};
TestoDisposto DisponiTesto(const Foglio& f, int r, int c, double larghezza, double libero);
// The width of the empty cells after colonne[j] in row r that its text may
// run over (0 when it may not run over).
double LiberoDopo(const Foglio& f, int r, const std::vector<Traccia>& colonne, size_t j);
// The height a cell's text takes on paper, in twips.
double AltezzaTesto(const Foglio& f, int r, int c, const TestoDisposto& t);

// Draws the rows and columns listed, in their order and at their sizes, with
// the top-left corner of the first cell at origine (device pixels). Texts of
// left-aligned cells run over empty cells to their right (after the last
// column listed, up to column limiteColonna of the sheet), and grid lines
// stay out of the text that runs over. A cell holding a button keeps its
// text on the wider side of the button; a text that would fit the whole cell
// but not that side is narrowed to fit, so none of it is hidden.
void DisegnaCelle(QPainter& p, const Foglio& f, const std::vector<Traccia>& righe,
                  const std::vector<Traccia>& colonne, QPointF origine, const OpzioniDisegno& o,
                  int limiteColonna);
// Rows r1..r2 and columns c1..c2 at the sheet's sizes.
void DisegnaCelle(QPainter& p, const Foglio& f, int r1, int c1, int r2, int c2, QPointF origine,
                  const OpzioniDisegno& o, int limiteColonna);

// The heading row over the columns and the heading column beside the rows,
// as the screen draws them; a column without a title shows its letters, or
// nothing when lettere is false.
void DisegnaTitoliColonne(QPainter& p, const Foglio& f, const std::vector<Traccia>& colonne,
                          QPointF origine, double altezza, const OpzioniDisegno& o,
                          bool lettere = true);
void DisegnaTitoliColonne(QPainter& p, const Foglio& f, int c1, int c2, QPointF origine,
                          double altezza, const OpzioniDisegno& o, bool lettere = true);
void DisegnaTitoliRighe(QPainter& p, const Foglio& f, const std::vector<Traccia>& righe,
                        QPointF origine, double larghezza, const OpzioniDisegno& o);
void DisegnaTitoliRighe(QPainter& p, const Foglio& f, int r1, int r2, QPointF origine,
                        double larghezza, const OpzioniDisegno& o);

}  // namespace grid
