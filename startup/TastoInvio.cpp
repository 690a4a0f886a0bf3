#include "startup/TastoInvio.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

bool invio(const QKeyEvent* k) {
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
    return (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool usabile(const QWidget* w, const QWidget* finestra) {
    return w && w->window() == finestra && w->isVisible() && w->isEnabled();
}

QPushButton* predefinito(QWidget* finestra) {
    for (QPushButton* p : finestra->findChildren<QPushButton*>())
        if (p->isDefault() && usabile(p, finestra)) return p;
    return nullptr;
}

class TastoInvio : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Polish) {
            if (auto* p = qobject_cast<QPushButton*>(o)) p->setAutoDefault(false);
            return false;
        }
        if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
        auto* finestra = static_cast<QWidget*>(o);
        // Seen at the window: the control with the focus and those around
        // it had no use for the key.
        if (!finestra->isWindow() || !invio(static_cast<QKeyEvent*>(e))) return false;
        // A button that stays down (an option, a switch) is chosen with Space.
        // A button that takes no focus of the user's (a focus holder that
        // only code puts the focus on) has nothing to press: Enter goes on
        // to the default button.
        QWidget* fuoco = finestra->focusWidget();
        auto* pulsante = qobject_cast<QAbstractButton*>(fuoco);
        if ((qobject_cast<QPushButton*>(fuoco) || qobject_cast<QToolButton*>(fuoco)) &&
            !pulsante->isCheckable() && fuoco->focusPolicy() != Qt::NoFocus &&
            usabile(fuoco, finestra)) {
            pulsante->click();
            return true;
        }
        if (qobject_cast<QDialog*>(finestra)) return false;
        if (QPushButton* p = predefinito(finestra)) {
            p->click();
            return true;
        }
        return false;
    }
};

}  // namespace

void AttivaTastoInvio() {
    static QPointer<TastoInvio> filtro;
    if (filtro || !qApp) return;
    filtro = new TastoInvio(qApp);
    qApp->installEventFilter(filtro);
}
