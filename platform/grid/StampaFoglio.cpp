#include "platform/grid/StampaFoglio.h"

#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace grid {

PartiIntestazione EspandiIntestazione(const QString& testo, int pagina, int pagine,
                                      const QDateTime& quando) {
    PartiIntestazione r;
    QString* parte = &r.centro;  // text before any section code is centred
    for (int i = 0; i < testo.size(); ++i) {
        const QChar ch = testo[i];
        if (ch != '&' || i + 1 >= testo.size()) {
            *parte += ch;
            continue;
        }
        const QChar codice = testo[++i].toUpper();
        switch (codice.unicode()) {
        case 'L': parte = &r.sinistra; break;
        case 'C': parte = &r.centro; break;
        case 'R': parte = &r.destra; break;
        case 'D': *parte += quando.toString(QStringLiteral("dd/MM/yyyy")); break;
        case 'T': *parte += quando.toString(QStringLiteral("hh:mm")); break;
        case 'P': *parte += QString::number(pagina); break;
        case 'N': *parte += QString::number(pagine); break;
        case '&': *parte += '&'; break;
        default: *parte += '&'; *parte += testo[i]; break;
        }
    }
    return r;
}

ImpaginazioneFoglio::ImpaginazioneFoglio(const Foglio& foglio, const ImpostazioniStampa& imp,
                                         QSizeF paginaTwips, long sfondo)
    : foglio_(foglio), imp_(imp), pagina_(paginaTwips), sfondo_(sfondo) {
    if (imp.areaImpostata) {
        foglio.risolvi(imp.area, r1_, c1_, r2_, c2_);
        r2_ = std::min(r2_, foglio.righe());
        c2_ = std::min(c2_, foglio.colonne());
    } else {
        r2_ = foglio.righe();
        c2_ = foglio.colonne();
    }
    for (int c = c1_; c <= c2_; ++c) larghezze_.push_back(foglio.larghezza(c));
    for (int r = r1_; r <= r2_; ++r) altezze_.push_back(foglio.altezza(r));
    if (imp.intestazioniRighe) titoloRighe_ = 600;
    if (imp.intestazioniColonne) {
        titoloColonne_ = imp.altezzaTitoli > 0 ? imp.altezzaTitoli : foglio.altezzaStandard();
        int linee = 1;
        for (int c = c1_; c <= c2_; ++c) {
            const QString& t = foglio.colonna(c).titolo;
            linee = std::max(
                linee, 1 + int(t.count('\n') + t.count('\r') - t.count(QLatin1String("\r\n"))));
        }
        titoloColonne_ =
            std::max(titoloColonne_, std::ceil(linee * foglio.altezzaCarattere(Formato())) + 30);
    }

    if (!imp.adatta) {
        calcola(std::clamp(imp.scala, 10, 400) / 100.0);
        return;
    }
    // Fit to pages: shrink only, until the pages are no more than asked.
    const int alt = std::max(1, imp.pagineAltezza), larg = std::max(1, imp.pagineLarghezza);
    double totW = titoloRighe_, totH = titoloColonne_;
    for (int w : larghezze_) totW += w;
    for (int h : altezze_) totH += h;
    const double dispW = pagina_.width() - (imp.margineSinistro + imp.margineDestro) * 1440;
    const double dispH = pagina_.height() - (imp.margineSuperiore + imp.margineInferiore) * 1440;
    double s = 1;
    if (totW > 0) s = std::min(s, dispW * larg / totW);
    if (totH > 0) s = std::min(s, dispH * alt / totH);
    s = std::max(s, 0.01);
    for (int i = 0; i < 200; ++i) {
        calcola(s);
        if (int(bandeColonne_.size()) <= larg && int(bandeRighe_.size()) <= alt) break;
        s *= 0.98;
    }
}

std::vector<ImpaginazioneFoglio::Banda> ImpaginazioneFoglio::bande(const std::vector<int>& misure,
                                                                   double disponibile,
                                                                   double scala) {
    std::vector<Banda> r;
    const int n = int(misure.size());
    int i = 0;
    while (i < n) {
        double usato = 0;
        int j = i;
        while (j < n && (j == i || usato + misure[j] * scala <= disponibile + 1e-6)) {
            usato += misure[j] * scala;
            ++j;
        }
        r.push_back({i, j - 1});
        i = j;
    }
    if (r.empty()) r.push_back({0, -1});
    return r;
}

void ImpaginazioneFoglio::calcola(double scala) {
    scala_ = scala;
    const double dispW = pagina_.width() - (imp_.margineSinistro + imp_.margineDestro) * 1440 -
                         titoloRighe_ * scala;
    const double dispH = pagina_.height() - (imp_.margineSuperiore + imp_.margineInferiore) * 1440 -
                         titoloColonne_ * scala;
    bandeColonne_ = bande(larghezze_, std::max(dispW, 1.0), scala);
    bandeRighe_ = bande(altezze_, std::max(dispH, 1.0), scala);
}

void ImpaginazioneFoglio::disegna(QPainter& p, int pagina, double pxPerTwip,
                                  const QDateTime& quando) const {
    const int nRighe = int(bandeRighe_.size());
    const Banda bc = bandeColonne_[pagina / nRighe];
    const Banda br = bandeRighe_[pagina % nRighe];
    const double k = pxPerTwip * scala_;
    double w = titoloRighe_, h = titoloColonne_;
    for (int i = bc.da; i <= bc.a; ++i) w += larghezze_[i];
    for (int i = br.da; i <= br.a; ++i) h += altezze_[i];
    w *= scala_;
    h *= scala_;
    const double sx = imp_.margineSinistro * 1440, sy = imp_.margineSuperiore * 1440;
    const double dispW = pagina_.width() - sx - imp_.margineDestro * 1440;
    const double dispH = pagina_.height() - sy - imp_.margineInferiore * 1440;
    double x = sx, y = sy;
    if (imp_.centraOrizzontalmente && w < dispW) x += (dispW - w) / 2;
    if (imp_.centraVerticalmente && h < dispH) y += (dispH - h) / 2;

    OpzioniDisegno o;
    o.pxPerTwip = k;
    o.lineeGriglia = imp_.lineeGriglia;
    o.biancoNero = imp_.biancoNero;
    o.sfondo = sfondo_;
    const QPointF angolo(x * pxPerTwip, y * pxPerTwip);
    const QPointF celle = angolo + QPointF(titoloRighe_ * k, titoloColonne_ * k);
    p.save();
    if (bc.a >= bc.da && br.a >= br.da) {
        p.setClipRect(QRectF(angolo, QSizeF(w * pxPerTwip, h * pxPerTwip)));
        DisegnaCelle(p, foglio_, r1_ + br.da, c1_ + bc.da, r1_ + br.a, c1_ + bc.a, celle, o,
                     c1_ + bc.a);
        if (imp_.intestazioniColonne)
            DisegnaTitoliColonne(p, foglio_, c1_ + bc.da, c1_ + bc.a,
                                 QPointF(celle.x(), angolo.y()), titoloColonne_ * k, o,
                                 imp_.lettereColonne);
        if (imp_.intestazioniRighe)
            DisegnaTitoliRighe(p, foglio_, r1_ + br.da, r1_ + br.a, QPointF(angolo.x(), celle.y()),
                               titoloRighe_ * k, o);
    }
    p.restore();

    // Header and footer: Arial 10, not scaled.
    QFont font(QStringLiteral("Arial"));
    const double dpi = p.device() ? p.device()->logicalDpiY() : 96;
    font.setPointSizeF(10 * 20 * pxPerTwip * 72.0 / dpi);
    p.setFont(font);
    p.setPen(Qt::black);
    const double riga = 10 * 20 * 1.3 * pxPerTwip;
    const QRectF larghezza(sx * pxPerTwip, 0, dispW * pxPerTwip, riga);
    auto scrivi = [&](const QString& testo, double top) {
        const PartiIntestazione parti = EspandiIntestazione(testo, pagina + 1, pagine(), quando);
        const QRectF q = larghezza.translated(0, top);
        p.drawText(q, Qt::AlignLeft | Qt::AlignVCenter, parti.sinistra);
        p.drawText(q, Qt::AlignHCenter | Qt::AlignVCenter, parti.centro);
        p.drawText(q, Qt::AlignRight | Qt::AlignVCenter, parti.destra);
    };
    scrivi(imp_.intestazione, imp_.margineIntestazione * 1440 * pxPerTwip);
    scrivi(imp_.piePagina, (pagina_.height() - imp_.marginePiePagina * 1440) * pxPerTwip - riga);
}

int StampaSuStampante(const Foglio& foglio, const ImpostazioniStampa& imp, long sfondo,
                      QPrinter& stampante, const QString& nomeDocumento, const QDateTime& quando) {
    stampante.setDocName(nomeDocumento);
    stampante.setPageOrientation(imp.orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
    stampante.setFullPage(true);
    const QRectF carta = stampante.pageLayout().fullRect(QPageLayout::Inch);
    const ImpaginazioneFoglio imp2(foglio, imp, QSizeF(carta.width() * 1440, carta.height() * 1440),
                                   sfondo);
    QPainter p;
    if (!p.begin(&stampante)) return 0;
    const double pxPerTwip = stampante.resolution() / 1440.0;
    const int n = imp2.pagine();
    for (int i = 0; i < n; ++i) {
        if (i) stampante.newPage();
        imp2.disegna(p, i, pxPerTwip, quando);
    }
    p.end();
    return n;
}

}  // namespace grid
