// The chart's print: one page, the chart as large as fits within the
// margins with its on-screen proportions, optionally centred both ways.
#include <QPainter>
#include <QPrinter>

#include "platform/chart/Disegno.h"
#include "platform/chart/VtChart.h"
#include "platform/errore.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/StampaDocumento.h"

void VtChart::DisegnaPagina(QPainter& p, const QSizeF& carta, double pixelPerMm) {
    const chart::InfoStampa& s = d_->stampa;
    const double cm = pixelPerMm * 10;
    const QRectF area(s.leftMargin * cm, s.topMargin * cm,
                      carta.width() - (s.leftMargin + s.rightMargin) * cm,
                      carta.height() - (s.topMargin + s.bottomMargin) * cm);
    if (area.width() <= 0 || area.height() <= 0) return;
    const QSizeF schermo = d_->Dimensione();
    const double k = std::min(area.width() / schermo.width(), area.height() / schermo.height());
    const QSizeF stampato = schermo * k;
    const double x = s.centerHorizontally ? area.left() + (area.width() - stampato.width()) / 2
                                          : area.left();
    const double y = s.centerVertically ? area.top() + (area.height() - stampato.height()) / 2
                                        : area.top();
    std::optional<QSizeF> disposizione;
    // Laid out for the paper: the scene's pixels are 1/96 inch there.
    if (s.layoutForPrinter) disposizione = stampato / pixelPerMm * (96 / 25.4);
    p.save();
    d_->Rendi(p, QRectF(QPointF(x, y), stampato), disposizione);
    p.restore();
}

void VtChart::StampaGrafico() {
    QString motivo;
    QPrinter* stampante = win::Interfaccia::Corrente().StampanteCorrente(motivo);
    if (!stampante) throw Errore(482, motivo);
    // The print is named by what it charts: the chart's title, else the
    // caption of the window that shows it.
    QString documento = TitoloGrafico().simplified();
    if (documento.isEmpty()) documento = window()->windowTitle().simplified();
    if (documento.isEmpty()) documento = QStringLiteral("Grafico");
    const int pagine = win::StampaDocumento(*stampante, documento, [this, &documento](QPrinter& q) {
        q.setDocName(documento);
        q.setPageOrientation(d_->stampa.orientation == 1 ? QPageLayout::Landscape
                                                         : QPageLayout::Portrait);
        q.setFullPage(true);
        QPainter p;
        if (!p.begin(&q)) return 0;
        const QRectF carta = q.pageLayout().fullRectPixels(q.resolution());
        DisegnaPagina(p, carta.size(), q.resolution() / 25.4);
        p.end();
        return 1;
    });
    if (pagine == 0) throw Errore(482, QStringLiteral("Errore della stampante"));
}
