/*
 * Turns chart data into flat coloured polygons in painting order, and works out the round steps of
 * a value axis. For bars, the boxes are laid out in units of one per row, sorted by depth,
 * projected, and only then fitted into the area, because the scale depends on the extent of all
 * the projected faces. The pie skips projection and fitting and computes its ellipse straight in
 * the area's coordinates. Data values go through Disegnabile before any arithmetic, so an odd cell
 * cannot spoil the layout. Clicks are resolved by walking the finished faces backwards.
 */
#include "platform/chart/Grafico3D.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/chart/VtChart.h"

namespace chart {

namespace {

constexpr double Gradi = std::numbers::pi / 180.0;

// Orthographic view: rotation about the vertical axis, then elevation.
struct Proiezione {
    double ct, st, cf, sf;
    explicit Proiezione(const Vista3D& v)
        : ct(std::cos(v.Rotation * Gradi)),
          st(std::sin(v.Rotation * Gradi)),
          cf(std::cos(v.Elevation * Gradi)),
          sf(std::sin(v.Elevation * Gradi)) {}
    // Screen point, y growing downwards.
    QPointF operator()(double x, double y, double z) const {
        // d is the depth after the rotation. Elevation lifts far points on the screen by d * sf
        // and shortens heights by cf; at elevation 0 depth does not show at all.
        const double d = -x * st + z * ct;
        return {x * ct + z * st, -(y * cf + d * sf)};
    }
    // Distance from the viewer, larger is further.
    double lontananza(double x, double y, double z) const {
        return (-x * st + z * ct) * cf - y * sf;
    }
    // How much a face with this normal faces the viewer.
    double verso(double nx, double ny, double nz) const {
        // This is lontananza of the normal with its sign turned: 1 for a unit normal straight at
        // the viewer, 0 edge-on, negative when turned away.
        return nx * st * cf + ny * sf - nz * ct * cf;
    }
};

// Maps projected shapes into the area: uniform scale, centred.
struct Adattamento {
    double k = 1, dx = 0, dy = 0;
    Adattamento(const QRectF& limiti, const QRectF& area) {
        if (limiti.width() > 0 || limiti.height() > 0) {
            // A flat side gets a huge factor so that the other side decides. Limits of 2 by 1 in
            // an area of 300 by 100 give 150 and 100, so k is 100.
            const double kx = limiti.width() > 0 ? area.width() / limiti.width() : 1e9;
            const double ky = limiti.height() > 0 ? area.height() / limiti.height() : 1e9;
            k = std::min(kx, ky);
        }
        dx = area.center().x() - limiti.center().x() * k;
        dy = area.center().y() - limiti.center().y() * k;
    }
    QPointF operator()(const QPointF& p) const { return {p.x() * k + dx, p.y() * k + dy}; }
    QPolygonF operator()(const QPolygonF& q) const {
        QPolygonF r;
        r.reserve(q.size());
        for (const QPointF& p : q) r << (*this)(p);
        return r;
    }
};

QPointF centro(const QPolygonF& q) {
    QPointF s;
    for (const QPointF& p : q) s += p;
    return q.isEmpty() ? s : s / double(q.size());
}

}  // namespace

std::pair<qint32, qint32> Scena3D::Colpito(const QPointF& p) const {
    // The last face painted is the one on top, hence the reverse order. The floor has serie 0 and
    // lets the click through.
    for (auto f = facce.rbegin(); f != facce.rend(); ++f)
        if (f->serie > 0 && f->poligono.containsPoint(p, Qt::OddEvenFill))
            return {f->serie, f->punto};
    return {0, 0};
}

QColor ColorePalette(qint32 serie) {
    static const QColor colori[] = {
        {31, 119, 180},  {255, 127, 14},  {44, 160, 44},   {214, 39, 40},
        {148, 103, 189}, {140, 86, 75},   {227, 119, 194}, {127, 127, 127},
        {188, 189, 34},  {23, 190, 207},  {174, 199, 232}, {255, 187, 120},
        {152, 223, 138}, {255, 152, 150}, {197, 176, 213}, {196, 156, 148}};
    constexpr qint32 n = qint32(std::size(colori));
    // The colours repeat after the sixteenth, so series 17 has the colour of series 1; numbers
    // below 1 also take the first.
    return colori[((std::max(serie, qint32(1)) - 1) % n)];
}

double Disegnabile(double v) {
    const double a = std::fabs(v);
    return std::isfinite(v) && a >= 1e-300 && a <= 1e300 ? v : 0.0;
}

// Rounded, not truncated: 0.6 / 0.2 comes out just under 3 in floating point, and truncation would
// lose the last tick.
int Scala::Passi() const { return int(std::lround((massimo - minimo) / passo)); }

Scala ScalaValori(double minimo, double massimo, int tacche) {
    tacche = std::max(1, tacche);
    double lo = std::min(0.0, Disegnabile(minimo)), hi = std::max(0.0, Disegnabile(massimo));
    // Data with nothing but zeros get the axis 0 to 1, which keeps the logarithm and the divisions
    // below defined.
    if (hi - lo <= 0) hi = lo + 1;
    // Each end divided on its own: the span itself may not be representable.
    const double grezzo = hi / tacche - lo / tacche;
    const double grandezza = std::pow(10.0, std::floor(std::log10(grezzo)));
    const double n = grezzo / grandezza;
    // The raw step is raised to 1, 2, 5 or 10 times a power of ten. For 0 to 87 with 5 ticks, 17.4
    // becomes 20 and the axis runs to 100.
    const double passo = (n <= 1 ? 1 : n <= 2 ? 2 : n <= 5 ? 5 : 10) * grandezza;
    // The 1e-9 slack keeps an end that is already a multiple of the step from gaining another step
    // through rounding.
    return {std::floor(lo / passo + 1e-9) * passo, std::ceil(hi / passo - 1e-9) * passo, passo};
}

std::pair<double, double> EstremiDisegnabili(const DatiGrafico& dati) {
    // Starting both from 0 puts 0 in the range, and data without cells give (0, 0).
    double minimo = 0, massimo = 0;
    for (qint32 c = 1; c <= dati.Colonne(); ++c)
        for (double v : dati.Serie(c)) {
            const double d = Disegnabile(v);
            minimo = std::min(minimo, d), massimo = std::max(massimo, d);
        }
    return {minimo, massimo};
}

FormatoTacche FormatoDi(const Scala& scala) {
    // Plain digits up to 15 of them; past that the exponent.
    const double grande = std::max(std::fabs(scala.minimo), std::fabs(scala.massimo));
    if (grande >= 1e15 || scala.passo < 1e-6) return {'e', 2};
    // A step of 0.2 needs one decimal and 0.05 needs two. The slack keeps 0.1 from asking for two
    // when its logarithm is slightly off.
    return {'f', scala.passo >= 1 ? 0 : int(std::ceil(-std::log10(scala.passo) - 1e-9))};
}

QString TestoTacca(double valore, const Scala& scala) {
    const FormatoTacche f = FormatoDi(scala);
    // A tick computed as minimo + i * passo can miss 0 by a tiny residue, which might be written
    // as a negative zero or with an exponent.
    if (std::abs(valore) < scala.passo * 1e-6) valore = 0;
    return QLocale().toString(valore, f.formato, f.decimali);
}

Scena3D Barre3D(const DatiGrafico& dati, const QRectF& area0, const Vista3D& vista,
                bool senzaRighe, bool senzaValori) {
    Scena3D s;
    const qint32 righe = dati.Righe(), colonne = dati.Colonne();
    if (righe == 0 || colonne == 0 || area0.isEmpty()) return s;

    const auto [minimo, massimo] = EstremiDisegnabili(dati);
    const Scala scala = ScalaValori(minimo, massimo);

    // Room for the labels round the boxes.
    QRectF area = area0.adjusted(senzaValori ? 4 : 64, 8, -8, senzaRighe ? -4 : -22);
    // An area too small for the label margins is used whole.
    if (area.width() < 20 || area.height() < 20) area = area0;

    // Each row takes one unit of width, with 0.1 free at both ends. With 4 series a box is 0.2
    // wide, so row 2, series 3 spans 1.5 to 1.7.
    const double largo = 0.8 / colonne, fondo = largo;
    // The height follows the area's proportions: 10 rows in 400 by 200 give 4 units. The clamp
    // limits this for very long or narrow areas.
    const double alto = righe * std::clamp(area.height() / area.width(), 0.2, 5.0) * 0.8;
    const double k = alto / (scala.massimo - scala.minimo);
    const double cx = righe / 2.0, cz = fondo / 2.0;
    const Proiezione pr(vista);
    // Corners are given in row units and raw values; P scales the height and moves the boxes'
    // middle onto the rotation axis.
    auto P = [&](double x, double y, double z) { return pr(x - cx, y * k, z - cz); };

    struct Scatola {
        double x0, x1, y0, y1;
        qint32 serie, punto;
        double lontananza;
    };
    std::vector<Scatola> scatole;
    scatole.reserve(size_t(righe) * size_t(colonne));
    for (qint32 r = 1; r <= righe; ++r)
        for (qint32 c = 1; c <= colonne; ++c) {
            const double v = Disegnabile(dati.Valore(r, c));
            Scatola b{r - 1 + 0.1 + (c - 1) * largo, r - 1 + 0.1 + c * largo, std::min(0.0, v),
                      std::max(0.0, v), c, r, 0};
            // The boxes share the same depth range, whose middle is 0 after centring. The height
            // needs k here because lontananza knows nothing of values.
            b.lontananza =
                pr.lontananza((b.x0 + b.x1) / 2 - cx, (b.y0 + b.y1) / 2 * k, 0);
            scatole.push_back(b);
        }
    std::stable_sort(scatole.begin(), scatole.end(),
                     [](const Scatola& a, const Scatola& b) { return a.lontananza > b.lontananza; });

    // The floor at 0 and the value axis, then the boxes far to near.
    std::vector<Faccia> grezze;
    // The floor lies at value 0 and is painted before the boxes.
    grezze.push_back({QPolygonF{P(-0.05, 0, -0.05), P(righe + 0.05, 0, -0.05),
                                P(righe + 0.05, 0, fondo + 0.05), P(-0.05, 0, fondo + 0.05)},
                      QColor(215, 215, 215), 0, 0});
    for (const Scatola& b : scatole) {
        const QColor base = ColorePalette(b.serie);
        struct Lato {
            double nx, ny, nz;
            QPolygonF q;
            QColor colore;
        };
        const double z0 = 0, z1 = fondo;
        const Lato lati[] = {
            {0, 0, -1, {P(b.x0, b.y0, z0), P(b.x1, b.y0, z0), P(b.x1, b.y1, z0), P(b.x0, b.y1, z0)},
             base},
            {0, 0, 1, {P(b.x0, b.y0, z1), P(b.x1, b.y0, z1), P(b.x1, b.y1, z1), P(b.x0, b.y1, z1)},
             base},
            {-1, 0, 0,
             {P(b.x0, b.y0, z0), P(b.x0, b.y0, z1), P(b.x0, b.y1, z1), P(b.x0, b.y1, z0)},
             base.darker(135)},
            {1, 0, 0, {P(b.x1, b.y0, z0), P(b.x1, b.y0, z1), P(b.x1, b.y1, z1), P(b.x1, b.y1, z0)},
             base.darker(135)},
            {0, 1, 0, {P(b.x0, b.y1, z0), P(b.x1, b.y1, z0), P(b.x1, b.y1, z1), P(b.x0, b.y1, z1)},
             base.lighter(125)},
            {0, -1, 0,
             {P(b.x0, b.y0, z0), P(b.x1, b.y0, z0), P(b.x1, b.y0, z1), P(b.x0, b.y0, z1)},
             base.darker(150)},
        };
        double meglio = -2;
        QPolygonF davanti;
        for (const Lato& l : lati) {
            const double verso = pr.verso(l.nx, l.ny, l.nz);
            // Sides turned away or edge-on are dropped. Those left of one box never overlap on the
            // screen, so they need no order among themselves.
            if (verso <= 1e-9) continue;
            grezze.push_back({l.q, l.colore, b.serie, b.punto});
            if (verso > meglio) meglio = verso, davanti = l.q;
        }
        // The side that faces the viewer most gives the point's centre, still in projected units
        // until the fitting below.
        s.centri[{b.serie, b.punto}] = centro(davanti);
    }

    // The axis counts in the extent too, otherwise it could fall outside the area when no box
    // reaches the scale's ends.
    QRectF limiti;
    for (const Faccia& f : grezze) limiti |= f.poligono.boundingRect();
    if (!senzaValori)
        limiti |= QRectF(P(-0.05, scala.massimo, -0.05), P(-0.05, scala.minimo, -0.05)).normalized();
    const Adattamento a(limiti, area);
    s.facce.reserve(grezze.size());
    for (Faccia& f : grezze) s.facce.push_back({a(f.poligono), f.colore, f.serie, f.punto});
    for (auto& [chiave, c] : s.centri) c = a(c);

    if (!senzaValori) {
        s.linee.push_back(QLineF(a(P(-0.05, scala.minimo, -0.05)), a(P(-0.05, scala.massimo, -0.05))));
        for (int i = 0; i <= scala.Passi(); ++i) {
            // Multiplying by the index keeps rounding errors from adding up along the axis. The
            // tick's 4 pixels are added after fitting, so its length does not change with the
            // scale.
            const double t = scala.minimo + i * scala.passo;
            const QPointF tacca = a(P(-0.05, t, -0.05));
            s.linee.push_back(QLineF(tacca - QPointF(4, 0), tacca));
            s.scritte.push_back(
                {tacca - QPointF(6, 0), TestoTacca(t, scala), int(Qt::AlignRight | Qt::AlignVCenter)});
        }
    }
    // Row labels are written all or none, at 30 pixels each: 300 pixels take up to 10 rows, and a
    // single row is labelled at any width.
    if (!senzaRighe && righe <= std::max(1.0, area.width() / 30))
        for (qint32 r = 1; r <= righe; ++r)
            s.scritte.push_back({a(P(r - 0.5, std::min(0.0, scala.minimo), -0.05)) + QPointF(0, 4),
                                 dati.EtichettaRiga(r), int(Qt::AlignHCenter | Qt::AlignTop)});
    return s;
}

Scena3D Torta3D(const DatiGrafico& dati, const QRectF& area, const Vista3D& vista) {
    Scena3D s;
    const qint32 n = dati.Righe() >= 1 ? dati.Colonne() : 0;
    double totale = 0;
    for (qint32 c = 1; c <= n; ++c) totale += std::abs(Disegnabile(dati.Valore(1, c)));
    // Without a positive, finite total the slices have no angles, so the scene stays empty.
    if (n == 0 || !(totale > 0) || !std::isfinite(totale) || area.isEmpty()) return s;

    const double sf = std::sin(vista.Elevation * Gradi), cf = std::cos(vista.Elevation * Gradi);
    const double spessore = 0.12 * cf;  // the rim, relative to the radius
    // The tilted disc is 2 * sf radii high plus the rim. At elevation 30 in 400 by 200 the height
    // decides and r is about 172, after the 5% margin.
    const double r = std::min(area.width() / 2, area.height() / (2 * sf + spessore)) * 0.95;
    // Raised by half the rim, so that disc and rim together are centred.
    const QPointF c0(area.center().x(), area.center().y() - spessore * r / 2);
    const double rim = spessore * r;
    // Angles in degrees clockwise from the far side.
    auto punto = [&](double a, double raggio = 1) {
        return QPointF(c0.x() + r * raggio * std::sin(a * Gradi),
                       c0.y() - r * raggio * sf * std::cos(a * Gradi));
    };
    auto arco = [&](double a0, double a1) {
        QPolygonF q;
        // One chord for at most 2 degrees: a 45-degree slice gets 23 chords and 24 points.
        const int passi = std::max(1, int(std::ceil((a1 - a0) / 2)));
        for (int i = 0; i <= passi; ++i) q << punto(a0 + (a1 - a0) * i / passi);
        return q;
    };

    std::vector<Faccia> bordi, sopra;
    double a = vista.Rotation;
    for (qint32 c = 1; c <= n; ++c) {
        const double ampiezza = 360.0 * std::abs(Disegnabile(dati.Valore(1, c))) / totale;
        const double a0 = a, a1 = a + ampiezza;
        a = a1;
        // A zero slice gets neither a face nor a centre, but still uses up its palette colour.
        if (ampiezza <= 0) continue;
        const QColor colore = ColorePalette(c);
        QPolygonF fetta = arco(a0, a1);
        fetta.prepend(c0);
        sopra.push_back({fetta, colore, c, 1});
        s.centri[{c, 1}] = punto((a0 + a1) / 2, 0.6);
        // The rim shows on the near half, 90 to 270 degrees (turn by turn).
        for (double giro = std::floor(a0 / 360) * 360; giro < a1; giro += 360) {
            const double b0 = std::max(a0, giro + 90), b1 = std::min(a1, giro + 270);
            if (b1 - b0 <= 0 || rim <= 0.5) continue;
            QPolygonF bordo = arco(b0, b1);
            // The lower edge is added backwards to close the band; the start index is taken before
            // the polygon grows.
            for (qsizetype i = bordo.size() - 1; i >= 0; --i)
                bordo << bordo[i] + QPointF(0, rim);
            bordi.push_back({bordo, colore.darker(140), c, 1});
        }
    }
    // The rims go first so that the top of the disc covers their upper edge.
    s.facce = std::move(bordi);
    s.facce.insert(s.facce.end(), sopra.begin(), sopra.end());
    return s;
}

}  // namespace chart
