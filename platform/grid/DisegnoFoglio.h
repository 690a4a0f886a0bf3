#pragma once
// Drawing of a sheet's cells and headings on any painter: the screen view and
// the printed pages use the same code, so paper shows what the screen shows.

#include "platform/grid/Foglio.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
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
};

// Draws rows r1..r2 and columns c1..c2 with the top-left corner of (r1, c1)
// at origine (device pixels). Texts of left-aligned cells run over empty
// cells to their right, up to column limiteColonna, and grid lines stay out
// of the text that runs over. A cell holding a button
// keeps its text on the wider side of the button; a text that would fit the
// whole cell but not that side is narrowed to fit, so none of it is hidden.
void DisegnaCelle(QPainter& p, const Foglio& f, int r1, int c1, int r2, int c2, QPointF origine,
                  const OpzioniDisegno& o, int limiteColonna);

// The heading row over columns c1..c2 and the heading column beside rows
// r1..r2, as the screen draws them; a column without a title shows its
// letters, or nothing when lettere is false.
void DisegnaTitoliColonne(QPainter& p, const Foglio& f, int c1, int c2, QPointF origine,
                          double altezza, const OpzioniDisegno& o, bool lettere = true);
void DisegnaTitoliRighe(QPainter& p, const Foglio& f, int r1, int r2, QPointF origine,
                        double larghezza, const OpzioniDisegno& o);

}  // namespace grid
