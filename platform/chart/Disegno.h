#pragma once
// Inside VtChart: the state of the control and the scene that shows it. The
// scene holds, bottom to top, the backdrop, the Qt chart of the 2D types,
// the layer the control paints itself (3D types, bars drawn per pixel column) and
// the layer of title, footnote, legend, row labels, point labels and the
// selection mark.

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainterPath>
#include <QRectF>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/chart/DatiGrafico.h"
#include "platform/chart/Grafico3D.h"
#include "platform/chart/TipiGrafico.h"
#include "platform/chart/VtChart.h"

class QChart;
class QAbstractSeries;
class QValueAxis;
class QGraphicsRectItem;

namespace chart {

// A scene layer painted by a function.
class Strato : public QGraphicsItem {
public:
    explicit Strato(std::function<void(QPainter&)> disegna) : disegna_(std::move(disegna)) {
        setAcceptedMouseButtons(Qt::NoButton);
    }
    void ImpostaRettangolo(const QRectF& r) {
        prepareGeometryChange();
        rettangolo_ = r;
    }
    QRectF boundingRect() const override { return rettangolo_; }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override { disegna_(*p); }

private:
    std::function<void(QPainter&)> disegna_;
    QRectF rettangolo_;
};


class Disegno {
public:
    explicit Disegno(VtChart* controllo);
    ~Disegno();

    // The state the control's members read and write.
    DatiGrafico dati;
    short tipo = GraficoBarre;
    qint32 riga = 0, colonna = 0;
    QString titolo, nota;
    bool legenda = false;
    bool ridisegno = true;
    bool sospeso = false, sospesiDati = false;
    int disegni = 0;
    Tracciato tracciato;
    Sfondo sfondo;
    InfoStampa stampa;
    std::map<std::pair<qint32, qint32>, EtichettaPunto> etichette;  // (serie, punto)

    QGraphicsView* vista = nullptr;

    // A change of the data: the series are built again (one rebuild).
    void Ricostruisci();
    // A change of layout or decoration only.
    void Ridisponi();
    // Lays the scene out at the widget's size when it is not so already.
    void Assesta();
    // A point's centre in scene coordinates; none outside the chart.
    std::optional<QPointF> Centro(qint32 serie, qint32 punto);
    // Draws the scene, laid out at `dimensione` when given, into `bersaglio`.
    void Rendi(QPainter& p, const QRectF& bersaglio, std::optional<QSizeF> dimensione);
    QSizeF Dimensione() const;  // the on-screen size, or a designed one before any
    // The texts' share of the desktop's text on the screen (the control's font).
    double ScalaSchermo() const;

    // A press at a scene point (the view's mouse handler).
    void Premuto(const QPointF& dove, const std::function<void()>& passaAlGrafico);

private:
    enum class Modo { Qt, Compatto, Scatole, Torta3D };
    enum class Elemento { Nessuno, Titolo, Nota, Legenda, Tracciato };

    void disponi(const QSizeF& dimensione, double scalaTesti);
    void posiziona();  // puts the parts in the rectangles of the layout
    void costruisci();
    void costruisciQt();
    void assiValori(QAbstractSeries* serie);
    void disegnaSotto(QPainter& p);
    void disegnaSopra(QPainter& p);
    void disegnaEtichetta(QPainter& p, qint32 serie, qint32 punto, const EtichettaPunto& e);
    void disegnaRighe(QPainter& p);
    const std::vector<QVector<QRectF>>& barreCompatte();
    std::pair<qint32, qint32> colpitoCompatto(const QPointF& dove);
    std::pair<qint32, qint32> colpitoSegno(const QPointF& dove);
    double yValore(double v) const;  // scene y of a value on the value axis
    // Where a point's label goes: the point, and -1 above it, 1 under it,
    // 0 centred on it.
    std::optional<QPointF> ancora(qint32 serie, qint32 punto, int& verso);
    Modo modoPer(const QSizeF& tracciato) const;
    bool torta() const { return tipo == GraficoTorta3D || tipo == GraficoTorta; }

    VtChart* q_;
    QGraphicsScene scena_;
    QGraphicsRectItem* fondale_ = nullptr;
    QChart* grafico_ = nullptr;
    QAbstractSeries* riferimento_ = nullptr;  // a series on the value axes
    QValueAxis* asseX_ = nullptr;  // hidden: rows at 0, 1, ...; the control draws their labels
    QValueAxis* asseY_ = nullptr;
    Strato* sotto_ = nullptr;
    Strato* sopra_ = nullptr;

    Modo modo_ = Modo::Qt;
    QSizeF dimensione_;
    double scalaTesti_ = 0;  // the texts' size, as last laid out
    QRectF rTitolo_, rNota_, rLegenda_, rTracciato_;
    std::vector<QRectF> rVoci_;  // legend entries
    Scala scala_;
    Scena3D scena3d_;
    std::vector<QVector<QRectF>> compatti_;
    bool compattiValidi_ = false;
    Elemento selezionato_ = Elemento::Nessuno;
    std::optional<std::pair<qint32, qint32>> premutoSu_;  // from the Qt series
};

}  // namespace chart
