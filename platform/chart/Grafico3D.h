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

// A value as the chart draws it. One that is not finite, or beyond the
// magnitudes the axis arithmetic holds (above 1e300 or below 1e-300), is
// no number and is drawn as 0, like an empty cell; the data keep it as set.
double Disegnabile(double v);

// Nice ticks for a value axis that holds 0 and every value: at most
// tacche + 2 steps from minimo to massimo, all finite, whatever the values
// (give it drawable ones).
struct Scala {
    double minimo = 0, massimo = 1, passo = 0.2;
    int Passi() const;  // steps from minimo to massimo
};
Scala ScalaValori(double minimo, double massimo, int tacche = 5);
// The lowest and the highest drawable value of the data, 0 included.
std::pair<double, double> EstremiDisegnabili(const DatiGrafico& dati);
// How a scale's ticks are written: fixed with the decimals the step needs,
// or with an exponent where those would be too many digits.
struct FormatoTacche {
    char formato = 'f';
    int decimali = 0;
};
FormatoTacche FormatoDi(const Scala& scala);
QString TestoTacca(double valore, const Scala& scala);

}  // namespace chart
