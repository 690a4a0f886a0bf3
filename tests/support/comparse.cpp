#include "tests/support/comparse.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace zoqtest {

Comparse::Comparse() : osservate_{"frmLST", "frmCalc", "frmCalendario"} {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { controlla(); });
    timer_.start();
}

Comparse::~Comparse() {
    timer_.stop();
    if (!Inattese.isEmpty())
        QTest::qFail(("Finestre inattese: " + Inattese.join(", ")).toUtf8().constData(), __FILE__,
                     __LINE__);
}

void Comparse::Quando(const QString& nome, Azione azione) {
    if (!osservate_.contains(nome)) osservate_ << nome;
    coda_.emplace_back(nome, std::move(azione));
}

void Comparse::controlla() {
    if (corrente_ && corrente_->isVisible()) return;
    corrente_ = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !osservate_.contains(w->objectName())) continue;
        corrente_ = w;
        Viste << w->objectName();
        if (coda_.empty() || coda_.front().first != w->objectName()) {
            Inattese << w->objectName();
            QWidget* fuoco = w->focusWidget() ? w->focusWidget() : w;
            QTest::keyClick(fuoco, Qt::Key_Escape);
            return;
        }
        Azione a = std::move(coda_.front().second);
        coda_.pop_front();
        a(w);
        return;
    }
}

}  // namespace zoqtest
