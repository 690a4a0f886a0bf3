/*
 * Turns wheel events into moves of the active row through an application-wide event filter, which
 * lives from AgganciaRotella to SganciaRotella and leaves the decision on each event to
 * ProcRotella.
 */
#include "register/modWheelMouse.h"

#include <QApplication>
#include <QPointer>
#include <QWheelEvent>
#include <algorithm>

#include "platform/grid/F1Book.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"

namespace {

class Rotella : public QObject {
public:
    explicit Rotella(frmMain* f) : f_(f) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Wheel || !f_) return false;
        auto* w = qobject_cast<QWidget*>(o);
        // The filter sees the events of the whole application, so those of dialogs and other
        // top-level windows are let through here.
        if (!w || w->window() != f_) return false;
        auto* r = static_cast<QWheelEvent*>(e);
        if (!ProcRotella(f_, r->angleDelta().y())) return false;
        if (w == f_) return false;  // the window's own handling follows
        e->accept();
        return true;
    }

private:
    QPointer<frmMain> f_;
};

QPointer<Rotella>& gancio() {
    static QPointer<Rotella> r;
    return r;
}

int Segno(int n) { return (n > 0) - (n < 0); }

}  // namespace

void AgganciaRotella(frmMain* finestra) {
    // Removing an earlier hook first keeps a single filter; with two, one notch could be handled
    // twice.
    SganciaRotella();
    gancio() = new Rotella(finestra);
}

void SganciaRotella() { delete gancio().data(); }

bool ProcRotella(frmMain* finestra, int delta) {
    switch (DatiArchivio().ModoMain) {
        case ModoPrincipale::Registro: {
            F1Book* g = finestra->grd;
            // A delta of 120 on row 5 gives row 4. On row 1 it stays 1, and the outer max also
            // yields 1 when the sheet has no rows.
            const int riga = std::max(1, std::min(g->RigaAttiva() - Segno(delta), g->UltimaRiga()));
            g->RigaAttiva(riga);
            g->MostraCellaAttiva();
            return true;
        }
        default:
            // The home page scrolls on its own; while an archive opens
            // nothing moves.
            return false;
    }
}
