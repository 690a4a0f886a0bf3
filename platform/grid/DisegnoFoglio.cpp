#include "platform/grid/DisegnoFoglio.h"

#include <QFont>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

namespace grid {

QColor ColoreDa(long colore, bool grigio) {
    const int r = int(colore & 0xFF), g = int((colore >> 8) & 0xFF), b = int((colore >> 16) & 0xFF);
    if (grigio) {
        const int y = qGray(r, g, b);
        return QColor(y, y, y);
    }
    return QColor(r, g, b);
}

QString LettereColonna(int c) {
    QString s;
    while (c > 0) {
        const int resto = (c - 1) % 26;
        s.prepend(QChar('A' + resto));
        c = (c - 1) / 26;
    }
    return s;
}

namespace {

QFont fontDi(const Formato& f, const QPainter& p, double pxPerTwip) {
    QFont font(f.carattere);
    // Points on the device: the size in twips (20 a point) in device pixels.
    const double dpi = p.device() ? p.device()->logicalDpiY() : 96;
    font.setPointSizeF(std::max(0.5, f.dimensione * 20 * pxPerTwip * 72.0 / dpi));
    font.setBold(f.grassetto);
    font.setItalic(f.corsivo);
    return font;
}

void lineaBordo(QPainter& p, const Bordo& b, QPointF a, QPointF z, double px, bool grigio) {
    if (b.stile <= 0) return;
    QPen pen(ColoreDa(b.colore, grigio));
    const double unita = std::max(1.0, px * 15);  // a thin line: one screen pixel
    pen.setWidthF(b.stile == 2 ? 2 * unita : (b.stile == 5 ? 3 * unita : unita));
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    if (b.stile == 6) {
        const bool orizzontale = a.y() == z.y();
        const QPointF d = orizzontale ? QPointF(0, unita) : QPointF(unita, 0);
        p.drawLine(a - d, z - d);
        p.drawLine(a + d, z + d);
    } else {
        p.drawLine(a, z);
    }
}

const PulsanteInCella* pulsanteDi(const OpzioniDisegno& o, int r, int c) {
    for (const PulsanteInCella& b : o.pulsanti)
        if (b.riga == r && b.colonna == c) return &b;
    return nullptr;
}

// The part of a cell on the wider side of its button.
QRectF latoLibero(const QRectF& cella, const PulsanteInCella& b) {
    const double da = std::clamp(std::min(b.da, b.a), cella.left(), cella.right());
    const double a = std::clamp(std::max(b.da, b.a), cella.left(), cella.right());
    if (da - cella.left() >= cella.right() - a)
        return QRectF(cella.left(), cella.top(), da - cella.left(), cella.height());
    return QRectF(a, cella.top(), cella.right() - a, cella.height());
}

}  // namespace

void DisegnaCelle(QPainter& p, const Foglio& f, int r1, int c1, int r2, int c2, QPointF origine,
                  const OpzioniDisegno& o, int limiteColonna) {
    if (r2 < r1 || c2 < c1) return;
    const double k = o.pxPerTwip;
    std::vector<double> xs(c2 - c1 + 2), ys(r2 - r1 + 2);
    xs[0] = origine.x();
    for (int c = c1; c <= c2; ++c) xs[c - c1 + 1] = xs[c - c1] + f.larghezza(c) * k;
    ys[0] = origine.y();
    for (int r = r1; r <= r2; ++r) ys[r - r1 + 1] = ys[r - r1] + f.altezza(r) * k;
    const QRectF tutto(xs.front(), ys.front(), xs.back() - xs.front(), ys.back() - ys.front());
    p.fillRect(tutto, ColoreDa(o.sfondo, o.biancoNero));

    // Fills.
    for (int r = r1; r <= r2; ++r) {
        if (f.altezza(r) <= 0) continue;
        for (int c = c1; c <= c2; ++c) {
            if (f.larghezza(c) <= 0) continue;
            const Formato& fm = f.formatoCella(r, c);
            if (fm.motivo <= 0) continue;
            const QRectF q(xs[c - c1], ys[r - r1], xs[c - c1 + 1] - xs[c - c1],
                           ys[r - r1 + 1] - ys[r - r1]);
            p.fillRect(q, ColoreDa(fm.coloreMotivo, o.biancoNero));
        }
    }
    // Where the text of each left-aligned cell ends when it runs over the
    // empty cells to its right (0: it stays in its cell).
    const int ultimaColonna = std::max(c2, limiteColonna);
    const int nColonne = c2 - c1 + 1;
    const double margine = 30 * k;
    std::vector<double> corsa(size_t(r2 - r1 + 1) * size_t(nColonne), 0);
    for (int r = r1; r <= r2; ++r) {
        if (f.altezza(r) <= 0) continue;
        for (int c = c1; c <= c2; ++c) {
            const Cella* x = f.cellaVista(r, c);
            if (!x || x->tipo != Cella::Testo || f.larghezza(c) <= 0) continue;
            const Formato& fm = f.formatoCella(r, c);
            if (fm.aCapo || (fm.orizzontale != 1 && fm.orizzontale != 2) || f.colonna(c).nellaCella)
                continue;
            QString t = f.testoMostrato(r, c, nullptr);
            t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
            p.setFont(fontDi(fm, p, k));
            double serve = 0;  // the widest of its lines
            for (QStringView linea : QStringView(t).split('\n'))
                serve =
                    std::max(serve, double(p.fontMetrics().horizontalAdvance(linea.toString())));
            serve += 2 * margine;
            const double sinistra = xs[c - c1];
            double destra = xs[c - c1 + 1];
            if (destra - sinistra >= serve) continue;
            for (int d = c + 1; d <= ultimaColonna && destra - sinistra < serve; ++d) {
                const Cella* v = f.cellaVista(r, d);
                if (v && v->tipo != Cella::Vuota) break;
                destra += f.larghezza(d) * k;
            }
            corsa[size_t(r - r1) * nColonne + (c - c1)] = destra;
        }
    }

    if (o.lineeGriglia) {
        QPen pen(ColoreDa(o.coloreLinee, o.biancoNero));
        pen.setWidth(0);
        p.setPen(pen);
        for (double y : ys) p.drawLine(QPointF(tutto.left(), y), QPointF(tutto.right(), y));
        // The lines between columns, row by row, leave out the text that
        // runs over them.
        for (int r = r1; r <= r2; ++r) {
            const double y0 = ys[r - r1], y1 = ys[r - r1 + 1];
            if (y1 <= y0) continue;
            double coperto = 0;
            for (size_t j = 0; j < xs.size(); ++j) {
                if (coperto <= xs[j] + 0.5) p.drawLine(QPointF(xs[j], y0), QPointF(xs[j], y1));
                if (j < size_t(nColonne))
                    coperto = std::max(coperto, corsa[size_t(r - r1) * nColonne + j]);
            }
        }
    }

    // Texts.
    for (int r = r1; r <= r2; ++r) {
        if (f.altezza(r) <= 0) continue;
        const double y0 = ys[r - r1], y1 = ys[r - r1 + 1];
        for (int c = c1; c <= c2; ++c) {
            const Cella* x = f.cellaVista(r, c);
            if (!x || x->tipo == Cella::Vuota || f.larghezza(c) <= 0) continue;
            const Formato& fm = f.formatoCella(r, c);
            long coloreNumero = -1;
            const QString t = f.testoMostrato(r, c, &coloreNumero);
            const bool numero = x->tipo == Cella::Numero;
            int h = fm.orizzontale;
            if (h == 1) h = numero ? 4 : 2;
            QRectF cella(xs[c - c1], y0, xs[c - c1 + 1] - xs[c - c1], y1 - y0);
            QRectF clip = cella;
            const QFont font = fontDi(fm, p, k);
            p.setFont(font);
            if (const double destra = corsa[size_t(r - r1) * nColonne + (c - c1)]; destra > 0)
                clip.setRight(destra);  // run over the empty cells to the right
            int flags = 0;
            flags |= h == 3 ? Qt::AlignHCenter : (h == 4 ? Qt::AlignRight : Qt::AlignLeft);
            flags |= fm.verticale == 1 ? Qt::AlignTop
                                       : (fm.verticale == 2 ? Qt::AlignVCenter : Qt::AlignBottom);
            if (fm.aCapo) flags |= Qt::TextWordWrap;
            const long colore = coloreNumero >= 0 ? coloreNumero : fm.colore;
            p.setPen(ColoreDa(colore, o.biancoNero));
            p.save();
            p.setClipRect(clip.intersected(QRectF(tutto.left(), tutto.top(), 1e9, tutto.height())));
            QString mostrato = t;
            mostrato.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
            QRectF dentro = (h == 2 ? clip : cella).adjusted(margine, 0, -margine, 0);
            double stretta = 1;  // horizontal scale of the text
            if (const PulsanteInCella* b = pulsanteDi(o, r, c)) {
                const QRectF lato = latoLibero(cella, *b);
                p.setClipRect(lato.intersected(clip), Qt::IntersectClip);
                dentro = lato.adjusted(margine, 0, -margine, 0);
                if (!fm.aCapo && dentro.width() > 0) {
                    double serve = 0;
                    for (const QString& riga : mostrato.split('\n'))
                        serve = std::max(serve, double(p.fontMetrics().horizontalAdvance(riga)));
                    const double cellaPiena = cella.width() - 2 * margine;
                    if (serve > dentro.width())
                        stretta = dentro.width() / std::min(serve, cellaPiena);
                }
            }
            if (stretta < 1) {
                p.translate(dentro.left(), 0);
                p.scale(stretta, 1);
                dentro = QRectF(0, dentro.top(), dentro.width() / stretta, dentro.height());
            }
            p.drawText(dentro, flags, mostrato);
            p.restore();
        }
    }

    // Borders, drawn last so that fills and texts do not cover them.
    for (int r = r1; r <= r2; ++r) {
        if (f.altezza(r) <= 0) continue;
        for (int c = c1; c <= c2; ++c) {
            if (f.larghezza(c) <= 0) continue;
            const Formato& fm = f.formatoCella(r, c);
            if (!fm.sinistro.stile && !fm.destro.stile && !fm.sopra.stile && !fm.sotto.stile)
                continue;
            const double a = xs[c - c1], b = xs[c - c1 + 1], t = ys[r - r1], g = ys[r - r1 + 1];
            lineaBordo(p, fm.sopra, {a, t}, {b, t}, k, o.biancoNero);
            lineaBordo(p, fm.sotto, {a, g}, {b, g}, k, o.biancoNero);
            lineaBordo(p, fm.sinistro, {a, t}, {a, g}, k, o.biancoNero);
            lineaBordo(p, fm.destro, {b, t}, {b, g}, k, o.biancoNero);
        }
    }
}

void DisegnaTitoliColonne(QPainter& p, const Foglio& f, int c1, int c2, QPointF origine,
                          double altezza, const OpzioniDisegno& o, bool lettere) {
    const double k = o.pxPerTwip;
    Formato fm;
    p.setFont(fontDi(fm, p, k));
    double x = origine.x();
    for (int c = c1; c <= c2; ++c) {
        const double w = f.larghezza(c) * k;
        if (w <= 0) continue;
        const QRectF q(x, origine.y(), w, altezza);
        p.fillRect(q, o.biancoNero ? QColor(220, 220, 220) : QColor(230, 230, 230));
        p.setPen(ColoreDa(0x808080, o.biancoNero));
        p.drawRect(q);
        p.setPen(Qt::black);
        QString t = f.colonna(c).titolo;
        if (t.isEmpty() && lettere) t = LettereColonna(c);
        t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
        p.drawText(q, Qt::AlignCenter, t);
        x += w;
    }
}

void DisegnaTitoliRighe(QPainter& p, const Foglio& f, int r1, int r2, QPointF origine,
                        double larghezza, const OpzioniDisegno& o) {
    const double k = o.pxPerTwip;
    Formato fm;
    p.setFont(fontDi(fm, p, k));
    double y = origine.y();
    for (int r = r1; r <= r2; ++r) {
        const double h = f.altezza(r) * k;
        if (h <= 0) continue;
        const QRectF q(origine.x(), y, larghezza, h);
        p.fillRect(q, o.biancoNero ? QColor(220, 220, 220) : QColor(230, 230, 230));
        p.setPen(ColoreDa(0x808080, o.biancoNero));
        p.drawRect(q);
        p.setPen(Qt::black);
        p.drawText(q, Qt::AlignCenter, QString::number(r));
        y += h;
    }
}

}  // namespace grid
