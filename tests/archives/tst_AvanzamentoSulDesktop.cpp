// The progress windows of the archive's upkeep on a real desktop: at the
// first share of work told the window is already on the X server with its
// text and bar painted, before the event loop runs again.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTest>

#include "archives/frmComprimiRiparaShow.h"
#include "tests/support/registro.h"

namespace {

// What the server holds of the window's label: its text's dark pixels on
// the window's light background (an unpainted frame is one colour).
bool EtichettaDipinta(QWidget* finestra, QLabel* etichetta) {
    const QImage img = finestra->screen()
                           ->grabWindow(finestra->winId())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
    const QRect r(etichetta->mapTo(finestra, QPoint(0, 0)), etichetta->size());
    int scuri = 0, chiari = 0;
    for (int y = r.top(); y <= r.bottom() && y < img.height(); ++y)
        for (int x = r.left(); x <= r.right() && x < img.width(); ++x) {
            const int l = qGray(img.pixel(x, y));
            if (l < 100) ++scuri;
            if (l > 180) ++chiari;
        }
    return scuri > 30 && chiari > r.width() * r.height() / 2;
}

}  // namespace

class tst_AvanzamentoSulDesktop : public QObject {
    Q_OBJECT
private slots:
    void dipintaPrimaDelLavoro() {
        frmComprimiRiparaShow f;
        f.Avanza(0.0);
        // The work goes on from here without the event loop.
        QVERIFY(f.isVisible());
        QVERIFY(EtichettaDipinta(&f, f.Label1));
    }
};

ZOQ_TEST(tst_AvanzamentoSulDesktop)
#include "tst_AvanzamentoSulDesktop.moc"
