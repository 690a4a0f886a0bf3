#include "tests/support/comparse.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace zoqtest {

Comparse::Comparse() : osservate_{"frmLST", "frmCalc", "frmCalendario"} {
    qApp->installEventFilter(this);
}

Comparse::~Comparse() {
    qApp->removeEventFilter(this);
    if (!Inattese.isEmpty())
        QTest::qFail(("Finestre inattese: " + Inattese.join(", ")).toUtf8().constData(), __FILE__,
                     __LINE__);
}

void Comparse::Quando(const QString& nome, Azione azione) {
    if (!osservate_.contains(nome)) osservate_ << nome;
    coda_.emplace_back(nome, std::move(azione));
}

// Each showing of a watched window, even one hidden and shown again, is seen
// here once; the action runs from the event loop the window's showing enters.
bool Comparse::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Show && o->isWidgetType()) {
        auto* w = static_cast<QWidget*>(o);
        if (w->isWindow() && osservate_.contains(w->objectName()))
            QTimer::singleShot(0, this, [this, p = QPointer<QWidget>(w)] { agisci(p); });
    }
    return false;
}

void Comparse::agisci(QPointer<QWidget> w) {
    if (!w || !w->isVisible()) return;
    Viste << w->objectName();
    if (coda_.empty() || coda_.front().first != w->objectName()) {
        Inattese << w->objectName();
        QWidget* fuoco = w->focusWidget() ? w->focusWidget() : w.data();
        QTest::keyClick(fuoco, Qt::Key_Escape);
        return;
    }
    Azione a = std::move(coda_.front().second);
    coda_.pop_front();
    a(w);
}

}  // namespace zoqtest
