#pragma once
// A window that holds the keyboard until it is answered is never under a
// window that stays on top. A message box, a question, a prompt, a file
// dialog and every other window shown modal stay on top of all windows
// while they are up: a window of another program that stays on top (the
// calculator, by default, over the program; the program's own over the
// calculator) cannot cover them, and no Enter answers a box nobody sees.
//
// The window manager is asked for it as the desktop standard says
// (_NET_WM_STATE_ABOVE) once the window is mapped: it keeps such windows
// above the others, the newest above the older. A window opened over one of
// them (the help asked from a box) is asked the same, so it comes in front
// of the window it was asked from. The state goes when the window is
// hidden, so a window shown again without modality is as its own code made
// it. The toolkit's own flag is not touched: changing it on a window that
// exists makes the toolkit replace the window with a new one at its next
// showing, under another id. Only on an X server; elsewhere nothing
// happens. Header only: zoqcalc has the same.

#include <xcb/xcb.h>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>

namespace win {

namespace dettaglio {

class ModaliInPrimoPiano : public QObject {
public:
    using QObject::QObject;

    // The window manager's request on the toolkit's own connection: it
    // follows the map request the toolkit has sent, so the window manager
    // already manages the window when it reads it.
    static void SopraTutte(QWidget* w) {
        auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        const xcb_screen_t* schermo =
            c ? xcb_setup_roots_iterator(xcb_get_setup(c)).data : nullptr;
        if (!schermo || !w->windowHandle()) return;
        xcb_client_message_event_t m;
        std::memset(&m, 0, sizeof m);
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = xcb_window_t(w->windowHandle()->winId());
        // The program has one connection: the names are asked for once.
        static const xcb_atom_t stato = Atomo(c, "_NET_WM_STATE");
        static const xcb_atom_t sopra = Atomo(c, "_NET_WM_STATE_ABOVE");
        m.type = stato;
        m.data.data32[0] = 1;  // add
        m.data.data32[1] = sopra;
        m.data.data32[3] = 1;  // asked by an application
        xcb_send_event(c, 0, schermo->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
        xcb_flush(c);
    }

protected:
    // After the show event the toolkit maps the window: the request goes
    // once that is done.
    bool eventFilter(QObject* o, QEvent* e) override {
        if ((e->type() != QEvent::Show && e->type() != QEvent::Hide) || e->spontaneous() ||
            !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        // Menus, lists and tips lie above everything without the window
        // manager.
        if (!w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            return false;
        if (e->type() == QEvent::Hide) {
            w->setProperty(kSopra, QVariant());
            return false;
        }
        const QWidget* sotto = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        const bool sopraUnaModale = sotto && sotto->property(kSopra).toBool();
        if ((w->windowModality() == Qt::NonModal && !sopraUnaModale) ||
            w->testAttribute(Qt::WA_DontShowOnScreen))
            return false;
        w->setProperty(kSopra, true);
        QMetaObject::invokeMethod(
            this,
            [finestra = QPointer<QWidget>(w)] {
                if (finestra && finestra->isVisible() && finestra->property(kSopra).toBool())
                    SopraTutte(finestra);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    // On a window asked above all the others while it is shown.
    static constexpr char kSopra[] = "zoq_SopraTutte";

    static xcb_atom_t Atomo(xcb_connection_t* c, const char* nome) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, uint16_t(std::strlen(nome)), nome), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
        std::free(r);
        return a;
    }
};

}  // namespace dettaglio

// Once, after the application object exists.
inline void AttivaModaliInPrimoPiano() {
    static QPointer<dettaglio::ModaliInPrimoPiano> filtro;
    if (filtro || !qApp) return;
    filtro = new dettaglio::ModaliInPrimoPiano(qApp);
    qApp->installEventFilter(filtro);
}

}  // namespace win
