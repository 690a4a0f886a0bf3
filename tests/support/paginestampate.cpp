/*
 * Paints pages, or a widget, on a device that keeps no pixels: its engine notes each text with its
 * box and each line in device units, and the tests then ask the page what was cut, overlapped or
 * crossed. The engine writes to the page its pointer names, so that pointer is set before the
 * painter starts. ImmaginePagina takes the same layout to a real picture instead.
 */
#include "tests/support/paginestampate.h"

#include <QDateTime>
#include <QGlyphRun>
#include <QPageSize>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QTextLayout>
#include <QWidget>

#include "platform/grid/F1Book.h"
#include "platform/grid/StampaFoglio.h"
#include "platform/win/Interfaccia.h"
#include "startup/frmStampaGrid.h"
#include "tests/support/modali.h"

namespace zoqtest {

namespace {

constexpr double kDpi = 1440;  // a device of twips

// Keeps what it is asked to draw: texts and lines, in device units.
class Registratore : public QPaintEngine {
public:
    // All features are claimed so that QPainter hands items over without emulating anything.
    // Coordinates then arrive untransformed, and the engine has to map them itself.
    Registratore() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // Must report success, or the painter does not become active and nothing is recorded.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    // Fills, shapes and pictures are dropped; a border reaches the page's lines only when it is
    // drawn as lines.
    void drawRects(const QRectF*, int) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawLines(const QLineF* linee, int n) override {
        const QTransform t = painter()->combinedTransform();
        for (int i = 0; i < n; ++i) pagina->linee.push_back(t.map(linee[i]));
    }
    void drawTextItem(const QPointF& p, const QTextItem& ti) override {
        const QTransform t = painter()->combinedTransform();
        // The point given is on the baseline: at y 300 with ascent 200 and descent 50, the box
        // runs from 100 to 350.
        const QRectF scatola =
            t.mapRect(QRectF(p.x(), p.y() - ti.ascent(), ti.width(), ti.ascent() + ti.descent()));
        bool intero = true;
        if (painter()->hasClipping()) {
            // The clip is mapped like the text so that both are in device units, with 2 units of
            // slack for rounding.
            const QRectF visto = t.mapRect(painter()->clipBoundingRect()).adjusted(-2, -2, 2, 2);
            intero = visto.contains(scatola);
        }
        if (ti.text().trimmed().isEmpty()) return;
        // The fonts the text is laid out in: a character none of them has
        // gets glyph 0, the empty box.
        bool glifi = true;
        // QTextItem does not give its glyphs, so the text is laid out again in the same font to
        // read them. One glyph 0 is enough to mark the whole text.
        QTextLayout disposto(ti.text(), ti.font());
        disposto.beginLayout();
        disposto.createLine();
        disposto.endLayout();
        for (const QGlyphRun& g : disposto.glyphRuns())
            for (quint32 indice : g.glyphIndexes()) glifi = glifi && indice != 0;
        pagina->testi.push_back({ti.text(), scatola, intero, glifi});
    }
    Type type() const override { return QPaintEngine::User; }

    // Not owned; it has to name a live page whenever something is drawn.
    PaginaStampata* pagina = nullptr;
};

class Dispositivo : public QPaintDevice {
public:
    // A device of misura units, dpi to the inch.
    explicit Dispositivo(QSizeF misura, double dpi = kDpi) : misura_(misura), dpi_(dpi) {}
    QPaintEngine* paintEngine() const override { return &motore; }
    // Mutable because paintEngine is const and yet hands out an engine that can be changed.
    mutable Registratore motore;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return int(misura_.width());
            case PdmHeight:
                return int(misura_.height());
            case PdmWidthMM:
                // Units to inches to millimetres, cut to a whole number: 2880 units at 1440 dpi
                // are 2 inches, so 50.
                return int(misura_.width() / dpi_ * 25.4);
            case PdmHeightMM:
                return int(misura_.height() / dpi_ * 25.4);
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return int(dpi_);
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return 0x7fffffff;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

private:
    QSizeF misura_;
    double dpi_;
};

// A4 in twips, turned on its side when the sheet's print settings say landscape.
QSizeF Carta(const F1Book& g) {
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Inch) * 1440;
    return g.ImpostazioniStampa().orizzontale ? a4.transposed() : a4;
}

}  // namespace

QStringList PaginaStampata::Testi() const {
    QStringList r;
    for (const TestoStampato& t : testi)
        if (t.intero) r << t.testo;
    return r;
}

// The first match in drawing order, or null. The pointer leads into testi, so it lasts no longer
// than the page.
const TestoStampato* PaginaStampata::Trova(const QString& parte) const {
    for (const TestoStampato& t : testi)
        if (t.intero && t.testo.contains(parte)) return &t;
    return nullptr;
}

QStringList PaginaStampata::Tagliati() const {
    QStringList r;
    for (const TestoStampato& t : testi)
        if (!t.intero) r << t.testo;
    return r;
}

QStringList PaginaStampata::SenzaGlifi() const {
    QStringList r;
    for (const TestoStampato& t : testi)
        if (!t.glifi) r << t.testo;
    return r;
}

QStringList PaginaStampata::Sovrapposti() const {
    QStringList r;
    // Each pair is tested once. Boxes lose a unit on each side first, so neighbours that merely
    // touch do not count: 0 to 100 and 100 to 200 become 1 to 99 and 101 to 199.
    for (size_t i = 0; i < testi.size(); ++i)
        for (size_t j = i + 1; j < testi.size(); ++j)
            if (testi[i]
                    .dove.adjusted(1, 1, -1, -1)
                    .intersects(testi[j].dove.adjusted(1, 1, -1, -1)))
                r << testi[i].testo + '|' + testi[j].testo;
    return r;
}

QStringList PaginaStampata::Attraversati() const {
    QStringList r;
    for (const TestoStampato& t : testi) {
        const QRectF dentro = t.dove.adjusted(1, 1, -1, -1);
        for (const QLineF& l : linee) {
            // Compared by hand because the rectangle of a straight line has no width or no height,
            // and QRectF::intersects is false for such a rectangle.
            const QRectF tratto = QRectF(l.p1(), l.p2()).normalized();
            // Lines are across or down: one crosses a text where it runs
            // through its box.
            if (tratto.left() < dentro.right() && tratto.right() > dentro.left() &&
                tratto.top() < dentro.bottom() && tratto.bottom() > dentro.top()) {
                r << t.testo;
                break;
            }
        }
    }
    return r;
}

QStringList PaginaStampata::Accanto(const TestoStampato& t) const {
    QStringList r;
    // A text is beside t when t's middle height falls within its box: with t from 100 to 140, one
    // from 110 to 150 counts and one from 125 to 165 does not. A whole t lists itself too.
    for (const TestoStampato& altro : testi)
        if (altro.intero && altro.dove.top() < t.dove.center().y() &&
            altro.dove.bottom() > t.dove.center().y())
            r << altro.testo;
    return r;
}

std::vector<PaginaStampata> PagineStampate(const F1Book& g) {
    const QSizeF carta = Carta(g);
    const grid::ImpaginazioneFoglio impaginazione(g.Foglio(), g.ImpostazioniStampa(), carta,
                                                  g.ColoreSfondoFoglio());
    // Sized before the loop, so the addresses given to the engine stay valid.
    std::vector<PaginaStampata> pagine(size_t(impaginazione.pagine()));
    Dispositivo d(carta);
    for (int i = 0; i < impaginazione.pagine(); ++i) {
        d.motore.pagina = &pagine[size_t(i)];
        QPainter p(&d);
        impaginazione.disegna(p, i, 1, win::Interfaccia::Corrente().Adesso());
    }
    return pagine;
}

std::vector<PaginaStampata> PagineDellaStampa(Modali& m, const F1Book& g,
                                              const std::function<void()>& avvia,
                                              const std::function<void(frmStampaGrid&)>& prima) {
    std::vector<PaginaStampata> pagine;
    // The answer is queued before avvia, which opens the window and has to wait until it closes.
    // Within it, prima can alter the choices before PreparaStampa, and the pages are read before
    // the window is left.
    m.Quando("frmStampaGrid", [&](QWidget*) {
        frmStampaGrid& s = frmStampaGrid::Istanza();
        if (prima) prima(s);
        s.PreparaStampa();
        pagine = PagineStampate(g);
        s.cmdEsci_Click();
    });
    avvia();
    return pagine;
}

PaginaStampata TestiDisegnati(QWidget& w) {
    PaginaStampata pagina;
    // Sized and scaled as the widget itself, so the boxes come out in its own pixels.
    Dispositivo d(w.size(), w.logicalDpiY());
    d.motore.pagina = &pagina;
    w.render(&d);
    return pagina;
}

QImage ImmaginePagina(const F1Book& g, int pagina, double dpi) {
    const QSizeF carta = Carta(g);
    const grid::ImpaginazioneFoglio impaginazione(g.Foglio(), g.ImpostazioniStampa(), carta,
                                                  g.ColoreSfondoFoglio());
    // Twips to pixels: at 144 dpi the factor is 0.1, and a paper 11908.8 wide becomes 1191 pixels.
    QImage immagine((carta * dpi / 1440).toSize(), QImage::Format_RGB32);
    // An inch is 0.0254 metres. The resolution is stored in the image so that fonts sized in
    // points match the scale of the page.
    immagine.setDotsPerMeterX(int(dpi / 0.0254));
    immagine.setDotsPerMeterY(int(dpi / 0.0254));
    immagine.fill(Qt::white);
    QPainter p(&immagine);
    impaginazione.disegna(p, pagina, dpi / 1440, win::Interfaccia::Corrente().Adesso());
    return immagine;
}

}  // namespace zoqtest
