/*
 * Sets a proxy style and an application-wide event filter. The style adds a focus frame once a
 * tool button has been drawn; the filter catches focus arriving by Tab or Backtab and hands it to
 * the checked button of the same group. One call puts both in place and does nothing while there
 * is no application object.
 */
#include "startup/FuocoVisibile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionFocusRect>
#include <QToolButton>

namespace {

class Stile : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override {
        QProxyStyle::drawComplexControl(cc, opt, p, w);
        if (cc != CC_ToolButton || !(opt->state & State_HasFocus)) return;
        QStyleOptionFocusRect f;
        f.QStyleOption::operator=(*opt);
        f.rect = opt->rect.adjusted(1, 1, -1, -1);
        drawPrimitive(PE_FrameFocusRect, &f, p, w);
    }
};

// The option chosen in the group of b, when another.
QAbstractButton* sceltaDelGruppo(QAbstractButton* b) {
    if (!b->isCheckable() || b->isChecked()) return nullptr;
    QList<QAbstractButton*> gruppo;
    if (b->group()) {
        if (!b->group()->exclusive()) return nullptr;
        gruppo = b->group()->buttons();
    } else if (b->autoExclusive() && b->parentWidget()) {
        // Without a QButtonGroup, auto-exclusive buttons exclude each other among the children of
        // one parent, so only direct children outside a group count.
        for (QAbstractButton* a :
             b->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (a->autoExclusive() && !a->group()) gruppo << a;
    }
    for (QAbstractButton* a : gruppo)
        if (a != b && a->isChecked() && a->isEnabled() && a->isVisible()) return a;
    return nullptr;
}

class Gruppi : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::FocusIn) return false;
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::TabFocusReason && r != Qt::BacktabFocusReason) return false;
        auto* b = qobject_cast<QAbstractButton*>(o);
        QAbstractButton* scelta = b ? sceltaDelGruppo(b) : nullptr;
        if (!scelta) return false;
        // This raises a second FocusIn with the same reason, but its target is checked, so
        // sceltaDelGruppo returns nullptr and the filter does not loop.
        scelta->setFocus(r);
        return true;
    }
};

}  // namespace

void AttivaFuocoVisibile() {
    // The filter is a child of the application, so this pointer turns null with it and a later
    // application object can be served again.
    static QPointer<Gruppi> filtro;
    if (filtro || !qApp) return;
    QApplication::setStyle(new Stile);
    filtro = new Gruppi(qApp);
    qApp->installEventFilter(filtro);
}
