/*
 * Implements the chart's properties over one shared state object, d_, which holds the matrix, the
 * current cell, the texts, the point labels and the settings. A setter checks its argument first,
 * so a refused value raises 380 and leaves the state as it was. It then stores the value and,
 * where the picture depends on it, calls cambiati, with true to rebuild the drawing or false to
 * lay it out again. Cell and label accessors work at the current position, so callers set
 * RigaGrafico and ColonnaGrafico before them.
 */
#include "platform/chart/VtChart.h"

#include <QResizeEvent>

#include "platform/chart/Disegno.h"
#include "platform/chart/Grafico3D.h"
#include "platform/errore.h"

namespace {

[[noreturn]] void nonValido() { throw Errore(380, QStringLiteral("Valore della proprietà non valido")); }

}  // namespace

// Only 0 and 1 pass; the test comes before the cast, which would turn a negative index into a huge
// one.
chart::AsseGrafico& chart::Tracciato::Axis(int i) {
    if (i < 0 || i >= int(assi.size())) nonValido();
    return assi[size_t(i)];
}

const chart::AsseGrafico& chart::Tracciato::Axis(int i) const {
    if (i < 0 || i >= int(assi.size())) nonValido();
    return assi[size_t(i)];
}

VtChart::VtChart(QWidget* parent) : QWidget(parent), d_(std::make_unique<chart::Disegno>(this)) {
    setMinimumSize(40, 40);
}

// Defined here because the header only declares Disegno, and unique_ptr needs the complete type to
// delete it.
VtChart::~VtChart() = default;

void VtChart::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The view follows the widget at once, even while redrawing is off; only the layout waits.
    d_->vista->setGeometry(rect());
    cambiati(false);
}

void VtChart::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) cambiati(false);
}

// While redrawing is off, sospesiDati gathers the requests with an or: a title, a cell, then the
// legend give false, true, true, so a later light change does not hide the need to rebuild.
void VtChart::cambiati(bool dati) {
    if (!d_->ridisegno) {
        d_->sospeso = true;
        d_->sospesiDati = d_->sospesiDati || dati;
        return;
    }
    if (dati) d_->Ricostruisci();
    else d_->Ridisponi();
}

// With no rows the count is 0 and no value passes, so accessors at the current row raise 380 on an
// empty matrix.
void VtChart::controllaRiga(qint32 riga) const {
    if (riga < 1 || riga > d_->dati.Righe()) nonValido();
}

void VtChart::controllaColonna(qint32 colonna) const {
    if (colonna < 1 || colonna > d_->dati.Colonne()) nonValido();
}

short VtChart::TipoGrafico() const { return d_->tipo; }

void VtChart::TipoGrafico(short tipo) {
    if (tipo != chart::GraficoBarre3D && tipo != chart::GraficoBarre &&
        tipo != chart::GraficoLinee && tipo != chart::GraficoTorta3D && tipo != chart::GraficoTorta)
        nonValido();
    if (tipo == d_->tipo) return;
    d_->tipo = tipo;
    cambiati(true);
}

qint32 VtChart::NumRigheGrafico() const { return d_->dati.Righe(); }

void VtChart::NumRigheGrafico(qint32 n) {
    if (n < 0) nonValido();
    d_->dati.ImpostaRighe(n);
    // Going from 5 rows to 3 moves row 5 to 3, and from 0 to 4 moves row 0 to 1. Zero is handled
    // apart because clamp needs its lower bound not above its upper one.
    d_->riga = n == 0 ? 0 : std::clamp(d_->riga, qint32(1), n);
    // Labels go even when n equals the old count.
    d_->etichette.clear();
    cambiati(true);
}

qint32 VtChart::NumColonneGrafico() const { return d_->dati.Colonne(); }

void VtChart::NumColonneGrafico(qint32 n) {
    if (n < 0) nonValido();
    d_->dati.ImpostaColonne(n);
    d_->colonna = n == 0 ? 0 : std::clamp(d_->colonna, qint32(1), n);
    d_->etichette.clear();
    cambiati(true);
}

qint32 VtChart::RigaGrafico() const { return d_->riga; }

void VtChart::RigaGrafico(qint32 riga) {
    // Zero is taken only while there are no rows. Moving the current row redraws nothing.
    if (!(riga == 0 && d_->dati.Righe() == 0)) controllaRiga(riga);
    d_->riga = riga;
}

qint32 VtChart::ColonnaGrafico() const { return d_->colonna; }

void VtChart::ColonnaGrafico(qint32 colonna) {
    if (!(colonna == 0 && d_->dati.Colonne() == 0)) controllaColonna(colonna);
    d_->colonna = colonna;
}

double VtChart::DatoGrafico() const {
    controllaRiga(d_->riga);
    controllaColonna(d_->colonna);
    return d_->dati.Valore(d_->riga, d_->colonna);
}

void VtChart::DatoGrafico(double valore) {
    controllaRiga(d_->riga);
    controllaColonna(d_->colonna);
    d_->dati.ImpostaValore(d_->riga, d_->colonna, valore);
    cambiati(true);
}

QString VtChart::EtichettaRigaGrafico() const {
    controllaRiga(d_->riga);
    return d_->dati.EtichettaRiga(d_->riga);
}

void VtChart::EtichettaRigaGrafico(const QString& testo) {
    controllaRiga(d_->riga);
    d_->dati.ImpostaEtichettaRiga(d_->riga, testo);
    cambiati(true);
}

QString VtChart::EtichettaColonnaGrafico() const {
    controllaColonna(d_->colonna);
    return d_->dati.EtichettaColonna(d_->colonna);
}

void VtChart::EtichettaColonnaGrafico(const QString& testo) {
    controllaColonna(d_->colonna);
    d_->dati.ImpostaEtichettaColonna(d_->colonna, testo);
    cambiati(true);
}

QString VtChart::TitoloGrafico() const { return d_->titolo; }

void VtChart::TitoloGrafico(const QString& testo) {
    d_->titolo = testo;
    cambiati(false);
}

QString VtChart::NotaGrafico() const { return d_->nota; }

void VtChart::NotaGrafico(const QString& testo) {
    d_->nota = testo;
    cambiati(false);
}

bool VtChart::LegendaGrafico() const { return d_->legenda; }

void VtChart::LegendaGrafico(bool mostra) {
    d_->legenda = mostra;
    cambiati(false);
}

bool VtChart::RidisegnoGrafico() const { return d_->ridisegno; }

void VtChart::RidisegnoGrafico(bool ridisegno) {
    const bool prima = d_->ridisegno;
    d_->ridisegno = ridisegno;
    // Only the change from off to on rebuilds, whether or not anything was altered meanwhile.
    if (ridisegno && !prima) d_->Ricostruisci();
}

int VtChart::NumeroDisegni() const { return d_->disegni; }

chart::Tracciato VtChart::AreaTracciato() const { return d_->tracciato; }

void VtChart::AreaTracciato(const chart::Tracciato& t) {
    const auto& v = t.View3d;
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(v.Elevation >= 0 && v.Elevation <= 90 && v.Rotation >= 0 && v.Rotation <= 360))
        nonValido();
    d_->tracciato = t;
    cambiati(true);
}

chart::EtichettaPunto VtChart::EtichettaDatoPunto(qint32 serie, qint32 punto) const {
    // A series is a column and a point a row, so the pair is in the opposite order to the matrix's
    // row and column.
    controllaColonna(serie);
    controllaRiga(punto);
    // Uses find so that reading an unset label adds no entry; the default returned has Componenti
    // 0 and is not shown.
    const auto i = d_->etichette.find({serie, punto});
    return i == d_->etichette.end() ? chart::EtichettaPunto() : i->second;
}

void VtChart::EtichettaDatoPunto(qint32 serie, qint32 punto, const chart::EtichettaPunto& e) {
    controllaColonna(serie);
    controllaRiga(punto);
    // A label with no text, fill or frame is removed instead of stored, so reading it back gives
    // the defaults.
    if (e.Componenti == 0 && e.StileRiempimento == 0 && e.StileCornice == 0)
        d_->etichette.erase({serie, punto});
    else
        d_->etichette[{serie, punto}] = e;
    cambiati(false);
}

chart::Sfondo VtChart::SfondoGrafico() const { return d_->sfondo; }

void VtChart::SfondoGrafico(const chart::Sfondo& sfondo) {
    if (sfondo.fill.style != 0 && sfondo.fill.style != 1) nonValido();
    // 16777215 is 255 + 255 * 256 + 255 * 65536, white, the largest colour.
    if (sfondo.fill.color < 0 || sfondo.fill.color > 16777215) nonValido();
    d_->sfondo = sfondo;
    cambiati(false);
}

// Being static, it has no matrix to check the series against. Red 255, green 128, blue 0 would
// give 33023.
long VtChart::ColoreSerie(qint32 serie) {
    const QColor c = chart::ColorePalette(serie);
    return chart::Rgb(c.red(), c.green(), c.blue());
}

QPointF VtChart::PosizionePunto(qint32 serie, qint32 punto) {
    controllaColonna(serie);
    controllaRiga(punto);
    // A point in range may still have no centre; (-1, -1), outside the widget, then stands for
    // none.
    const auto c = d_->Centro(serie, punto);
    // The view shows the scene at its top left: scene and widget agree.
    return c ? *c : QPointF(-1, -1);
}

chart::InfoStampa VtChart::InfoStampaGrafico() const { return d_->stampa; }

void VtChart::InfoStampaGrafico(const chart::InfoStampa& i) {
    // Settings are checked and kept without a redraw, as they leave the screen's picture alone.
    if ((i.orientation != 0 && i.orientation != 1) || i.scaleType != 1) nonValido();
    for (double m : {i.leftMargin, i.rightMargin, i.topMargin, i.bottomMargin})
        if (!(m >= 0 && m <= 100)) nonValido();
    d_->stampa = i;
}
