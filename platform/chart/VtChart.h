#pragma once
// The chart control of every chart window: a matrix of rows (points) by
// columns (series) drawn as bars, lines or a pie, in 2D on Qt Charts or in
// 3D painted by the control itself, with a title, a footnote under the plot,
// a legend on the right, point labels and a backdrop; printed on one page.
//
// Reads are X(), writes X(v), as on the grid. Counts and indices are 32-bit
// and count from 1; an unknown type, a row or column past its count, or a
// setting out of its range raises 380. Colours are r + g * 256 + b * 65536.
//
// Chart types: 1 2D bars (one bar set per series, grouped by row), 3 2D
// lines, 14 2D pie (row 1's series as slices), 0 3D bars (boxes), 13 3D pie
// (a tilted disc with its rim). A pie sizes its slices by absolute value;
// labels keep the sign. Bars with more rows than the plot is wide are drawn
// as one path per series.
//
// With RidisegnoGrafico(false) changes are batched: the control keeps the
// picture it has until RidisegnoGrafico(true), which rebuilds it once.
//
// Events are signals delivered at once. A click on the title, the footnote,
// the legend outside its entries or the plot outside its points raises the
// matching ...Selected(Cancel): the element is marked as selected unless the
// handler sets Cancel. A click on a bar, a slice or a line marker raises
// PointSelected(series, point) (series = column, point = row); one on a
// legend entry SeriesSelected(series).

#include <QPointF>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "platform/chart/TipiGrafico.h"

class QPainter;

namespace chart {

constexpr long Rgb(int r, int g, int b) { return r + g * 256L + b * 65536L; }

// The 3D view: Elevation 0 (edge-on) to 90 (from above), Rotation 0 to 360.
struct Vista3D {
    double Elevation = 30;
    double Rotation = 36;
};
struct ScalaAsse {
    bool Hide = false;  // no labels on the axis
};
struct AsseGrafico {
    ScalaAsse AxisScale;
};
// The plot: its 3D view and axes, Axis(0) the row labels, Axis(1) the values.
struct Tracciato {
    Vista3D View3d;
    AsseGrafico& Axis(int i);
    const AsseGrafico& Axis(int i) const;
    std::array<AsseGrafico, 2> assi;
};

// A point's value label; shown while Componenti is not 0: the series name (4),
// the point name (8), the value (1) in FormatoValore, the share of the row's
// absolute total (2, "33,3%"), one per line, by the point.
struct EtichettaPunto {
    short Posizione = 0;  // location type, kept as given
    qint32 Componenti = 0;
    QString FormatoValore;  // a grid number format; "" general
    short StileRiempimento = 0;  // 0 none, 1 solid
    long ColoreRiempimento = Rgb(255, 255, 255);
    short StileCornice = 0;  // 0 none, 1 a line
    double LarghezzaCornice = 1;
    long ColoreCornice = 0;
    QString NomeCarattere = QStringLiteral("Arial");
    double DimensioneCarattere = 8;  // points
    short StileCarattere = 0;        // 0 plain, 1 bold, 2 italic, 3 both
    long ColoreCarattere = 0;
};

// The backdrop behind everything: fill style 0 none, 1 solid.
struct Riempimento {
    short style = 1;
    long color = Rgb(240, 240, 240);
};
struct Sfondo {
    Riempimento fill;
};

// How the chart prints: margins in cm; scaleType 1 is as large as fits within
// the margins, with the on-screen proportions; with layoutForPrinter the chart
// is laid out at its printed size instead of scaling the screen's layout.
struct InfoStampa {
    bool layoutForPrinter = false;
    short orientation = 0;  // 0 portrait, 1 landscape
    short scaleType = 1;
    double leftMargin = 1, rightMargin = 1, topMargin = 1, bottomMargin = 1;
    bool centerHorizontally = true, centerVertically = true;
};

class Disegno;

}  // namespace chart

class VtChart : public QWidget {
    Q_OBJECT
public:
    explicit VtChart(QWidget* parent = nullptr);
    ~VtChart() override;

    short TipoGrafico() const;
    void TipoGrafico(short tipo);  // chart::GraficoBarre3D ... chart::GraficoTorta

    // The matrix; the current row and column move into range when a count
    // changes (to 1 when it grows from 0). A new matrix clears the labels.
    qint32 NumRigheGrafico() const;
    void NumRigheGrafico(qint32 n);
    qint32 NumColonneGrafico() const;
    void NumColonneGrafico(qint32 n);
    qint32 RigaGrafico() const;
    void RigaGrafico(qint32 riga);  // 1 to the count, or 0 while it is 0
    qint32 ColonnaGrafico() const;
    void ColonnaGrafico(qint32 colonna);
    // The cell and the labels at the current row and column.
    double DatoGrafico() const;
    void DatoGrafico(double valore);
    QString EtichettaRigaGrafico() const;
    void EtichettaRigaGrafico(const QString& testo);
    QString EtichettaColonnaGrafico() const;
    void EtichettaColonnaGrafico(const QString& testo);

    // Title over the plot and footnote under it; CR LF is a line break.
    QString TitoloGrafico() const;
    void TitoloGrafico(const QString& testo);
    QString NotaGrafico() const;
    void NotaGrafico(const QString& testo);
    bool LegendaGrafico() const;
    void LegendaGrafico(bool mostra);

    bool RidisegnoGrafico() const;
    void RidisegnoGrafico(bool ridisegno);
    int NumeroDisegni() const;  // rebuilds so far

    chart::Tracciato AreaTracciato() const;
    void AreaTracciato(const chart::Tracciato& tracciato);
    chart::EtichettaPunto EtichettaDatoPunto(qint32 serie, qint32 punto) const;
    void EtichettaDatoPunto(qint32 serie, qint32 punto, const chart::EtichettaPunto& etichetta);
    chart::Sfondo SfondoGrafico() const;
    void SfondoGrafico(const chart::Sfondo& sfondo);
    static long ColoreSerie(qint32 serie);

    // Where a point is drawn: its centre in the widget's coordinates.
    QPointF PosizionePunto(qint32 serie, qint32 punto);

    chart::InfoStampa InfoStampaGrafico() const;
    void InfoStampaGrafico(const chart::InfoStampa& info);
    // One page on the seam's current printer, its job and PDF named by the
    // chart's title, else its window's caption (482 with its reason when
    // there is no printer); the PDF printer first asks
    // for its file, and a cancelled choice prints nothing.
    void StampaGrafico();
    // Draws the printed page on any device: the painter's origin is the
    // paper's top-left corner, carta its size in device pixels.
    void DisegnaPagina(QPainter& p, const QSizeF& carta, double pixelPerMm);

signals:
    void TitleSelected(bool& Cancel);
    void FootnoteSelected(bool& Cancel);
    void LegendSelected(bool& Cancel);
    void PlotSelected(bool& Cancel);
    void PointSelected(int series, int point);
    void SeriesSelected(int series);

protected:
    void resizeEvent(QResizeEvent* e) override;
    // The desktop's text changed size: the texts follow.
    void changeEvent(QEvent* e) override;

private:
    friend class chart::Disegno;
    void controllaRiga(qint32 riga) const;
    void controllaColonna(qint32 colonna) const;
    void cambiati(bool dati);  // applies a change, or keeps it for later

    std::unique_ptr<chart::Disegno> d_;
};
