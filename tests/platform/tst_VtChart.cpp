// The chart control: its matrix, the pictures of its types read by pixel,
// clicks and their events, batched rebuilds, the printed page.
#include "platform/chart/DatiGrafico.h"
#include "platform/chart/Grafico3D.h"
#include "platform/chart/VtChart.h"
#include "platform/errore.h"
#include "tests/support/registro.h"

#include <QChart>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QValueAxis>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// Tests the chart control through its own properties and through what it paints. Most picture
// tests fill a chart with redrawing off, grab it as an image and look for the exact series
// colours, so bar heights, slice areas and margins are measured in pixels. Clicks go to the
// viewport of the inner graphics view at places taken from PosizionePunto or found by colour. The
// axis tests reach the Qt Charts value axis inside the control, because the number of ticks is a
// matter of its range and step. Cells are written at a current row and column, so those must be
// set before a value is.
QColor colore(qint32 serie) {
    // Red sits in the lowest byte, then green, then blue: 255 gives (255, 0, 0) and 65280 gives
    // (0, 255, 0).
    const long c = VtChart::ColoreSerie(serie);
    return QColor(int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255));
}

// The pixels of one colour in an image (or a part of it).
struct Macchia {
    QRect box;
    qint64 pixel = 0;
};
// Counts exact matches only, so a blended edge pixel is left out of both the count and the box. A
// null dove means the whole image; another one must lie inside the image.
Macchia macchia(const QImage& img, const QColor& c, QRect dove = {}) {
    if (dove.isNull()) dove = img.rect();
    Macchia m;
    // Start values are turned inside out so that the first match sets all four limits.
    int x1 = INT_MAX, y1 = INT_MAX, x2 = -1, y2 = -1;
    for (int y = dove.top(); y <= dove.bottom(); ++y)
        for (int x = dove.left(); x <= dove.right(); ++x)
            if (img.pixelColor(x, y).rgb() == c.rgb()) {
                ++m.pixel;
                x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
            }
    // Both corners belong to the box, so a single matching pixel gives a width and height of 1.
    // With no match the box stays null instead of being built from the start values.
    if (m.pixel) m.box = QRect(QPoint(x1, y1), QPoint(x2, y2));
    return m;
}

// The run of one colour down a pixel column.
QPair<int, int> colonna(const QImage& img, int x, const QColor& c) {
    // Both stay -1 when the colour is absent, which callers test for. Gaps are not seen: matches
    // at 10 and at 20 alone give {10, 20}.
    int da = -1, a = -1;
    for (int y = 0; y < img.height(); ++y)
        if (img.pixelColor(x, y).rgb() == c.rgb()) {
            if (da < 0) da = y;
            a = y;
        }
    return {da, a};
}

// A chart on screen with one row of values, one series each.
struct Banco {
    VtChart g;
    explicit Banco(const QList<double>& valori, short tipo = 1, QSize dimensione = {640, 420}) {
        g.resize(dimensione);
        g.show();
        // A constructor cannot hand a failure back to the test slot, so the run ends here.
        if (!QTest::qWaitForWindowExposed(&g)) qFatal("chart not shown");
        g.TipoGrafico(tipo);
        g.RidisegnoGrafico(false);
        // Growing the rows from 0 makes row 1 current, as matrice checks, so the loop below sets
        // only the column.
        g.NumRigheGrafico(1);
        g.NumColonneGrafico(qint32(valori.size()));
        for (qint32 c = 1; c <= valori.size(); ++c) {
            g.ColonnaGrafico(c);
            // Series count from 1 and the list from 0. The value lands in the current row and
            // column, so ColonnaGrafico has to come first.
            g.DatoGrafico(valori[c - 1]);
            g.EtichettaColonnaGrafico(QStringLiteral("Voce %1").arg(c));
        }
        g.RidisegnoGrafico(true);
    }
    // One fixed format without alpha, so that colours and whole pictures can be compared exactly.
    QImage foto() { return g.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    void vista(double elevazione, double rotazione) {
        // The other plot settings travel along in t; the new angles are handed to the chart by the
        // last call.
        chart::Tracciato t = g.AreaTracciato();
        t.View3d.Elevation = elevazione;
        t.View3d.Rotation = rotazione;
        g.AreaTracciato(t);
    }
};

// What the mouse meets: the viewport of the chart's view.
QWidget* superficie(VtChart& g) { return g.findChild<QGraphicsView*>()->viewport(); }

// Fills the chart with one row of values, one series each, and draws it.
void riempi(VtChart& g, const QList<double>& valori) {
    g.RidisegnoGrafico(false);
    // Dropping to 0 columns first clears the old cells: growing or keeping a count preserves what
    // is there, and values of the previous list could otherwise survive.
    g.NumColonneGrafico(0);
    g.NumRigheGrafico(valori.isEmpty() ? 0 : 1);
    g.NumColonneGrafico(qint32(valori.size()));
    for (qint32 c = 1; c <= valori.size(); ++c) {
        g.ColonnaGrafico(c);
        g.DatoGrafico(valori[c - 1]);
    }
    g.RidisegnoGrafico(true);
}

// The value axis of the chart's Qt chart, and the number of ticks it would
// lay out in its present state.
QValueAxis* asseValori(VtChart& g) {
    // QChart is itself a graphics item, so it is found by casting the scene's items. An item that
    // is no graphics object gives a null pointer, which the cast passes over; a chart without a
    // vertical axis gives null too.
    for (QGraphicsItem* i : g.findChild<QGraphicsView*>()->scene()->items())
        if (auto* c = qobject_cast<QChart*>(i->toGraphicsObject()))
            return qobject_cast<QValueAxis*>(c->axes(Qt::Vertical).value(0));
    return nullptr;
}
// From 0 to 100 in steps of 20 this is 5. A step of 0 gives infinity, or NaN when the range is 0
// as well, and coppieDiGrafici copes with both.
double tacche(const QValueAxis* a) { return (a->max() - a->min()) / a->tickInterval(); }

void atteso380(const std::function<void()>& f) {
    try {
        f();
    } catch (const Errore& e) {
        QCOMPARE(e.Number, 380L);
        // Without this return the expected error would run on into the QFAIL below.
        return;
    }
    QFAIL("nessun errore 380");
}

}  // namespace

// Qt Test runs a slot once for each row of the table filled by the slot of the same name ending in
// _data, and the tests build a new chart each time, so no state passes from row to row.
class tst_VtChart : public QObject {
    Q_OBJECT
private slots:
    void matrice() {
        VtChart g;
        // With no rows there is no current row, and 0 stands for that.
        QCOMPARE(g.RigaGrafico(), 0);
        g.NumRigheGrafico(3);
        QCOMPARE(g.RigaGrafico(), 1);  // grows from 0: to 1
        g.NumColonneGrafico(2);
        g.RigaGrafico(3);
        g.ColonnaGrafico(2);
        g.DatoGrafico(7.5);
        g.EtichettaRigaGrafico("terza");
        g.NumRigheGrafico(5);  // grows: kept, new cells 0
        QCOMPARE(g.DatoGrafico(), 7.5);
        QCOMPARE(g.EtichettaRigaGrafico(), QString("terza"));
        // Row 5 came with the last growth, so its cell must read 0 and its label must be empty.
        g.RigaGrafico(5);
        QCOMPARE(g.DatoGrafico(), 0.0);
        QCOMPARE(g.EtichettaRigaGrafico(), QString());
        g.NumRigheGrafico(2);  // the current row moves into range
        QCOMPARE(g.RigaGrafico(), 2);
        g.NumRigheGrafico(0);
        QCOMPARE(g.RigaGrafico(), 0);
        // With no rows, 0 is an accepted row and must not throw. Column 0 is refused in
        // valoriNonValidi because columns exist there.
        g.RigaGrafico(0);

        g.TitoloGrafico("Uno\r\nDue");
        QCOMPARE(g.TitoloGrafico(), QString("Uno\r\nDue"));
    }

    void valoriNonValidi_data() {
        QTest::addColumn<int>("caso");
        QTest::newRow("tipo 2") << 0;
        QTest::newRow("riga oltre il numero") << 1;
        QTest::newRow("colonna 0 con colonne") << 2;
        QTest::newRow("dato senza righe") << 3;
        QTest::newRow("elevazione 91") << 4;
        QTest::newRow("rotazione -1") << 5;
        QTest::newRow("asse 2") << 6;
        QTest::newRow("etichetta fuori") << 7;
        QTest::newRow("riempimento 2") << 8;
    }
    void valoriNonValidi() {
        QFETCH(int, caso);
        VtChart g;
        // Two columns and, except in one case, two rows: row 3, column 0 and point (3, 1) are then
        // out of range.
        g.NumColonneGrafico(2);
        // Case 3 needs a chart without rows, so that the value has no current cell to go to.
        if (caso != 3) g.NumRigheGrafico(2);
        // The table's number is the index into this array, so a new case must be added at the same
        // place in both.
        const std::function<void()> casi[] = {
            [&] { g.TipoGrafico(2); },
            [&] { g.RigaGrafico(3); },
            [&] { g.ColonnaGrafico(0); },
            [&] { g.DatoGrafico(1); },
            [&] {
                auto t = g.AreaTracciato();
                // One more than the 90 that torta3DInclinata sets without an error.
                t.View3d.Elevation = 91;
                g.AreaTracciato(t);
            },
            [&] {
                auto t = g.AreaTracciato();
                t.View3d.Rotation = -1;
                g.AreaTracciato(t);
            },
            [&] { g.AreaTracciato().Axis(2); },
            [&] { g.EtichettaDatoPunto(3, 1, chart::EtichettaPunto()); },
            [&] {
                auto s = g.SfondoGrafico();
                s.fill.style = 2;
                g.SfondoGrafico(s);
            },
        };
        atteso380(casi[caso]);
    }

    // The scale of the value axes stays a few finite steps that hold every
    // drawable value, and its texts stay short, whatever the values.
    void scalaLimitata_data() {
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("massimo");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("nulla") << 0.0 << 0.0;
        QTest::newRow("centesimi") << -0.01 << 0.02;
        QTest::newRow("un miliardo") << 0.0 << 1e9;
        QTest::newRow("1e300") << -1e300 << 1e300;
        QTest::newRow("1e-300") << 0.0 << 1e-300;
        // Smaller than the smallest normal double, about 2.2e-308, where dividing the range into
        // steps can easily round to 0.
        QTest::newRow("sotto 1e-300") << -1e-320 << 0.0;
        // The plain difference of these two overflows to infinity, so the scale cannot be worked
        // out from it directly.
        QTest::newRow("il massimo dei double") << -DBL_MAX << DBL_MAX;
        QTest::newRow("infiniti") << -inf << inf;
        QTest::newRow("NaN") << std::nan("") << std::nan("");
    }
    void scalaLimitata() {
        QFETCH(double, minimo);
        QFETCH(double, massimo);
        const chart::Scala s = chart::ScalaValori(minimo, massimo);
        QVERIFY(std::isfinite(s.minimo) && std::isfinite(s.massimo) && std::isfinite(s.passo));
        QVERIFY(s.passo > 0);
        // Infinity here would break the limit of 7 below, so the two ends must also be near enough
        // for their difference to stay finite.
        const double passi = (s.massimo - s.minimo) / s.passo;
        // At least one step is asked for even when minimum and maximum are both 0, so an empty
        // range has to be widened.
        QVERIFY2(passi >= 1 && passi <= 7, qPrintable(QString::number(passi)));
        // Compared through Disegnabile because no finite scale can reach below minus infinity, and
        // a comparison with NaN is false.
        QVERIFY(s.minimo <= chart::Disegnabile(minimo) && s.massimo >= chart::Disegnabile(massimo));
        for (double t : {s.minimo, s.massimo})
            QVERIFY2(chart::TestoTacca(t, s).size() <= 20, qPrintable(chart::TestoTacca(t, s)));
    }

    // Pairs of charts drawn one after the other in one window. Qt Charts lays
    // the value axis' ticks out as its range changes, so every state the
    // axis passes through must hold few ticks (a state with too many is
    // counted and mended on the spot, so that the test ends either way);
    // the picture then holds a bounded number of items.
    void coppieDiGrafici_data() {
        QTest::addColumn<QList<double>>("primo");
        QTest::addColumn<QList<double>>("secondo");
        QTest::addColumn<int>("tipo");
        const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
        // The lists are picked for the jumps between them: empty, tiny, huge, all negative, all
        // positive, and values that are not finite.
        const QList<double> vuoto, grande{3.6e8, 1e9, 2.5e8}, piccolo{0.004, 0.001},
            enorme{1e300, 2e299}, negativo{-1.45}, positivo{50, 1e9}, strani{nan, inf, -inf, 12};
        for (int tipo : {1, 3, 0, 14}) {
            // The type goes into the row name to keep the names apart: four types by five pairs
            // make 20 rows.
            const QByteArray t = " (tipo " + QByteArray::number(tipo) + ")";
            QTest::newRow("vuoto, poi grande" + t) << vuoto << grande << tipo;
            // If the range grew before the step, a step of 0.001 under a range of 1e300 would mean
            // some 1e303 ticks.
            QTest::newRow("piccolo, poi enorme" + t) << piccolo << enorme << tipo;
            // The opposite order of change matters here: the step must not shrink while the range
            // is still huge.
            QTest::newRow("enorme, poi piccolo" + t) << enorme << piccolo << tipo;
            QTest::newRow("negativo, poi positivo" + t) << negativo << positivo << tipo;
            QTest::newRow("NaN e infiniti, poi piccolo" + t) << strani << piccolo << tipo;
        }
    }
    void coppieDiGrafici() {
        QFETCH(QList<double>, primo);
        QFETCH(QList<double>, secondo);
        QFETCH(int, tipo);
        VtChart g;
        g.resize(640, 420);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.TipoGrafico(short(tipo));
        // Taken once and used for both lists, so the test relies on the chart keeping the same
        // axis object when its data change.
        QValueAxis* asse = asseValori(g);
        QVERIFY(asse);
        // Stays 0 as long as no state of the axis held more than 50 ticks.
        double peggiore = 0;
        const auto controlla = [&] {
            const double n = tacche(asse);
            // NaN fails this comparison and so goes on to be recorded.
            if (n <= 50) return;
            // std::max would keep the old value when given NaN, and the bad state would go
            // unnoticed; infinity makes it count.
            peggiore = std::isnan(n) ? INFINITY : std::max(peggiore, n);
            // Sets the step to a fifth of the range. This emits tickIntervalChanged and enters
            // controlla again, which finds 5 ticks and returns at once.
            asse->setTickInterval((asse->max() - asse->min()) / 5);
        };
        // The range and the step change in separate calls, each with its own signal, so the states
        // in between are checked as well as the last one.
        connect(asse, &QValueAxis::minChanged, this, controlla);
        connect(asse, &QValueAxis::maxChanged, this, controlla);
        connect(asse, &QValueAxis::tickIntervalChanged, this, controlla);
        for (const QList<double>& valori : {primo, secondo}) {
            riempi(g, valori);
            // Grabbing paints the chart now, so the layout is done before the axis is read.
            QVERIFY(!g.grab().isNull());
            QVERIFY2(peggiore == 0, qPrintable(QStringLiteral("%1 tacche").arg(peggiore)));
            // Starting from 0 means the axis must include 0 even when no value is near it: for 50
            // and 1e9 the minimum must still be 0 or less.
            double lo = 0, hi = 0;
            for (double v : valori)
                lo = std::min(lo, chart::Disegnabile(v)), hi = std::max(hi, chart::Disegnabile(v));
            QVERIFY(asse->min() <= lo && asse->max() >= hi);
            QVERIFY(tacche(asse) >= 1 && tacche(asse) <= 7);
            QVERIFY(g.findChild<QGraphicsView*>()->scene()->items().size() < 200);
        }
        // No column of the first list may be left behind when the second one is shorter.
        QCOMPARE(g.NumColonneGrafico(), qint32(secondo.size()));
    }

    void testiCompatti() {
        chart::TestiCompatti t;
        // Texts are numbered from 0 and start out empty, as the untouched text 2 shows below.
        t.Dimensiona(3);
        t.ImpostaTesto(0, "Casa 20/01/2006");
        t.ImpostaTesto(1, "è");
        t.ImpostaTesto(0, "Giroconto molto più lungo di prima");  // to the end of the buffer
        // Replacing a text with an empty one must not disturb its neighbours in the buffer.
        t.ImpostaTesto(1, "");
        QCOMPARE(t.Testo(0), QString("Giroconto molto più lungo di prima"));
        QCOMPARE(t.Testo(1), QString());
        QCOMPARE(t.Testo(2), QString());
        // Lengths run from 20 to 26 characters, so the text often has to grow, and 200 rounds
        // leave much space to reclaim.
        for (int i = 0; i < 200; ++i) t.ImpostaTesto(2, QString(20 + i % 7, QChar('x')));  // packs
        // Growing keeps the three texts and adds an empty fourth.
        t.Dimensiona(4);
        QCOMPARE(t.Testo(0), QString("Giroconto molto più lungo di prima"));
        // 199 % 7 is 3, so the last text written has 23 characters.
        QCOMPARE(t.Testo(2), QString(20 + 199 % 7, QChar('x')));
        QCOMPARE(t.Testo(3), QString());
    }

    void barreDaUnaBase() {
        Banco b({100, 300, -100});
        const QImage img = b.foto();
        // PosizionePunto takes the series, then the point. Each value is a series of its own here,
        // so the three bars differ in colour and can be found apart.
        const int x1 = int(b.g.PosizionePunto(1, 1).x()), x2 = int(b.g.PosizionePunto(2, 1).x()),
                  x3 = int(b.g.PosizionePunto(3, 1).x());
        const auto s1 = colonna(img, x1, colore(1)), s2 = colonna(img, x2, colore(2)),
                   s3 = colonna(img, x3, colore(3));
        // An absent colour gives -1, so this also proves that the three bars were drawn.
        QVERIFY(s1.first > 0 && s2.first > 0 && s3.first > 0);
        QVERIFY(std::abs(s1.second - s2.second) <= 1);  // one baseline
        const int h1 = s1.second - s1.first, h2 = s2.second - s2.first;
        // 300 is three times 100, so a bar of 60 pixels calls for one of 180; the 2 pixels allow
        // for rounding at the ends.
        QVERIFY2(std::abs(h2 - 3 * h1) <= 2, qPrintable(QString("%1 %2").arg(h1).arg(h2)));
        QVERIFY(std::abs(s3.first - s1.second) <= 2);  // -100 grows down from it
        QVERIFY(std::abs((s3.second - s3.first) - h1) <= 2);
    }

    void tortaTonda() {
        // Both values are negative, and the slices must still share the disc by size, 300 to 100.
        Banco b({-300, -100}, 14);
        const QImage img = b.foto();
        const Macchia a = macchia(img, colore(1)), c = macchia(img, colore(2));
        // Only the two slices together make the whole disc, whose box is then nearly square.
        const QRect tutto = a.box.united(c.box);
        QVERIFY(std::abs(tutto.width() - tutto.height()) <= 3);
        // The areas must stand as 300 / 100 = 3, within 5 percent.
        const double rapporto = double(a.pixel) / double(c.pixel);
        QVERIFY2(std::abs(rapporto - 3) <= 0.15, qPrintable(QString::number(rapporto)));
    }

    void torta3DInclinata() {
        Banco b({-300, -100}, 13);
        auto altoSuLargo = [&b] {
            const QImage img = b.foto();
            // The disc and its rim: every pixel of the slices' colours, tops and rims.
            QRect box;
            // A colour that does not show gives a null box, which leaves the union unchanged.
            for (qint32 s : {1, 2})
                for (const QColor& c : {colore(s), colore(s).darker(140)})
                    box |= macchia(img, c).box;
            return double(box.height()) / double(box.width());
        };
        // In the starting view the disc is seen at a slant, so it is clearly wider than high.
        QVERIFY(altoSuLargo() <= 0.7);
        // An elevation of 90 looks straight down on the disc, which makes it as high as wide.
        b.vista(90, 36);
        QVERIFY(std::abs(altoSuLargo() - 1) <= 0.03);
    }

    void stessaFotoDopoIlGiro() {
        Banco b({120, 80, 40});
        b.g.RidisegnoGrafico(false);
        b.g.NumRigheGrafico(4);
        // Twelve values, from 10 at row 1, column 1 to 120 at row 4, column 3.
        for (qint32 r = 1; r <= 4; ++r) {
            b.g.RigaGrafico(r);
            b.g.EtichettaRigaGrafico(QString("Mese %1").arg(r));
            for (qint32 c = 1; c <= 3; ++c) {
                b.g.ColonnaGrafico(c);
                b.g.DatoGrafico(r * 10.0 * c);
            }
        }
        b.g.TipoGrafico(3);
        b.g.RidisegnoGrafico(true);
        const QImage linee = b.foto();
        b.g.TipoGrafico(1);
        // Proves that the type changes the picture; otherwise the equality below would hold for a
        // chart that ignores it.
        QVERIFY(b.foto() != linee);
        b.g.TipoGrafico(3);
        QCOMPARE(b.foto(), linee);
    }

    void sfondo() {
        Banco b({100});
        // Two pixels in from the corner only the backdrop shows. paginaA4 looks for this same grey
        // on the printed page.
        QCOMPARE(b.foto().pixelColor(2, 2), QColor(240, 240, 240));
        chart::Sfondo s = b.g.SfondoGrafico();
        s.fill.color = chart::Rgb(255, 255, 255);
        b.g.SfondoGrafico(s);
        QCOMPARE(b.foto().pixelColor(2, 2), QColor(255, 255, 255));
    }

    void etichettaDelPunto() {
        Banco b({100, 300});
        const QColor giallo(250, 250, 200);
        const QPointF p = b.g.PosizionePunto(2, 1);
        // 121 by 401 pixels round the point, cut to the picture: the label may stand above, below
        // or beside the point but not far from it.
        const QRect intorno = QRect(p.toPoint(), QSize(1, 1)).adjusted(-60, -200, 60, 200) &
                              b.foto().rect();
        // The yellow must not occur beforehand, or the counts below would say nothing about the
        // label.
        QCOMPARE(macchia(b.foto(), giallo).pixel, 0);
        chart::EtichettaPunto e;
        e.Componenti = 5;
        e.FormatoValore = "#,##0.00";
        e.StileRiempimento = 1;
        e.ColoreRiempimento = chart::Rgb(250, 250, 200);
        e.StileCornice = 1;
        b.g.EtichettaDatoPunto(2, 1, e);
        const Macchia m = macchia(b.foto(), giallo);
        // Enough pixels for a filled label, and it ensures that the box tested next is not null.
        QVERIFY(m.pixel > 100);
        QVERIFY(intorno.contains(m.box));
        e.Componenti = 0;
        e.StileRiempimento = 0;
        e.StileCornice = 0;
        b.g.EtichettaDatoPunto(2, 1, e);
        QCOMPARE(macchia(b.foto(), giallo).pixel, 0);
    }

    void clic_data() {
        QTest::addColumn<short>("tipo");
        QTest::newRow("barre") << short(1);
        QTest::newRow("linee") << short(3);
        QTest::newRow("torta") << short(14);
        QTest::newRow("barre 3D") << short(0);
        QTest::newRow("torta 3D") << short(13);
    }
    void clic() {
        QFETCH(short, tipo);
        Banco b({100, 300, 200}, tipo);
        b.g.LegendaGrafico(true);
        b.g.TitoloGrafico("Titolo");
        QList<QPair<int, int>> punti;
        QList<int> serie;
        QStringList scelte;
        // While true, the handlers cancel the title and plot selections through the reference they
        // are given.
        bool annulla = true;
        connect(&b.g, &VtChart::PointSelected, [&](int s, int p) { punti << qMakePair(s, p); });
        connect(&b.g, &VtChart::SeriesSelected, [&](int s) { serie << s; });
        connect(&b.g, &VtChart::TitleSelected, [&](bool& c) {
            scelte << "titolo";
            c = annulla;
        });
        connect(&b.g, &VtChart::PlotSelected, [&](bool& c) {
            scelte << "tracciato";
            c = annulla;
        });
        QTest::mouseClick(superficie(b.g), Qt::LeftButton, {},
                          b.g.PosizionePunto(2, 1).toPoint());
        // The click must give one event, with the series first and the point second.
        QCOMPARE(punti, (QList<QPair<int, int>>{{2, 1}}));
        // The first legend entry: its swatch, the rightmost pixels of the colour.
        const QImage img = b.foto();
        // Walks in from the right edge to the first column holding the colour, which works because
        // the legend stands to the right of the plot.
        int x = img.width() - 1;
        while (x > 0 && colonna(img, x, colore(1)).first < 0) --x;
        // Three pixels further left is inside the swatch and off its edge.
        const auto run = colonna(img, x - 3, colore(1));
        const QPoint voce(x - 3, (run.first + run.second) / 2);
        QTest::mouseClick(superficie(b.g), Qt::LeftButton, {}, voce);
        QCOMPARE(serie, QList<int>{1});
        QTest::mouseClick(superficie(b.g), Qt::LeftButton, {},
                          QPoint(img.width() / 2, 10));
        // The title only: the same click must not count for the plot behind it.
        QCOMPARE(scelte, QStringList{"titolo"});
        // Not cancelled, the title is marked: black dashes round it.
        const QImage prima = b.foto();
        annulla = false;
        QTest::mouseClick(superficie(b.g), Qt::LeftButton, {},
                          QPoint(img.width() / 2, 10));
        QVERIFY(b.foto() != prima);
        // The clicks on the legend and the title must not have reported a point.
        QCOMPARE(punti.size(), 1);
    }

    void ridisegnoUnaVolta() {
        VtChart g;
        g.resize(500, 300);
        // Draws made so far are taken off, so only those of the batch count.
        const int prima = g.NumeroDisegni();
        g.RidisegnoGrafico(false);
        g.NumRigheGrafico(12);
        g.NumColonneGrafico(4);
        for (qint32 r = 1; r <= 12; ++r)
            for (qint32 c = 1; c <= 4; ++c) {
                g.RigaGrafico(r);
                g.ColonnaGrafico(c);
                g.DatoGrafico(r * c);
            }
        // 48 cells and two new sizes, and not one draw while redrawing is off.
        QCOMPARE(g.NumeroDisegni(), prima);
        g.RidisegnoGrafico(true);
        QCOMPARE(g.NumeroDisegni(), prima + 1);
    }

    // More rows than the plot is wide: one bar per pixel column, points still found.
    void moltiPunti() {
        VtChart g;
        g.resize(500, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.RidisegnoGrafico(false);
        g.NumColonneGrafico(1);
        g.ColonnaGrafico(1);
        // Rows are added one at a time, so each growth must keep the values already written.
        for (qint32 r = 1; r <= 20000; ++r) {
            g.NumRigheGrafico(r);
            g.RigaGrafico(r);
            g.DatoGrafico(r <= 10000 ? 100 : 300);
        }
        g.RidisegnoGrafico(true);
        const QImage img = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Points well inside each half, away from the step between 100 and 300.
        const QPointF a = g.PosizionePunto(1, 5000), b = g.PosizionePunto(1, 15000);
        const auto sa = colonna(img, int(a.x()), colore(1)), sb = colonna(img, int(b.x()), colore(1));
        QVERIFY(std::abs(sa.second - sb.second) <= 1);
        // 300 against 100 again, so the second bar is three times as high.
        QVERIFY(std::abs((sb.second - sb.first) - 3 * (sa.second - sa.first)) <= 3);
        int punto = 0;
        connect(&g, &VtChart::PointSelected, [&](int, int p) { punto = p; });
        QTest::mouseClick(superficie(g), Qt::LeftButton, {},
                          b.toPoint());
        // 20000 / 400 is 50: on a plot some 400 pixels wide one pixel column stands for 50 rows,
        // so a click cannot be more exact.
        QVERIFY(std::abs(punto - 15000) <= 20000 / 400);
    }

    // The chart's texts follow the desktop's font as the rest of the window
    // does: at 14 points its value labels grow from theirs at 9 as the font
    // does, and stay so once a page laid out for the paper was drawn.
    void testiColCarattereDelDesktop() {
        Banco b({100, 300});
        QFont f = b.g.font();
        const auto punti = [&](int n) {
            f.setPointSize(n);
            b.g.setFont(f);
            // Lets the pending events of the font change run before the label size is read.
            QCoreApplication::processEvents();
            return double(asseValori(b.g)->labelsFont().pixelSize());
        };
        const double nove = punti(9);
        const double quattordici = punti(14);
        f.setPointSize(9);
        // Takes the sizes the system really gives for 14 and 9 points. With 14 / 9 = 1.56, labels
        // of 12 pixels should grow to about 19.
        const double scala = QFontInfo(b.g.font()).pointSizeF() / QFontInfo(f).pointSizeF();
        QVERIFY2(std::abs(quattordici - nove * scala) <= 1,
                 qPrintable(QString("%1 da %2").arg(quattordici).arg(nove)));
        chart::InfoStampa info = b.g.InfoStampaGrafico();
        // Laying out for the paper may set other text sizes for the page, and these must not stay
        // on the screen chart.
        info.layoutForPrinter = true;
        b.g.InfoStampaGrafico(info);
        QImage a4(840, 1188, QImage::Format_RGB32);
        {
            QPainter p(&a4);
            b.g.DisegnaPagina(p, a4.size(), 4);
        }
        QCOMPARE(double(asseValori(b.g)->labelsFont().pixelSize()), quattordici);
    }

    // On A4 with 1,5 cm margins the chart (its backdrop) fills the width
    // within them, centred both ways.
    void paginaA4_data() {
        QTest::addColumn<bool>("perStampante");
        QTest::newRow("disposto per la carta") << true;
        QTest::newRow("scalato dallo schermo") << false;
    }
    void paginaA4() {
        QFETCH(bool, perStampante);
        Banco b({100, 300});
        chart::InfoStampa info = b.g.InfoStampaGrafico();
        info.layoutForPrinter = perStampante;
        info.leftMargin = info.rightMargin = info.topMargin = info.bottomMargin = 1.5;
        b.g.InfoStampaGrafico(info);
        const double pxmm = 4;
        QImage a4(int(210 * pxmm), int(297 * pxmm), QImage::Format_RGB32);
        a4.fill(Qt::white);
        {
            // The painter lives in its own block so that it has finished before the image is read.
            QPainter p(&a4);
            b.g.DisegnaPagina(p, a4.size(), pxmm);
        }
        // The page is white and the backdrop grey, so the box of this grey is the chart's outline
        // on the paper.
        const QRect r = macchia(a4, QColor(240, 240, 240)).box;
        // right() is the last pixel inside the box. At 4 pixels per millimetre the page is 840
        // wide, so a box from 60 to 779 leaves 15 mm on both sides.
        const double sinistra = r.left() / pxmm, destra = (a4.width() - 1 - r.right()) / pxmm;
        const double sopra = r.top() / pxmm, sotto = (a4.height() - 1 - r.bottom()) / pxmm;
        QVERIFY(sinistra >= 14.9 && destra >= 14.9 && sopra >= 14.9 && sotto >= 14.9);
        QVERIFY(std::abs(sinistra - destra) <= 1 && std::abs(sopra - sotto) <= 1);
        QVERIFY(sinistra <= 15.5);  // as large as fits
        // Printing must not resize the widget on screen.
        QCOMPARE(b.g.size(), QSize(640, 420));
    }
};

ZOQ_TEST(tst_VtChart)
#include "tst_VtChart.moc"
