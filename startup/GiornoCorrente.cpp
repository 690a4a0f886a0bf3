#include "startup/GiornoCorrente.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <algorithm>

#include "platform/jet/jet.h"
#include "platform/win/Interfaccia.h"

namespace {

// The longest wait between two readings of the clock.
constexpr qint64 kAttesaMassimaMs = 60 * 1000;

}  // namespace

GiornoCorrente& GiornoCorrente::Istanza() {
    static QPointer<GiornoCorrente> unico;
    if (!unico) unico = new GiornoCorrente;
    return *unico;
}

GiornoCorrente::GiornoCorrente() : QObject(QCoreApplication::instance()) {
    timer_.setSingleShot(true);
    // A coarse timer may come minutes early over hours; midnight is kept to
    // the second.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { Controlla(); });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::focusWindowChanged, this, [this] { ControllaPoi(); });
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState stato) {
                    if (stato == Qt::ApplicationActive) ControllaPoi();
                });
    }
    const QDateTime adesso = win::Interfaccia::Corrente().Adesso();
    giorno_ = adesso.date();
    Arma(adesso);
}

QDate GiornoCorrente::Controlla() {
    const QDateTime adesso = win::Interfaccia::Corrente().Adesso();
    Arma(adesso);
    const QDate oggi = adesso.date();
    if (oggi == giorno_) return oggi;
    const QDate prima = giorno_;
    giorno_ = oggi;
    QPointer<GiornoCorrente> questo(this);
    jet::DopoLeScritture([questo, prima, oggi] {
        if (questo) emit questo->Cambiato(prima, oggi);
    });
    return oggi;
}

void GiornoCorrente::Arma(const QDateTime& adesso) {
    // The first moment of the next day, which is not midnight where the
    // clocks go forward at midnight.
    const qint64 attesa = adesso.msecsTo(adesso.date().addDays(1).startOfDay());
    timer_.start(int(std::clamp<qint64>(attesa, 1, kAttesaMassimaMs)));
}

// A window that took the focus is being shown or handled: the reading waits
// for the event loop, so that no window changes under the one in hand.
void GiornoCorrente::ControllaPoi() {
    if (inCoda_) return;
    inCoda_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            inCoda_ = false;
            Controlla();
        },
        Qt::QueuedConnection);
}
