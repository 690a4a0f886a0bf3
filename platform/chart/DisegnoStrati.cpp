// The layers the control paints itself: the 3D types and the bars drawn as
// rectangles, one per pixel column, under the decorations; title, footnote, legend, row labels, point
// labels and the selection mark over everything.
#include <QChart>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "platform/chart/Disegno.h"
#include "platform/chart/Testi.h"
#include "platform/grid/FormatoNumero.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/InterfacciaQt.h"

namespace chart {

namespace {

// The lines of a point label: series name, point name, value, share.
QStringList testoEtichetta(const DatiGrafico& dati, qint32 serie, qint32 punto,
                           const EtichettaPunto& e) {
    QStringList righe;
    const double v = dati.Valore(punto, serie);
    // Componenti is a set of bits, and the lines come out in the order of these tests: 5 gives the
    // series name, then the value.
    if (e.Componenti & 4) righe << dati.EtichettaColonna(serie);
    if (e.Componenti & 8) righe << dati.EtichettaRiga(punto);
    if (e.Componenti & 1)
        righe << (e.FormatoValore.isEmpty() ? grid::NumeroGenerale(v)
                                            : grid::FormattaNumeroCella(v, e.FormatoValore));
    if (e.Componenti & 2) {
        double totale = 0;
        for (qint32 c = 1; c <= dati.Colonne(); ++c)
            totale += std::abs(Disegnabile(dati.Valore(punto, c)));
        // The share is taken of the row's absolute values: 30 and -10 give 75.0% and 25.0%. A row
        // of zeros, or a sum that overflows, gives 0.
        const double quota =
            totale > 0 && std::isfinite(totale) ? std::abs(Disegnabile(v)) / totale * 100 : 0;
        righe << QLocale().toString(quota, 'f', 1) + QLatin1Char('%');
    }
    return righe;
}

void scriviRighe(QPainter& p, const QRectF& r, const QString& testo, int allineamento) {
    p.drawText(r, allineamento, win::ACapo(testo));
}

}  // namespace

const std::vector<QVector<QRectF>>& Disegno::barreCompatte() {
    // The rectangles are built once and kept while compattiValidi_ stays set. The flag goes up
    // before the early return, so an empty result is kept too, with one empty list for each
    // series.
    if (compattiValidi_) return compatti_;
    compattiValidi_ = true;
    compatti_.assign(size_t(dati.Colonne()), QVector<QRectF>());
    const QRectF area = grafico_->mapRectToScene(grafico_->plotArea());
    const qint32 righe = dati.Righe();
    const int larghezza = std::max(1, int(std::floor(area.width())));
    if (righe == 0 || !riferimento_) return compatti_;
    // A value's y is linear: two points of the axis give it.
    const double y0 = yValore(0), y1 = yValore(1);
    for (qint32 c = 1; c <= dati.Colonne(); ++c) {
        const std::vector<double>& v = dati.Serie(c);
        QVector<QRectF>& serie = compatti_[size_t(c - 1)];
        serie.reserve(larghezza);
        // Each pixel column holds the bars of its rows: from the lowest to
        // the highest of them, 0 included.
        for (int px = 0; px < larghezza; ++px) {
            // Column px covers rows da to a - 1: 10 rows on 4 columns split as 0-1, 2-4, 5-6, 7-9.
            // With fewer rows than columns, da + 1 still gives the column one row, so a bar spans
            // several columns. The product is 64-bit because columns times rows can pass 32 bits.
            const qint64 da = qint64(px) * righe / larghezza;
            const qint64 a = std::max(da + 1, qint64(px + 1) * righe / larghezza);
            double lo = 0, hi = 0;
            for (qint64 r = da; r < a && r < righe; ++r) {
                const double d = Disegnabile(v[size_t(r)]);
                lo = std::min(lo, d), hi = std::max(hi, d);
            }
            // A column whose values are all drawn as 0 gets no rectangle, so a list can be shorter
            // than larghezza.
            if (hi <= lo) continue;
            const double ya = y0 + (y1 - y0) * hi, yb = y0 + (y1 - y0) * lo;
            serie.push_back(QRectF(area.left() + px, ya, 1, yb - ya));
        }
    }
    return compatti_;
}

// Compact mode paints the cached column rectangles, the two 3D modes paint scena3d_, and the other
// modes leave the painter untouched.
void Disegno::disegnaSotto(QPainter& p) {
    if (modo_ == Modo::Compatto) {
        const QRectF area = grafico_->mapRectToScene(grafico_->plotArea());
        p.save();
        // The clip also cuts the shifted depth copy at the plot's edge; restore() below lifts it
        // for the later layers.
        p.setClipRect(area.adjusted(-1, -1, 1, 1));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        const auto& barre = barreCompatte();
        // The series share the same pixel columns, so a later one paints over an earlier one.
        for (size_t i = 0; i < barre.size(); ++i) {
            const QColor colore = ColorePalette(qint32(i) + 1);
            // Rectangles one by one: the raster engine fills a path of
            // hundreds of them hundreds of times slower.
            if (tipo == GraficoBarre3D) {  // depth for the 3D type
                // The darker copy, 3 pixels right and up, goes first so that the bar itself covers
                // all but its edge. The opposite translation must follow before the bar is
                // painted.
                p.setBrush(colore.darker(150));
                p.translate(3, -3);
                p.drawRects(barre[i]);
                p.translate(-3, 3);
            }
            p.setBrush(colore);
            p.drawRects(barre[i]);
        }
        p.restore();
        return;
    }
    if (modo_ != Modo::Scatole && modo_ != Modo::Torta3D) return;
    p.setPen(QPen(Qt::black, 0.8));
    // The axis lines go first and the faces in their stored order, since nothing here sorts by
    // depth: a nearer face hides what was painted before it.
    for (const QLineF& l : scena3d_.linee) p.drawLine(l);
    for (const Faccia& f : scena3d_.facce) {
        p.setPen(QPen(f.colore.darker(140), 0.8));
        p.setBrush(f.colore);
        p.drawPolygon(f.poligono);
    }
    p.setFont(FontTesti(scalaTesti_));
    p.setPen(Qt::black);
    const QFontMetricsF fm(FontTesti(scalaTesti_));
    for (const Scritta& s : scena3d_.scritte) {
        // Without flags the text's box starts at dove. A box 30 wide and 14 high at (100, 50),
        // aligned right and centred vertically, spans 70 to 100 across and 43 to 57 down.
        const QSizeF m(fm.horizontalAdvance(s.testo) + 2, fm.height());
        QPointF o = s.dove;
        if (s.allineamento & Qt::AlignRight) o.rx() -= m.width();
        if (s.allineamento & Qt::AlignHCenter) o.rx() -= m.width() / 2;
        if (s.allineamento & Qt::AlignVCenter) o.ry() -= m.height() / 2;
        p.drawText(QRectF(o, m), Qt::AlignCenter, s.testo);
    }
}

void Disegno::disegnaRighe(QPainter& p) {
    // Barre3D puts its row labels among the scene's own texts, so only the Qt and compact modes go
    // on from here.
    if (torta() || tracciato.Axis(0).AxisScale.Hide || dati.Righe() == 0 || !riferimento_) return;
    if (modo_ != Modo::Qt && modo_ != Modo::Compatto) return;
    const QRectF area = grafico_->mapRectToScene(grafico_->plotArea());
    const qint32 righe = dati.Righe();
    const double spazio = area.width() / righe;
    // Written as a negation so that a NaN width is turned away as well as zero.
    if (!(spazio > 0)) return;
    // Every how many rows a label fits whole: the widest label, measured on
    // at most a few hundred rows, sets the stride.
    const QFontMetricsF fm(FontTesti(scalaTesti_));
    double largoMassimo = 0;
    // With 2000 rows every fourth label is measured. A wider one among those skipped is shortened
    // with an ellipsis below.
    const qint32 campione = std::max(qint32(1), righe / 500);
    for (qint32 r = 1; r <= righe; r += campione)
        largoMassimo = std::max(largoMassimo, fm.horizontalAdvance(dati.EtichettaRiga(r)));
    const double serve = std::max(60.0, largoMassimo + 12);
    // With 6 pixels a row and a widest label of 40, 60 are needed and every tenth row is labelled.
    // The cap at righe keeps the quotient within qint32 before the cast.
    const qint32 ogni =
        spazio >= serve ? 1 : qint32(std::min(double(righe), std::ceil(serve / spazio)));
    p.setFont(FontTesti(scalaTesti_));
    p.setPen(Qt::black);
    for (qint32 r = 1; r <= righe; r += ogni) {
        // The label is centred on its own row but may use the width of the whole stride less 4
        // pixels, so the first one can reach left of the plot.
        const double x = area.left() + (r - 0.5) * spazio, largo = spazio * ogni - 4;
        const QString t = fm.elidedText(dati.EtichettaRiga(r), Qt::ElideRight, largo);
        p.drawText(QRectF(x - largo / 2, area.bottom() + 3, largo, fm.height()),
                   Qt::AlignHCenter | Qt::AlignTop, t);
    }
}

// Gives the point a label is placed by, or nothing when Centro has none. verso tells the side: -1
// above, 1 below, 0 centred on the point, as for pies and boxes.
std::optional<QPointF> Disegno::ancora(qint32 serie, qint32 punto, int& verso) {
    verso = 0;
    const auto c = Centro(serie, punto);
    if (!c || torta() || modo_ == Modo::Scatole) return c;
    const double v = Disegnabile(dati.Valore(punto, serie));
    // Only a negative value outside the line type sends its label below; a line's labels go above
    // whatever the sign.
    verso = v < 0 && tipo != GraficoLinee ? 1 : -1;
    if (modo_ == Modo::Qt && tipo == GraficoLinee) return c;
    // Bars: the label stands at the bar's end.
    return QPointF(c->x(), yValore(v));
}

void Disegno::disegnaEtichetta(QPainter& p, qint32 serie, qint32 punto, const EtichettaPunto& e) {
    int verso = 0;
    const auto dove = ancora(serie, punto, verso);
    if (!dove) return;
    const QStringList righe = testoEtichetta(dati, serie, punto, e);
    const QFont font =
        FontInPunti(e.NomeCarattere, e.DimensioneCarattere, e.StileCarattere, scalaTesti_);
    const QSizeF m = MisuraTesto(font, righe.join(QLatin1Char('\n')));
    QRectF r(QPointF(0, 0), m + QSizeF(8, 4));
    // Centring sets both directions; the two moves after it change only the height, leaving a gap
    // of 4 pixels from the point.
    r.moveCenter(*dove);
    if (verso < 0) r.moveBottom(dove->y() - 4);
    if (verso > 0) r.moveTop(dove->y() + 4);
    // A bar up to the plot's edge takes its label inside its end.
    if (verso < 0 && r.top() < rTracciato_.top()) r.moveTop(dove->y() + 4);
    if (verso > 0 && r.bottom() > rTracciato_.bottom()) r.moveBottom(dove->y() - 4);
    // Kept inside the chart.
    const QRectF tutto(QPointF(0, 0), dimensione_);
    // Right is corrected before left and bottom before top, so a label larger than the chart keeps
    // its upper left corner in view.
    if (r.right() > tutto.right()) r.moveRight(tutto.right());
    if (r.left() < tutto.left()) r.moveLeft(tutto.left());
    if (r.bottom() > tutto.bottom()) r.moveBottom(tutto.bottom());
    if (r.top() < tutto.top()) r.moveTop(tutto.top());
    // Whole pixels keep the frame even, as it is drawn without antialiasing.
    r = QRectF(std::round(r.left()), std::round(r.top()), std::round(r.width()), std::round(r.height()));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(e.StileCornice == 1 ? QPen(ColoreQt(e.ColoreCornice), e.LarghezzaCornice) : QPen(Qt::NoPen));
    p.setBrush(e.StileRiempimento == 1 ? QBrush(ColoreQt(e.ColoreRiempimento)) : QBrush(Qt::NoBrush));
    p.drawRect(r);
    p.setFont(font);
    p.setPen(ColoreQt(e.ColoreCarattere));
    p.drawText(r, Qt::AlignCenter, righe.join(QLatin1Char('\n')));
    p.restore();
}

// An empty rectangle means that its element is not shown. The order is the stacking order: point
// labels cover the legend and row labels, and the selection mark covers them all.
void Disegno::disegnaSopra(QPainter& p) {
    p.setPen(Qt::black);
    if (!rTitolo_.isEmpty()) {
        p.setFont(FontTitolo(scalaTesti_));
        scriviRighe(p, rTitolo_, titolo, Qt::AlignHCenter | Qt::AlignTop);
    }
    if (!rNota_.isEmpty()) {
        p.setFont(FontTesti(scalaTesti_));
        scriviRighe(p, rNota_, nota, Qt::AlignHCenter | Qt::AlignTop);
    }
    if (!rLegenda_.isEmpty()) {
        p.setFont(FontTesti(scalaTesti_));
        const QFontMetricsF fm(FontTesti(scalaTesti_));
        for (size_t i = 0; i < rVoci_.size(); ++i) {
            // Entry i stands for series i + 1 in both colour and name, so rVoci_ must keep the
            // order of the columns.
            const QRectF& v = rVoci_[i];
            const QRectF quadro(v.left(), v.center().y() - 5, 10, 10);
            p.setPen(QPen(Qt::black, 0.5));
            p.setBrush(ColorePalette(qint32(i) + 1));
            p.drawRect(quadro);
            p.setPen(Qt::black);
            const QRectF testo(quadro.right() + 6, v.top(), v.right() - quadro.right() - 6, v.height());
            p.drawText(testo, Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(dati.EtichettaColonna(qint32(i) + 1), Qt::ElideRight, testo.width()));
        }
    }
    disegnaRighe(p);
    // The key is (series, row), both passed on as they are; a label with no component chosen would
    // be an empty frame and is skipped.
    for (const auto& [chiave, e] : etichette)
        if (e.Componenti != 0) disegnaEtichetta(p, chiave.first, chiave.second, e);

    const QRectF* segnato = selezionato_ == Elemento::Titolo     ? &rTitolo_
                            : selezionato_ == Elemento::Nota     ? &rNota_
                            : selezionato_ == Elemento::Legenda  ? &rLegenda_
                            : selezionato_ == Elemento::Tracciato ? &rTracciato_
                                                                  : nullptr;
    if (segnato && !segnato->isEmpty()) {
        // The dashed frame stands 2 pixels outside the element, with a 4-pixel square centred on
        // each of its corners.
        const QRectF r = segnato->adjusted(-2, -2, 2, 2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(r);
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        for (const QPointF& c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            p.drawRect(QRectF(c - QPointF(2, 2), QSizeF(4, 4)));
    }
}

}  // namespace chart
