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

struct OpzioniDisegno {
    double pxPerTwip = 1.0 / 15;  // device pixels per twip, zoom included
    bool lineeGriglia = true;
    bool biancoNero = false;
    long sfondo = 16777215;
    long coloreLinee = 0xC0C0C0;
};

// Draws rows r1..r2 and columns c1..c2 with the top-left corner of (r1, c1)
// at origine (device pixels). Texts of left-aligned cells run over empty
// cells to their right, up to column limiteColonna.
void DisegnaCelle(QPainter& p, const Foglio& f, int r1, int c1, int r2, int c2, QPointF origine,
                  const OpzioniDisegno& o, int limiteColonna);

// The heading row over columns c1..c2 and the heading column beside rows
// r1..r2, as the screen draws them.
void DisegnaTitoliColonne(QPainter& p, const Foglio& f, int c1, int c2, QPointF origine,
                          double altezza, const OpzioniDisegno& o);
void DisegnaTitoliRighe(QPainter& p, const Foglio& f, int r1, int r2, QPointF origine,
                        double larghezza, const OpzioniDisegno& o);

}  // namespace grid
