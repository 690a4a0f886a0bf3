/*
 * Opens the help topic of a window, on request or on F1. Each window served owns one filter, which
 * listens to the whole application because key events go to the focused control rather than to its
 * window.
 */
#include "startup/Guida.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/help/cHtmlHelp.h"

namespace {

// Sees the window's key releases before its controls do.
class FiltroF1 : public QObject {
public:
    explicit FiltroF1(QWidget* finestra) : QObject(finestra), finestra_(finestra) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyRelease) return false;
        auto* w = qobject_cast<QWidget*>(o);
        // Events of every window pass here; only those of widgets whose top-level window is this
        // one are handled.
        if (!w || w->window() != finestra_) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // A key held down also sends auto-repeat releases, which would open the page again and
        // again.
        if (k->key() != Qt::Key_F1 || k->isAutoRepeat()) return false;
        AiutoContestuale(finestra_);
        return true;
    }

private:
    QWidget* finestra_;
};

}  // namespace

void AiutoContestuale(QWidget* finestra) {
    QWidget* attiva = finestra ? finestra : QApplication::activeWindow();
    GuidaHtml().OwnerHwnd = attiva;
    const qint32 argomento = attiva ? attiva->property("HelpContextID").toInt() : 0;
    GuidaHtml().DisplayContext(argomento);
}

void AttivaAiutoF1(QWidget* finestra) {
    if (!finestra || finestra->property("AiutoF1").toBool()) return;
    finestra->setProperty("AiutoF1", true);
    // The window owns the filter, which is destroyed with it, so finestra_ needs no check of its
    // own.
    new FiltroF1(finestra);
}
