/*
 * An event filter on the application sees the wizard's Show event and defers the answer to a later
 * turn of the event loop, when the window is up. The answer comes from the registered
 * GuidaImpostazioni or, with none, is a counted close.
 */
#include "tests/support/impostazioni.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace zoqtest {

namespace {

GuidaImpostazioni* guida = nullptr;
int chiuse = 0;

class Osservatore : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && w->objectName() == QLatin1String("frmZumboImpostazioni"))
                QTimer::singleShot(0, this, [p = QPointer<QWidget>(w)] {
                    // Between the event and this call the window may have been destroyed or
                    // hidden; then the showing takes no action and is not counted.
                    if (!p || !p->isVisible()) return;
                    if (guida) {
                        guida->Agisci(p);
                    } else {
                        ++chiuse;
                        p->close();
                    }
                });
        }
        return false;
    }
};

}  // namespace

// Needs the QApplication to exist. Later calls do nothing, so one showing is never handled twice.
void OsservaImpostazioni() {
    static Osservatore* osservatore = nullptr;
    if (osservatore) return;
    osservatore = new Osservatore;
    osservatore->setParent(qApp);
    qApp->installEventFilter(osservatore);
}

int ImpostazioniChiuse() { return chiuse; }

GuidaImpostazioni::GuidaImpostazioni() { guida = this; }

GuidaImpostazioni::~GuidaImpostazioni() {
    // Destroying an older guide leaves a newer one in charge, but destroying the newer does not
    // bring the older back.
    if (guida == this) guida = nullptr;
}

void GuidaImpostazioni::Quando(Azione azione) { coda_.push_back(std::move(azione)); }

void GuidaImpostazioni::Agisci(QWidget* finestra) {
    ++Viste;
    if (coda_.empty()) {
        finestra->close();
        QTest::qFail("frmZumboImpostazioni senza azione", __FILE__, __LINE__);
        return;
    }
    // Removed before it runs: if the action lets another wizard open inside it, that showing takes
    // the next one.
    Azione a = std::move(coda_.front());
    coda_.pop_front();
    a(finestra);
}

}  // namespace zoqtest
