// The stop bubble over the register's active cell.
#include <QLabel>
#include <QTimer>
#include <cmath>

#include "platform/grid/F1Book.h"
#include "register/frmMain.h"
#include "startup/TotaliCorrenti.h"

// Showing places the bubble and sets Tempo to 3 seconds; hiding sets it back to 60. Both restart
// the count from zero. Any exception is swallowed, so a failure here never reaches the caller.
void MostraStop(bool mostra, const QString& testo) {
    try {
        frmMain& f = frmMain::Istanza();
        if (mostra) {
            F1Book* g = f.grd;
            const int r = g->RigaAttiva(), c = g->ColonnaAttiva();
            long x = 0, y = 0, larghezza = 0, altezza = 0;
            bool visibile = false;
            g->RettangoloSchermo(c - 1, r - 1, c, r, x, y, larghezza, altezza, visibile);
            // The cell's corner goes from twips to the grid's pixels, then to the window's
            // coordinates, in which picStop is moved.
            const QPoint angolo = g->mapTo(&f, QPoint(g->PixelDaTwips(x), g->PixelDaTwips(y)));
            f.picStop->move(angolo);
            f.lblStop->setText(testo);
            // After setText, so that the bubble takes the size of the new text.
            f.picStop->adjustSize();
            f.picStop->raise();
            f.picStop->show();
            f.Tempo->stop();
            f.Tempo->setInterval(3000);
            f.Tempo->start();
        } else {
            if (!f.picStop->isHidden()) f.picStop->hide();
            f.Tempo->stop();
            f.Tempo->setInterval(60000);
            f.Tempo->start();
        }
    } catch (...) {
    }
}
