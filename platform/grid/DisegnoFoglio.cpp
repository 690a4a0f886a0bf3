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

// Whether the text of (r, c) may run over the empty cells to its right: a
// left-aligned text, neither wrapped nor kept inside its column.
bool correOltre(const Foglio& f, int r, int c) {
    const Cella* x = f.cellaVista(r, c);
    if (!x || x->tipo != Cella::Testo) return false;
    const Formato& fm = f.formatoCella(r, c);
    return !fm.aCapo && (fm.orizzontale == 1 || fm.orizzontale == 2) && !f.colonna(c).nellaCella;
}

bool vuota(const Foglio& f, int r, int c) {
    const Cella* v = f.cellaVista(r, c);
    return !v || v->tipo == Cella::Vuota;
}

// A text kept at the bottom of its cell stands at the row's top instead
// when the row is two lines tall or more (a cell of the row goes on several
// lines): every text of a tall row starts on its first line, level with the
// others.
int VerticaleInRiga(int verticale, double altezza, double riga) {
    return verticale == 3 && altezza >= 2 * riga - 0.5 ? 1 : verticale;
}

QString righeUnix(QString t) {
    if (!t.contains('\r')) return t;  // most texts: no copy
    return t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
}

}  // namespace

double SpessoreBordo(const Bordo& b) {
    return b.stile == 2 ? 15 : (b.stile == 5 || b.stile == 6 ? 25 : 0);
}

TestoDisposto DisponiTesto(const Foglio& f, int r, int c, double larghezza, double libero) {
    TestoDisposto d;
    const Cella* x = f.cellaVista(r, c);
    if (!x || x->tipo == Cella::Vuota) return d;
    const Formato& fm = f.formatoCella(r, c);
    const QString t = righeUnix(f.testoMostrato(r, c));
    const double dentro = std::max(
        1.0, larghezza - 2 * MargineCella - SpessoreBordo(fm.sinistro) - SpessoreBordo(fm.destro));
    if (x->tipo == Cella::Numero) {
        d.linee = QStringList{t};
        return d;
    }
    const double serve = f.larghezzaTesto(fm, t);  // its widest line
    if (serve <= dentro) {
        d.linee = t.split('\n');  // every line fits, wrapped or not
    } else if (!fm.aCapo && libero > 0 && serve <= dentro + libero) {
        d.linee = t.split('\n');
        d.oltre = serve - dentro;
    } else if (!fm.aCapo && libero > 0) {
        // Over all the empty cells it may take, on as many lines as it needs.
        d.linee = f.righeACapo(fm, t, dentro + libero);
        d.oltre = libero;
    } else {
        d.linee = f.righeACapo(fm, t, dentro);
    }
    return d;
}

double LiberoDopo(const Foglio& f, int r, const std::vector<Traccia>& colonne, size_t j) {
    if (j >= colonne.size() || !correOltre(f, r, colonne[j].indice)) return 0;
    double libero = 0;
    for (size_t d = j + 1; d < colonne.size() && vuota(f, r, colonne[d].indice); ++d)
        libero += colonne[d].misura;
    return libero;
}

double AltezzaTesto(const Foglio& f, int r, int c, const TestoDisposto& t) {
    if (t.linee.isEmpty()) return 0;
    const Formato& fm = f.formatoCella(r, c);
    return std::ceil(double(t.linee.size()) * f.altezzaCarattere(fm)) + 15 +
           SpessoreBordo(fm.sopra) + SpessoreBordo(fm.sotto);
}

void DisegnaCelle(QPainter& p, const Foglio& f, int r1, int c1, int r2, int c2, QPointF origine,
                  const OpzioniDisegno& o, int limiteColonna) {
    std::vector<Traccia> righe, colonne;
    for (int r = r1; r <= r2; ++r) righe.push_back({r, double(f.altezza(r))});
    for (int c = c1; c <= c2; ++c) colonne.push_back({c, double(f.larghezza(c))});
    DisegnaCelle(p, f, righe, colonne, origine, o, limiteColonna);
}

namespace {

// Where the rows and columns drawn lie on the device: the edges of each,
// left to right and top to bottom, shared by every step of the drawing.
struct GeometriaCelle {
    const std::vector<Traccia>& righe;
    const std::vector<Traccia>& colonne;
    double k;  // device pixels per twip
    std::vector<double> xs, ys;
    QRectF tutto;

    GeometriaCelle(const std::vector<Traccia>& r, const std::vector<Traccia>& c, QPointF origine,
                   double pxPerTwip)
        : righe(r), colonne(c), k(pxPerTwip), xs(c.size() + 1), ys(r.size() + 1) {
        xs[0] = origine.x();
        for (size_t j = 0; j < c.size(); ++j) xs[j + 1] = xs[j] + c[j].misura * k;
        ys[0] = origine.y();
        for (size_t i = 0; i < r.size(); ++i) ys[i + 1] = ys[i] + r[i].misura * k;
        tutto = QRectF(xs.front(), ys.front(), xs.back() - xs.front(), ys.back() - ys.front());
    }
    QRectF cella(size_t i, size_t j) const {
        return QRectF(xs[j], ys[i], xs[j + 1] - xs[j], ys[i + 1] - ys[i]);
    }
    // A row or a column 0 high or wide is not drawn.
    bool mostrata(size_t i, size_t j) const { return righe[i].misura > 0 && colonne[j].misura > 0; }
    size_t posto(size_t i, size_t j) const { return i * colonne.size() + j; }
};

// How each cell's text lies on paper; on screen and paper, where the text
// of each left-aligned cell ends when it runs over the empty cells to its
// right (0: it stays in its cell). By posto.
struct TestiDisposti {
    std::vector<TestoDisposto> disposti;  // paper only
    std::vector<double> corsa;
};

void DisegnaRiempimenti(QPainter& p, const Foglio& f, const GeometriaCelle& g,
                        const OpzioniDisegno& o) {
    p.fillRect(g.tutto, ColoreDa(o.sfondo, o.biancoNero));
    for (size_t i = 0; i < g.righe.size(); ++i)
        for (size_t j = 0; j < g.colonne.size(); ++j) {
            if (!g.mostrata(i, j)) continue;
            const Formato& fm = f.formatoCella(g.righe[i].indice, g.colonne[j].indice);
            if (fm.motivo <= 0) continue;
            p.fillRect(g.cella(i, j), ColoreDa(fm.coloreMotivo, o.biancoNero));
        }
}

// On paper, to the end of the last cell the text reaches into.
double CorsaSuCarta(const GeometriaCelle& g, size_t j, const TestoDisposto& d) {
    if (d.oltre <= 0) return 0;
    size_t fine = j + 1;
    while (fine < g.colonne.size() && g.xs[fine] < g.xs[j + 1] + d.oltre * g.k - 0.01) ++fine;
    return g.xs[fine];
}

// The painter's font for a cell's format, made again only when the format
// is not the one of the cell before.
class CarattereCelle {
public:
    void imposta(QPainter& p, const Formato& fm, double k) {
        if (&fm == formato_ && k == k_) return;
        p.setFont(fontDi(fm, p, k));
        formato_ = &fm;
        k_ = k;
    }

private:
    const Formato* formato_ = nullptr;
    double k_ = 0;
};

// On screen, over the empty cells listed after it as far as its widest line
// needs, then over the sheet's up to column limiteColonna. A text whose
// next cell is filled stays in its own cell whatever its width: it is not
// measured.
double CorsaSulloSchermo(QPainter& p, CarattereCelle& carattere, const Foglio& f,
                         const GeometriaCelle& g, size_t i, size_t j, int limiteColonna) {
    const int r = g.righe[i].indice, c = g.colonne[j].indice;
    if (!correOltre(f, r, c)) return 0;
    if (j + 1 < g.colonne.size() && !vuota(f, r, g.colonne[j + 1].indice)) return 0;
    const QString t = righeUnix(f.testoMostrato(r, c, nullptr));
    carattere.imposta(p, f.formatoCella(r, c), g.k);
    double serve = 0;  // the widest of its lines
    for (QStringView linea : QStringView(t).split('\n'))
        serve = std::max(serve, double(p.fontMetrics().horizontalAdvance(linea.toString())));
    serve += 2 * (MargineCella * g.k);
    const double sinistra = g.xs[j];
    double destra = g.xs[j + 1];
    if (destra - sinistra >= serve) return 0;
    const size_t nColonne = g.colonne.size();
    size_t d = j + 1;
    for (; d < nColonne && destra - sinistra < serve; ++d) {
        if (!vuota(f, r, g.colonne[d].indice)) break;
        destra += g.colonne[d].misura * g.k;
    }
    if (d == nColonne)
        for (int s = g.colonne.back().indice + 1; s <= limiteColonna && destra - sinistra < serve;
             ++s) {
            if (!vuota(f, r, s)) break;
            destra += f.larghezza(s) * g.k;
        }
    return destra;
}

TestiDisposti DisponiTesti(QPainter& p, const Foglio& f, const GeometriaCelle& g,
                           const OpzioniDisegno& o, int limiteColonna) {
    const size_t celle = g.righe.size() * g.colonne.size();
    TestiDisposti t{std::vector<TestoDisposto>(o.carta ? celle : 0),
                    std::vector<double>(celle, 0)};
    CarattereCelle carattere;
    for (size_t i = 0; i < g.righe.size(); ++i)
        for (size_t j = 0; j < g.colonne.size(); ++j) {
            if (!g.mostrata(i, j)) continue;
            const size_t x = g.posto(i, j);
            if (!o.carta) {
                t.corsa[x] = CorsaSulloSchermo(p, carattere, f, g, i, j, limiteColonna);
                continue;
            }
            const int r = g.righe[i].indice;
            t.disposti[x] = DisponiTesto(f, r, g.colonne[j].indice, g.colonne[j].misura,
                                         LiberoDopo(f, r, g.colonne, j));
            t.corsa[x] = CorsaSuCarta(g, j, t.disposti[x]);
        }
    return t;
}

// The lines between rows, then those between columns, row by row, leaving
// out the text that runs over them.
void DisegnaLineeGriglia(QPainter& p, const GeometriaCelle& g, const std::vector<double>& corsa,
                         const OpzioniDisegno& o) {
    QPen pen(ColoreDa(o.coloreLinee, o.biancoNero));
    pen.setWidth(0);
    p.setPen(pen);
    for (double y : g.ys) p.drawLine(QPointF(g.tutto.left(), y), QPointF(g.tutto.right(), y));
    const size_t nColonne = g.colonne.size();
    for (size_t i = 0; i < g.righe.size(); ++i) {
        const double y0 = g.ys[i], y1 = g.ys[i + 1];
        if (y1 <= y0) continue;
        double coperto = 0;
        for (size_t j = 0; j < g.xs.size(); ++j) {
            if (coperto <= g.xs[j] + 0.5) p.drawLine(QPointF(g.xs[j], y0), QPointF(g.xs[j], y1));
            if (j < nColonne) coperto = std::max(coperto, corsa[g.posto(i, j)]);
        }
    }
}

// One cell's text as it is about to be drawn, the painter's clip already on
// the part of the device where it may show.
struct TestoInCella {
    int r, c;
    const Formato& fm;
    QString testo;
    QRectF cella, clip;  // clip: the cell, widened over the cells it runs over
    double y0, y1;       // the row's top and bottom edges
    int orizzontale;     // 2 left, 3 centred, 4 right
    int flags;           // the horizontal alignment's
};

// On paper: its lines one under the other, the block where the cell's
// alignment puts it.
void TestoSuCarta(QPainter& p, const Foglio& f, const TestoInCella& t, const TestoDisposto& d,
                  double k) {
    const Formato& fm = t.fm;
    const double margine = MargineCella * k;
    const double riga = f.altezzaCarattere(fm) * k;
    const double blocco = riga * double(d.linee.size());
    const double su = t.y0 + SpessoreBordo(fm.sopra) * k;
    const double giu = t.y1 - SpessoreBordo(fm.sotto) * k;
    const double resto = std::max(0.0, (giu - su) - blocco);
    const double bordo = std::min(resto, 15 * k) / 2;
    const int verticale = VerticaleInRiga(fm.verticale, giu - su, riga);
    double y = verticale == 1   ? su + bordo
               : verticale == 2 ? su + resto / 2
                                : giu - blocco - bordo;
    const QRectF dentro = t.clip.adjusted(margine + SpessoreBordo(fm.sinistro) * k, 0,
                                          -margine - SpessoreBordo(fm.destro) * k, 0);
    for (const QString& linea : d.linee) {
        p.drawText(QRectF(dentro.left(), y, dentro.width(), riga), t.flags | Qt::AlignVCenter,
                   linea);
        y += riga;
    }
}

// On screen: in the cell (a left-aligned text over the cells it runs over),
// beside the cell's button if it has one, narrowed when only the whole cell
// would hold it.
void TestoSulloSchermo(QPainter& p, const Foglio& f, const TestoInCella& t,
                       const OpzioniDisegno& o) {
    const Formato& fm = t.fm;
    const double k = o.pxPerTwip;
    const double margine = MargineCella * k;
    int flags = t.flags;
    if (fm.aCapo) flags |= Qt::TextWordWrap;
    const QString mostrato = righeUnix(t.testo);
    {
        const int verticale =
            VerticaleInRiga(fm.verticale, t.cella.height(), f.altezzaCarattere(fm) * k);
        flags |= verticale == 1   ? Qt::AlignTop
                 : verticale == 2 ? Qt::AlignVCenter
                                  : Qt::AlignBottom;
    }
    QRectF dentro = (t.orizzontale == 2 ? t.clip : t.cella).adjusted(margine, 0, -margine, 0);
    double stretta = 1;  // horizontal scale of the text
    if (const PulsanteInCella* b = pulsanteDi(o, t.r, t.c)) {
        const QRectF lato = latoLibero(t.cella, *b);
        p.setClipRect(lato.intersected(t.clip), Qt::IntersectClip);
        dentro = lato.adjusted(margine, 0, -margine, 0);
        if (!fm.aCapo && dentro.width() > 0) {
            double serve = 0;
            for (const QString& riga : mostrato.split('\n'))
                serve = std::max(serve, double(p.fontMetrics().horizontalAdvance(riga)));
            const double cellaPiena = t.cella.width() - 2 * margine;
            if (serve > dentro.width()) stretta = dentro.width() / std::min(serve, cellaPiena);
        }
    }
    if (stretta < 1) {
        p.translate(dentro.left(), 0);
        p.scale(stretta, 1);
        dentro = QRectF(0, dentro.top(), dentro.width() / stretta, dentro.height());
    }
    p.drawText(dentro, flags, mostrato);
}

void DisegnaTesti(QPainter& p, const Foglio& f, const GeometriaCelle& g, const TestiDisposti& t,
                  const OpzioniDisegno& o) {
    const QRectF pagina(g.tutto.left(), g.tutto.top(), 1e9, g.tutto.height());
    CarattereCelle carattere;
    for (size_t i = 0; i < g.righe.size(); ++i)
        for (size_t j = 0; j < g.colonne.size(); ++j) {
            const int r = g.righe[i].indice, c = g.colonne[j].indice;
            const Cella* x = f.cellaVista(r, c);
            if (!x || x->tipo == Cella::Vuota || !g.mostrata(i, j)) continue;
            const Formato& fm = f.formatoCella(r, c);
            long coloreNumero = -1;
            TestoInCella testo{r, c, fm, f.testoMostrato(r, c, &coloreNumero), g.cella(i, j),
                               g.cella(i, j), g.ys[i], g.ys[i + 1], fm.orizzontale, 0};
            if (testo.orizzontale == 1) testo.orizzontale = x->tipo == Cella::Numero ? 4 : 2;
            carattere.imposta(p, fm, g.k);
            if (const double destra = t.corsa[g.posto(i, j)]; destra > 0)
                testo.clip.setRight(destra);  // run over the empty cells to the right
            testo.flags = testo.orizzontale == 3   ? Qt::AlignHCenter
                          : testo.orizzontale == 4 ? Qt::AlignRight
                                                   : Qt::AlignLeft;
            const long colore = coloreNumero >= 0 ? coloreNumero : fm.colore;
            p.setPen(ColoreDa(colore, o.biancoNero));
            p.save();
            p.setClipRect(testo.clip.intersected(pagina));
            if (o.carta)
                TestoSuCarta(p, f, testo, t.disposti[g.posto(i, j)], g.k);
            else
                TestoSulloSchermo(p, f, testo, o);
            p.restore();
        }
}

// Borders, drawn last so that fills and texts do not cover them.
void DisegnaBordi(QPainter& p, const Foglio& f, const GeometriaCelle& g, const OpzioniDisegno& o) {
    const double k = g.k;
    for (size_t i = 0; i < g.righe.size(); ++i)
        for (size_t j = 0; j < g.colonne.size(); ++j) {
            if (!g.mostrata(i, j)) continue;
            const Formato& fm = f.formatoCella(g.righe[i].indice, g.colonne[j].indice);
            if (!fm.sinistro.stile && !fm.destro.stile && !fm.sopra.stile && !fm.sotto.stile)
                continue;
            const double a = g.xs[j], b = g.xs[j + 1], t = g.ys[i], z = g.ys[i + 1];
            lineaBordo(p, fm.sopra, {a, t}, {b, t}, k, o.biancoNero);
            lineaBordo(p, fm.sotto, {a, z}, {b, z}, k, o.biancoNero);
            lineaBordo(p, fm.sinistro, {a, t}, {a, z}, k, o.biancoNero);
            lineaBordo(p, fm.destro, {b, t}, {b, z}, k, o.biancoNero);
        }
}

}  // namespace

void DisegnaCelle(QPainter& p, const Foglio& f, const std::vector<Traccia>& righe,
                  const std::vector<Traccia>& colonne, QPointF origine, const OpzioniDisegno& o,
                  int limiteColonna) {
    if (righe.empty() || colonne.empty()) return;
    const GeometriaCelle g(righe, colonne, origine, o.pxPerTwip);
    DisegnaRiempimenti(p, f, g, o);
    const TestiDisposti testi = DisponiTesti(p, f, g, o, limiteColonna);
    if (o.lineeGriglia) DisegnaLineeGriglia(p, g, testi.corsa, o);
    DisegnaTesti(p, f, g, testi, o);
    DisegnaBordi(p, f, g, o);
}

void DisegnaTitoliColonne(QPainter& p, const Foglio& f, int c1, int c2, QPointF origine,
                          double altezza, const OpzioniDisegno& o, bool lettere) {
    std::vector<Traccia> colonne;
    for (int c = c1; c <= c2; ++c) colonne.push_back({c, double(f.larghezza(c))});
    DisegnaTitoliColonne(p, f, colonne, origine, altezza, o, lettere);
}

void DisegnaTitoliColonne(QPainter& p, const Foglio& f, const std::vector<Traccia>& colonne,
                          QPointF origine, double altezza, const OpzioniDisegno& o, bool lettere) {
    const double k = o.pxPerTwip;
    Formato fm;
    p.setFont(fontDi(fm, p, k));
    double x = origine.x();
    for (const Traccia& c : colonne) {
        const double w = c.misura * k;
        if (w <= 0) continue;
        const QRectF q(x, origine.y(), w, altezza);
        p.fillRect(q, o.biancoNero ? QColor(220, 220, 220) : QColor(230, 230, 230));
        p.setPen(ColoreDa(0x808080, o.biancoNero));
        p.drawRect(q);
        p.setPen(Qt::black);
        QString t = f.colonna(c.indice).titolo;
        if (t.isEmpty() && lettere) t = LettereColonna(c.indice);
        p.drawText(q, Qt::AlignCenter, righeUnix(t));
        x += w;
    }
}

void DisegnaTitoliRighe(QPainter& p, const Foglio& f, int r1, int r2, QPointF origine,
                        double larghezza, const OpzioniDisegno& o) {
    std::vector<Traccia> righe;
    for (int r = r1; r <= r2; ++r) righe.push_back({r, double(f.altezza(r))});
    DisegnaTitoliRighe(p, f, righe, origine, larghezza, o);
}

void DisegnaTitoliRighe(QPainter& p, const Foglio& f, const std::vector<Traccia>& righe,
                        QPointF origine, double larghezza, const OpzioniDisegno& o) {
    const double k = o.pxPerTwip;
    Formato fm;
    p.setFont(fontDi(fm, p, k));
    double y = origine.y();
    for (const Traccia& r : righe) {
        const double h = r.misura * k;
        if (h <= 0) continue;
        const QRectF q(origine.x(), y, larghezza, h);
        p.fillRect(q, o.biancoNero ? QColor(220, 220, 220) : QColor(230, 230, 230));
        p.setPen(ColoreDa(0x808080, o.biancoNero));
        p.drawRect(q);
        p.setPen(Qt::black);
        p.drawText(q, Qt::AlignCenter, QString::number(r.indice));
        y += h;
    }
}

}  // namespace grid
