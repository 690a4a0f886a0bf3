#pragma once
// The 3D types, which Qt Charts lacks, as flat shapes: the boxes of the bars
// and the tilted disc of the pie, projected for the view's elevation and
// rotation and fitted into the plot rectangle. The faces come in painting
// order (far first); a click goes to the last face that holds it.

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <map>
#include <utility>
#include <vector>

#include "platform/chart/DatiGrafico.h"

namespace chart {

struct Vista3D;

struct Faccia {
    QPolygonF poligono;
    QColor colore;
    qint32 serie = 0, punto = 0;  // 1-based; 0 for the floor and the walls
};

struct Scritta {
    QPointF dove;
    QString testo;
    int allineamento = 0;  // Qt::Alignment relative to dove
};

struct Scena3D {
    std::vector<Faccia> facce;
    std::vector<Scritta> scritte;
    std::vector<QLineF> linee;  // the value axis and its ticks, under the faces
    std::map<std::pair<qint32, qint32>, QPointF> centri;  // (serie, punto) -> centre
    // The (serie, punto) under a point, (0, 0) when none.
    std::pair<qint32, qint32> Colpito(const QPointF& p) const;
};

// Colours by series: the fixed palette.
QColor ColorePalette(qint32 serie);

// Boxes: row groups along the width, the series side by side in each group.
// Value labels at the left unless senzaValori, row labels under the front
// edge unless senzaRighe.
Scena3D Barre3D(const DatiGrafico& dati, const QRectF& area, const Vista3D& vista,
                bool senzaRighe, bool senzaValori);
// Row 1's series as slices of a disc, by absolute value, clockwise from the
// rotation's angle.
Scena3D Torta3D(const DatiGrafico& dati, const QRectF& area, const Vista3D& vista);

// Nice ticks for a value axis that holds 0 and every value.
struct Scala {
    double minimo = 0, massimo = 1, passo = 0.2;
};
Scala ScalaValori(double minimo, double massimo, int tacche = 5);
// A tick's text: whole numbers with grouping, decimals only where the step
// needs them.
QString TestoTacca(double valore, double passo);

}  // namespace chart
