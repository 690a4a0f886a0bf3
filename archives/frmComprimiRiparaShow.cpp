/*
 * Shows how far a repair and compaction has got: the first Avanza call brings the window up, later
 * ones move the bar, and the destructor hides it.
 */
#include "archives/frmComprimiRiparaShow.h"

#include <QApplication>
#include <QProgressBar>
#include <algorithm>

#include "startup/PosizioneForm.h"

namespace {

constexpr int kPassi = 1000;      // steps of the bar
constexpr qint64 kPausaMs = 40;   // the window is painted at most this often

}  // namespace

frmComprimiRiparaShow::frmComprimiRiparaShow(QWidget* parent)
    : FinestraAvanzamento(QStringLiteral("frmComprimiRiparaShow"),
                          QStringLiteral("Riparazione e compressione dell'archivio in corso..."),
                          parent) {
    Progress->setRange(0, kPassi);
    Progress->setValue(0);
}

frmComprimiRiparaShow::~frmComprimiRiparaShow() {
    inCorso_ = false;
    hide();
}

void frmComprimiRiparaShow::Avanza(double fatto) {
    // Truncated to thousandths of the work: 0.4567 gives 456; shares outside 0 to 1 are clamped.
    const int valore = int(std::clamp(fatto, 0.0, 1.0) * kPassi);
    if (!isVisible()) {
        inCorso_ = true;
        setWindowModality(Qt::ApplicationModal);
        Progress->setValue(valore);
        MostraDipinta();
        dipinta_.start();
        return;
    }
    // The bar never goes back, and takes its value even when the repaint below is skipped.
    if (valore > Progress->value()) Progress->setValue(valore);
    if (dipinta_.elapsed() < kPausaMs) return;
    QCoreApplication::processEvents();
    dipinta_.restart();
}
