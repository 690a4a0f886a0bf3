/*
 * Lays out a chart in a graphics scene, builds its series and turns mouse presses into the
 * control's signals. disponi shares the area among title, footnote, legend and plot; it then
 * rebuilds through costruisci when the new size calls for another drawing mode, or else places the
 * parts through posiziona, with which costruisci also ends. The mode decides whether Qt Charts
 * draws the series or the control's own layer does. Positions and hits depend on the last layout,
 * so Centro, Premuto and Rendi call Assesta before using it. Series and points count from 1, and a
 * hit of {0, 0} means none.
 */
#include "platform/chart/Disegno.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/chart/Testi.h"
#include "platform/win/ScalaCarattere.h"

namespace chart {

// The view of the scene: no frame, no scrolling, the scene at its top left.
class Vista : public QGraphicsView {
public:
    Vista(QGraphicsScene* scena, Disegno* d, QWidget* genitore)
        : QGraphicsView(scena, genitore), d_(d) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        setBackgroundBrush(Qt::white);
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(false);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return QGraphicsView::mousePressEvent(e);
        // The function holds the event pointer, which is good only during this call; Premuto must
        // therefore run it before returning and not keep it.
        d_->Premuto(mapToScene(e->position().toPoint()),
                    [this, e] { QGraphicsView::mousePressEvent(e); });
    }

private:
    Disegno* d_;
};

namespace {

constexpr double Margine = 6;
constexpr double LargoBarre = 0.8;  // of a row's width, shared by its series

}  // namespace

Disegno::Disegno(VtChart* controllo) : q_(controllo) {
    fondale_ = scena_.addRect(QRectF(), Qt::NoPen);
    fondale_->setZValue(-10);
    fondale_->setAcceptedMouseButtons(Qt::NoButton);
    grafico_ = new QChart;
    grafico_->legend()->hide();
    grafico_->setBackgroundVisible(false);
    grafico_->setPlotAreaBackgroundVisible(false);
    grafico_->setLocalizeNumbers(true);
    grafico_->setZValue(0);
    scena_.addItem(grafico_);
    // Both layers cover the whole scene above the chart. They accept no mouse buttons, so a press
    // handed to the view still reaches the Qt series underneath.
    sotto_ = new Strato([this](QPainter& p) { disegnaSotto(p); });
    sotto_->setZValue(1);
    scena_.addItem(sotto_);
    sopra_ = new Strato([this](QPainter& p) { disegnaSopra(p); });
    sopra_->setZValue(2);
    scena_.addItem(sopra_);
    asseX_ = new QValueAxis;
    asseX_->setVisible(false);
    asseY_ = new QValueAxis;
    // Dynamic ticks fall at the anchor plus multiples of the interval, so with the anchor at 0 the
    // zero line gets a tick whenever it is in range, and costruisci sets the spacing through the
    // interval.
    asseY_->setTickType(QValueAxis::TicksDynamic);
    asseY_->setTickAnchor(0);
    grafico_->addAxis(asseX_, Qt::AlignBottom);
    grafico_->addAxis(asseY_, Qt::AlignLeft);
    vista = new Vista(&scena_, this, controllo);
    disponi(Dimensione(), ScalaSchermo());
}

Disegno::~Disegno() {
    // The view goes while the scene it shows, a member, still exists. Deleting it here also takes
    // it off its parent's list of children, so the control does not delete it a second time.
    delete vista;
    vista = nullptr;
}

QSizeF Disegno::Dimensione() const {
    const QSize s = q_->size();
    return s.isEmpty() ? QSizeF(640, 480) : QSizeF(s);
}

void Disegno::Ricostruisci() {
    ++disegni;
    sospeso = sospesiDati = false;
    dimensione_ = QSizeF();  // lays out again, whatever the size
    disponi(Dimensione(), ScalaSchermo());
    costruisci();
}

void Disegno::Ridisponi() {
    sospeso = false;
    disponi(Dimensione(), ScalaSchermo());
}

void Disegno::Assesta() {
    if (vista->size() != q_->size()) vista->setGeometry(q_->rect());
    // With ridisegno off the old layout stays, even if the size or the font has changed; only the
    // view's geometry above follows the control.
    if (ridisegno && (dimensione_ != Dimensione() || scalaTesti_ != ScalaSchermo()))
        disponi(Dimensione(), ScalaSchermo());
}

Disegno::Modo Disegno::modoPer(const QSizeF& area) const {
    // The product is taken in double, where two large counts cannot overflow. On a plot 600 wide,
    // 100 rows by 3 columns are 300 cells: flat bars stay with Qt (300 <= 600), while 3D bars turn
    // compact (300 > 200).
    const double celle = double(dati.Righe()) * double(dati.Colonne());
    switch (tipo) {
        case GraficoTorta3D: return Modo::Torta3D;
        case GraficoBarre3D: return celle > area.width() / 3 ? Modo::Compatto : Modo::Scatole;
        case GraficoBarre: return celle > area.width() ? Modo::Compatto : Modo::Qt;
        default: return Modo::Qt;
    }
}

double Disegno::ScalaSchermo() const { return win::ScalaCarattere(q_->font()); }

void Disegno::disponi(const QSizeF& dimensione, double scalaTesti) {
    const bool nuova = dimensione != dimensione_ || scalaTesti != scalaTesti_;
    dimensione_ = dimensione;
    if (scalaTesti != scalaTesti_ || nuova) {
        scalaTesti_ = scalaTesti;
        asseY_->setLabelsFont(FontTesti(scalaTesti_));
    }
    const QRectF tutto(QPointF(0, 0), dimensione);
    scena_.setSceneRect(tutto);
    fondale_->setRect(tutto);
    fondale_->setBrush(ColoreQt(sfondo.fill.color));
    fondale_->setVisible(sfondo.fill.style == 1);
    sotto_->ImpostaRettangolo(tutto);
    sopra_->ImpostaRettangolo(tutto);

    // Title on top, footnote at the bottom, legend on the right, the plot in
    // the rest.
    double alto = Margine, basso = dimensione.height() - Margine;
    double destra = dimensione.width() - Margine;
    rTitolo_ = rNota_ = rLegenda_ = QRectF();
    rVoci_.clear();
    if (!titolo.isEmpty()) {
        const QSizeF s = MisuraTesto(FontTitolo(scalaTesti_), titolo);
        rTitolo_ = QRectF(Margine, alto, dimensione.width() - 2 * Margine, s.height());
        alto += s.height() + 4;
    }
    if (!nota.isEmpty()) {
        const QSizeF s = MisuraTesto(FontTesti(scalaTesti_), nota);
        rNota_ = QRectF(Margine, basso - s.height(), dimensione.width() - 2 * Margine, s.height());
        basso -= s.height() + 4;
    }
    if (legenda && dati.Colonne() > 0) {
        const QFontMetricsF fm(FontTesti(scalaTesti_));
        double largo = 0;
        for (qint32 c = 1; c <= dati.Colonne(); ++c)
            largo = std::max(largo, fm.horizontalAdvance(dati.EtichettaColonna(c)));
        const double riga = std::max(16.0, fm.height() + 4);
        const double w = std::min(largo + 12 + 6 + 12, dimensione.width() * 0.4);
        // As many entries as fit, but at least one: with 200 of height and rows of 20, floor(188 /
        // 20) = 9, so the box is 9 * 20 + 12 = 192 high and starts 4 below the top. Columns beyond
        // that get no rectangle in rVoci_ and cannot be pressed.
        const qint32 voci =
            std::min(dati.Colonne(), qint32(std::max(1.0, std::floor((basso - alto - 12) / riga))));
        const double h = voci * riga + 12;
        rLegenda_ = QRectF(destra - w, alto + std::max(0.0, (basso - alto - h) / 2), w, h);
        for (qint32 i = 0; i < voci; ++i)
            rVoci_.push_back(QRectF(rLegenda_.left() + 6, rLegenda_.top() + 6 + i * riga, w - 12, riga));
        destra -= w + 6;
    }
    rTracciato_ = QRectF(QPointF(Margine, alto), QPointF(std::max(Margine + 1, destra),
                                                         std::max(alto + 1, basso)));

    // The mode depends on the plot's size, so this test must follow the computation of
    // rTracciato_. Both branches end in posiziona, which puts the parts into the new rectangles.
    if (nuova && modoPer(rTracciato_.size()) != modo_)
        costruisci();
    else
        posiziona();
}

void Disegno::posiziona() {
    // The compact bars and the 3D scene belong to the previous geometry; both are dropped before
    // the new one is set, so that no hit or centre comes from an old layout.
    compattiValidi_ = false;
    scena3d_ = Scena3D();
    switch (modo_) {
        case Modo::Qt:
        case Modo::Compatto: {
            // Room under the plot for the row labels, which the control draws.
            const bool righe = !torta() && !tracciato.Axis(0).AxisScale.Hide && dati.Righe() > 0;
            const double sotto = righe ? QFontMetricsF(FontTesti(scalaTesti_)).height() + 8 : 4;
            grafico_->setMargins(QMargins(4, 4, 8, int(std::ceil(sotto))));
            grafico_->setGeometry(rTracciato_);
            // The layout is applied at once instead of at the next pass of the event loop, because
            // plotArea and the mapping functions may be asked for positions right after this.
            if (grafico_->layout()) grafico_->layout()->activate();
            break;
        }
        case Modo::Scatole:
            scena3d_ = Barre3D(dati, rTracciato_, tracciato.View3d, tracciato.Axis(0).AxisScale.Hide,
                               tracciato.Axis(1).AxisScale.Hide);
            break;
        case Modo::Torta3D:
            scena3d_ = Torta3D(dati, rTracciato_, tracciato.View3d);
            break;
    }
    sotto_->update();
    sopra_->update();
}

void Disegno::costruisci() {
    // The axes stay for the chart's life: Qt Charts leaves the drawing of a
    // removed axis in the scene until the event loop runs.
    grafico_->removeAllSeries();
    // removeAllSeries has deleted the series this pointed to; assiValori sets it again with the
    // first series attached to the axes.
    riferimento_ = nullptr;
    modo_ = modoPer(rTracciato_.size());

    const auto [minimo, massimo] = EstremiDisegnabili(dati);
    scala_ = ScalaValori(minimo, massimo);
    // The hidden row axis has a fixed tick count. Qt Charts lays the value
    // axis' ticks out as soon as its range changes, with the interval it has
    // then: one spanning both the old and the new range keeps every step of
    // the change to a tick or two, whatever the earlier chart was.
    asseX_->setRange(-0.5, std::max(0.5, dati.Righe() - 0.5));
    // Going from a range of 0 to 1000 to one of 0 to 1, the interval is 1000 during the change and
    // becomes the scale's own step only once the new range is in place.
    asseY_->setTickInterval(std::max(asseY_->max() - asseY_->min(), scala_.massimo - scala_.minimo));
    asseY_->setRange(scala_.minimo, scala_.massimo);
    asseY_->setTickInterval(scala_.passo);
    const FormatoTacche formato = FormatoDi(scala_);
    // Builds a printf format: 2 decimals and the letter f give "%.2f".
    asseY_->setLabelFormat(
        QStringLiteral("%.%1%2").arg(formato.decimali).arg(QLatin1Char(formato.formato)));
    asseY_->setLabelsVisible(!tracciato.Axis(1).AxisScale.Hide);
    asseY_->setVisible(modo_ != Modo::Qt || tipo != GraficoTorta);

    if (modo_ == Modo::Qt) {
        costruisciQt();
    } else if (modo_ == Modo::Compatto) {
        // No series items: an empty series carries the value axes, the bars
        // are paths of the control's own layer.
        auto* s = new QLineSeries;
        grafico_->addSeries(s);
        assiValori(s);
    }
    // In the two 3D modes the Qt chart holds no series and is hidden; the scene comes from
    // scena3d_, filled in posiziona.
    grafico_->setVisible(modo_ == Modo::Qt || modo_ == Modo::Compatto);
    posiziona();
}

void Disegno::assiValori(QAbstractSeries* serie) {
    // The first series attached serves as the reference for converting values to positions; since
    // all of them share the same two axes, any one would give the same result.
    if (!riferimento_) riferimento_ = serie;
    serie->attachAxis(asseX_);
    serie->attachAxis(asseY_);
}

void Disegno::costruisciQt() {
    const qint32 righe = dati.Righe(), colonne = dati.Colonne();
    if (tipo == GraficoTorta) {
        if (righe < 1 || colonne < 1) return;
        double totale = 0;
        for (qint32 c = 1; c <= colonne; ++c) totale += std::abs(Disegnabile(dati.Valore(1, c)));
        // Without a positive, finite sum there are no shares to draw, and the pie is left without
        // a series. The negated comparison also catches NaN, which a plain totale <= 0 would let
        // through.
        if (!(totale > 0) || !std::isfinite(totale)) return;
        auto* s = new QPieSeries;
        s->setPieSize(0.9);
        for (qint32 c = 1; c <= colonne; ++c) {
            auto* f = s->append(dati.EtichettaColonna(c), std::abs(Disegnabile(dati.Valore(1, c))));
            const QColor colore = ColorePalette(c);
            f->setBrush(colore);
            f->setPen(QPen(colore.darker(130), 1));
            f->setLabelVisible(false);
        }
        // A pie shows row 1 only, with one slice per column, so the slice's place gives the series
        // and the point is 1. The hit is only noted here; Premuto reads it and emits the signal.
        QObject::connect(s, &QPieSeries::pressed, s, [this, s](QPieSlice* f) {
            premutoSu_ = std::make_pair(qint32(s->slices().indexOf(f)) + 1, qint32(1));
        });
        grafico_->addSeries(s);
        return;
    }
    if (tipo == GraficoLinee) {
        // Markers need at least 6 pixels per row: a plot 600 wide shows them up to 100 rows.
        const bool segni = righe <= rTracciato_.width() / 6;
        for (qint32 c = 1; c <= colonne; ++c) {
            auto* s = new QLineSeries;
            s->setName(dati.EtichettaColonna(c));
            QList<QPointF> punti;
            punti.reserve(righe);
            const auto& v = dati.Serie(c);
            // Row r, from 0 here, lies at x = r on the hidden axis, whose range starts at -0.5 and
            // leaves half a row free on each side.
            for (qint32 r = 0; r < righe; ++r) punti << QPointF(r, Disegnabile(v[size_t(r)]));
            s->replace(punti);
            s->setPen(QPen(ColorePalette(c), 2));
            s->setPointsVisible(segni);
            s->setMarkerSize(7);
            grafico_->addSeries(s);
            assiValori(s);
        }
        if (colonne == 0) {
            // An empty series still carries the axes, so the value axis has something to attach to
            // and riferimento_ is set even with no columns.
            auto* s = new QLineSeries;
            grafico_->addSeries(s);
            assiValori(s);
        }
        return;
    }
    // Bars: a set per series, grouped by row.
    auto* s = new QBarSeries;
    s->setBarWidth(LargoBarre);
    for (qint32 c = 1; c <= colonne; ++c) {
        auto* set = new QBarSet(dati.EtichettaColonna(c));
        QList<qreal> valori;
        valori.reserve(righe);
        for (double v : dati.Serie(c)) valori << Disegnabile(v);
        set->append(valori);
        const QColor colore = ColorePalette(c);
        set->setColor(colore);
        set->setBorderColor(colore);
        s->append(set);
    }
    QObject::connect(s, &QBarSeries::pressed, s, [this, s](int indice, QBarSet* set) {
        // The set's place among the bar sets is the series, and the index Qt reports is the row
        // from 0; both are shifted to count from 1.
        premutoSu_ = std::make_pair(qint32(s->barSets().indexOf(set)) + 1, qint32(indice) + 1);
    });
    grafico_->addSeries(s);
    assiValori(s);
}

double Disegno::yValore(double v) const {
    // mapToPosition answers in the chart's coordinates, hence the second step to the scene. It
    // needs riferimento_, a series on the value axes; in compact mode that is the empty line
    // series.
    return grafico_->mapToScene(grafico_->mapToPosition(QPointF(0, v), riferimento_)).y();
}

std::optional<QPointF> Disegno::Centro(qint32 serie, qint32 punto) {
    if (serie < 1 || serie > dati.Colonne() || punto < 1 || punto > dati.Righe())
        return std::nullopt;
    Assesta();
    switch (modo_) {
        case Modo::Scatole:
        case Modo::Torta3D: {
            const auto i = scena3d_.centri.find({serie, punto});
            if (i == scena3d_.centri.end()) return std::nullopt;
            return i->second;
        }
        case Modo::Compatto: {
            const QRectF area = grafico_->mapRectToScene(grafico_->plotArea());
            // All series of a row share its middle: with 200 rows over 600 pixels from x = 40,
            // point 1 is at 40 + 0.5 / 200 * 600 = 41.5. Only the height, halfway between zero and
            // the value, tells the series apart.
            const double x = area.left() + (punto - 0.5) / dati.Righe() * area.width();
            return QPointF(x, (yValore(0) + yValore(Disegnabile(dati.Valore(punto, serie)))) / 2);
        }
        case Modo::Qt: break;
    }
    // Before the first build there is no reference series to map values with; a pie does without
    // one, as it uses no axes.
    if (!riferimento_ && tipo != GraficoTorta) return std::nullopt;
    const double v = Disegnabile(dati.Valore(punto, serie));
    if (tipo == GraficoTorta) {
        if (punto != 1 || grafico_->series().isEmpty()) return std::nullopt;
        auto* s = static_cast<QPieSeries*>(grafico_->series().first());
        const QPieSlice* f = s->slices().value(serie - 1);
        if (!f) return std::nullopt;
        const QRectF area = grafico_->mapRectToScene(grafico_->plotArea());
        const double raggio = std::min(area.width(), area.height()) / 2 * s->pieSize();
        // Slice angles run in degrees clockwise from the top, and scene y grows downwards, hence
        // sin for x and -cos for y. A slice centred on 90 degrees in a pie of radius 100 gives a
        // point 60 to the right of the centre.
        const double a = (f->startAngle() + f->angleSpan() / 2) * std::numbers::pi / 180;
        return area.center() + QPointF(std::sin(a), -std::cos(a)) * raggio * 0.6;
    }
    if (tipo == GraficoLinee)
        return grafico_->mapToScene(grafico_->mapToPosition(QPointF(punto - 1, v), riferimento_));
    // The row's bars share a width of 0.8 centred on punto - 1. With two series, the bars of point
    // 1 are centred at -0.4 + 0.5 * 0.4 = -0.2 and at 0.2; v / 2 is the middle of the bar's
    // height.
    const double x = punto - 1 - LargoBarre / 2 + (serie - 0.5) * LargoBarre / dati.Colonne();
    return grafico_->mapToScene(grafico_->mapToPosition(QPointF(x, v / 2), riferimento_));
}

std::pair<qint32, qint32> Disegno::colpitoCompatto(const QPointF& dove) {
    const QRectF area = grafico_->mapRectToScene(grafico_->plotArea());
    if (!area.contains(dove) || dati.Righe() == 0) return {0, 0};
    // The fraction of the width times the rows, cut to an integer, is the row from 0: halfway
    // across 200 rows gives 100, so row 101. The right edge counts as inside and would give 200,
    // which the clamp brings back to the last row.
    const qint32 r = std::clamp(qint32((dove.x() - area.left()) / area.width() * dati.Righe()),
                                qint32(0), dati.Righe() - 1) + 1;
    const double zero = yValore(0);
    // Bars of one row overlap, so the search runs from the last series back and the first match
    // wins. The 2 pixels of slack keep a bar of value zero within reach.
    for (qint32 c = dati.Colonne(); c >= 1; --c) {
        const double y = yValore(Disegnabile(dati.Valore(r, c)));
        if (dove.y() >= std::min(zero, y) - 2 && dove.y() <= std::max(zero, y) + 2) return {c, r};
    }
    return {0, 0};
}

std::pair<qint32, qint32> Disegno::colpitoSegno(const QPointF& dove) {
    // The markers of the row nearest to the click; a line with one point
    // has no line for Qt Charts to hit.
    if (dati.Righe() == 0 || !riferimento_) return {0, 0};
    const QPointF valore = grafico_->mapToValue(grafico_->mapFromScene(dove), riferimento_);
    // Rounding picks the nearest row: x = 2.4 gives 2, so row 3. The clamp covers presses in the
    // margins beyond the first and the last point.
    const qint32 r = std::clamp(qint32(std::lround(valore.x())), qint32(0), dati.Righe() - 1) + 1;
    for (qint32 c = dati.Colonne(); c >= 1; --c) {
        const auto centro = Centro(c, r);
        if (centro && QLineF(*centro, dove).length() <= 8) return {c, r};
    }
    return {0, 0};
}

void Disegno::Premuto(const QPointF& dove, const std::function<void()>& passaAlGrafico) {
    Assesta();
    selezionato_ = Elemento::Nessuno;
    // The handler receives annulla by reference and can set it to true to refuse the selection.
    // The old selection is already cleared by then, so a refusal leaves nothing selected; so does
    // a press on a legend entry or a point, which emits its signal without calling this.
    auto seleziona = [this](Elemento e, void (VtChart::*segnale)(bool&)) {
        bool annulla = false;
        emit(q_->*segnale)(annulla);
        if (!annulla) selezionato_ = e;
    };
    if (rTitolo_.contains(dove)) {
        seleziona(Elemento::Titolo, &VtChart::TitleSelected);
    } else if (rNota_.contains(dove)) {
        seleziona(Elemento::Nota, &VtChart::FootnoteSelected);
    } else if (rLegenda_.contains(dove)) {
        const auto voce = std::find_if(rVoci_.begin(), rVoci_.end(),
                                       [&](const QRectF& r) { return r.contains(dove); });
        if (voce != rVoci_.end())
            emit q_->SeriesSelected(int(voce - rVoci_.begin()) + 1);
        else
            seleziona(Elemento::Legenda, &VtChart::LegendSelected);
    } else if (rTracciato_.contains(dove)) {
        // The Qt series report their own hits; the handler runs once the
        // press has left their items.
        premutoSu_.reset();
        std::pair<qint32, qint32> colpito{0, 0};
        if (modo_ == Modo::Qt && tipo == GraficoLinee) {
            colpito = colpitoSegno(dove);
        } else if (modo_ == Modo::Qt) {
            // The view's own handler runs here and delivers the press to the series, whose pressed
            // signal fills premutoSu_ before the call returns. The resets before and after keep an
            // earlier hit from being reported again.
            passaAlGrafico();
            if (premutoSu_) colpito = *premutoSu_;
        } else if (modo_ == Modo::Compatto) {
            colpito = colpitoCompatto(dove);
        } else {
            colpito = scena3d_.Colpito(dove);
        }
        premutoSu_.reset();
        if (colpito.first > 0)
            emit q_->PointSelected(colpito.first, colpito.second);
        else
            seleziona(Elemento::Tracciato, &VtChart::PlotSelected);
    }
    sopra_->update();
}

// When a size is given, the live scene itself is laid out for it, drawn and laid out again as
// before. If the page's plot calls for another mode, the series are rebuilt on the way there and
// on the way back: 900 flat bars are compact on a plot 600 wide but Qt's on one 1000 wide.
void Disegno::Rendi(QPainter& p, const QRectF& bersaglio, std::optional<QSizeF> dimensione) {
    Assesta();
    const QSizeF prima = dimensione_;
    // Laid out for the page: at the design's text size.
    if (dimensione) disponi(*dimensione, 1);
    // The scene is stretched to fill bersaglio, so the proportions hold only if the layout size
    // has the same ratio of width to height.
    scena_.render(&p, bersaglio, QRectF(QPointF(0, 0), dimensione_), Qt::IgnoreAspectRatio);
    if (dimensione) disponi(prima, ScalaSchermo());
}

}  // namespace chart
