#include "tests/support/modali.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWidget>
#include <memory>

#include "archives/FinestraAvanzamento.h"

namespace zoqtest {

Modali::Modali() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { controlla(); });
    timer_.start();
}

Modali::~Modali() {
    timer_.stop();
    if (!Inattese.isEmpty())
        QTest::qFail(("Finestre inattese: " + Inattese.join(", ")).toUtf8().constData(), __FILE__,
                     __LINE__);
}

void Modali::Quando(const QString& nome, Azione azione) {
    coda_.emplace_back(nome, std::move(azione));
}

void Modali::controlla() {
    gestite_.removeIf([](const QPointer<QWidget>& g) { return !g || !g->isVisible(); });
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || gestite_.contains(w)) return;
    // The progress windows of the upkeep run and close by themselves.
    if (dynamic_cast<FinestraAvanzamento*>(w)) return;
    gestite_ << w;
    w->installEventFilter(this);
    if (coda_.empty() || coda_.front().first != w->objectName()) {
        Inattese << w->objectName();
        w->close();
        return;
    }
    // Run apart from this timer's own call: a timer is not fired again while
    // its call runs, and the action may open a nested modal window.
    auto a = std::make_shared<Azione>(std::move(coda_.front().second));
    coda_.pop_front();
    QPointer<QWidget> finestra(w);
    QTimer::singleShot(0, this, [a, finestra] {
        if (!finestra) return;
        // The keys go where a user's would: a window manager gives the new
        // window the keyboard only once it has put it on the screen.
        QTest::qWaitForWindowActive(finestra);
        if (!finestra) return;
        (*a)(finestra);
        // A failed check returns from the action early, leaving its window up.
        if (finestra && finestra->isVisible() && QTest::currentTestFailed()) finestra->close();
    });
}

bool Modali::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Hide)
        gestite_.removeIf([o](const QPointer<QWidget>& g) { return !g || g == o; });
    return false;
}

bool ChiudiDallUtente(QWidget* finestra) {
    QCloseEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(finestra, &e);  // sendEvent would clear the mark
    if (e.isAccepted()) finestra->hide();
    return e.isAccepted();
}

}  // namespace zoqtest
