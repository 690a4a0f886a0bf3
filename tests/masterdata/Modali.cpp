/*
 * Drives modal windows from a 5 ms timer, which still fires inside a modal event loop. A new
 * window either matches the front of the queue and gets its action, or is recorded as unexpected
 * and closed; the destructor fails the test for those.
 */
#include "tests/masterdata/Modali.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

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
    // Forgetting hidden or destroyed windows lets the same one be handled again when it reopens.
    gestite_.removeIf([](const QPointer<QWidget>& g) { return !g || !g->isVisible(); });
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || gestite_.contains(w)) return;
    gestite_ << w;
    if (coda_.empty() || coda_.front().first != w->objectName()) {
        Inattese << w->objectName();
        w->close();
        return;
    }
    // Moved out first, because pop_front destroys the entry.
    Azione a = std::move(coda_.front().second);
    coda_.pop_front();
    a(w);
}

}  // namespace zoqtest
