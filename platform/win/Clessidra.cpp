#include "platform/win/Clessidra.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QInputEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// The X server's clock, read on a connection of our own: a property changed
// on a window of ours comes back with the server's time. Qt's connection
// stays untouched (its events are its own).
class OrologioX {
public:
    ~OrologioX() {
        if (c_) xcb_disconnect(c_);
    }

    std::optional<quint32> Ora() {
        if (!Apri()) return std::nullopt;
        xcb_change_property(c_, XCB_PROP_MODE_APPEND, finestra_, atomo_, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(c_);
        while (xcb_generic_event_t* e = xcb_wait_for_event(c_)) {
            const bool ora = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
            const quint32 t = ora ? reinterpret_cast<xcb_property_notify_event_t*>(e)->time : 0;
            std::free(e);
            if (ora) return t;
        }
        guasto_ = true;  // the connection broke
        return std::nullopt;
    }

    xcb_atom_t Atomo(const char* nome) {
        if (!Apri()) return XCB_ATOM_NONE;
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(nome)), nome), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
        std::free(r);
        return a;
    }

private:
    bool Apri() {
        if (c_ || guasto_) return c_ && !guasto_ && !xcb_connection_has_error(c_);
        int schermo = 0;
        c_ = xcb_connect(nullptr, &schermo);
        if (xcb_connection_has_error(c_)) {
            guasto_ = true;
            return false;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < schermo && it.rem; ++i) xcb_screen_next(&it);
        if (!it.rem) {
            guasto_ = true;
            return false;
        }
        finestra_ = xcb_generate_id(c_);
        const uint32_t eventi = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, finestra_, it.data->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &eventi);
        static const char nome[] = "_ZOQ5_ORA";
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, sizeof nome - 1, nome), nullptr);
        atomo_ = r ? r->atom : XCB_ATOM_NONE;
        std::free(r);
        if (atomo_ == XCB_ATOM_NONE) guasto_ = true;
        return !guasto_;
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t finestra_ = 0;
    xcb_atom_t atomo_ = XCB_ATOM_NONE;
    bool guasto_ = false;
};

// t at or before the scope's end, on the server's 32-bit clock that wraps.
bool NonDopo(quint32 t, quint32 fine) { return qint32(t - fine) <= 0; }

class Filtro : public QObject, public QAbstractNativeEventFilter {
public:
    static Filtro& Istanza() {
        static Filtro* f = [] {
            auto* nuovo = new Filtro(qApp);
            qApp->installEventFilter(nuovo);
            if (QGuiApplication::platformName() == QLatin1String("xcb")) {
                nuovo->orologio_.emplace();
                qApp->installNativeEventFilter(nuovo);
            }
            return nuovo;
        }();
        return *f;
    }

    void Inizio(QWidget* offerta) {
        if (offerta) offerte_ << offerta;
        if (profondita_++ > 0) return;
        modaleInizio_ = QApplication::activeModalWidget();
        popupInizio_ = QApplication::activePopupWidget();
    }

    void Fine() {
        if (profondita_ == 0 || --profondita_ > 0) return;
        modaleInizio_ = nullptr;
        popupInizio_ = nullptr;
        offerte_.clear();
        if (orologio_)
            if (const std::optional<quint32> t = orologio_->Ora()) fine_ = *t;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::KeyRelease:
                if (!e->spontaneous()) return false;
                return premuti_.remove(Tasto(static_cast<QKeyEvent*>(e)));
            case QEvent::MouseButtonRelease:
                if (!e->spontaneous()) return false;
                return premuti_.remove(Pulsante(static_cast<QMouseEvent*>(e)));
            case QEvent::ShortcutOverride:
                if (!Scartato(o, e)) return false;
                // Taken as the focus widget's own, so that no shortcut acts.
                e->accept();
                return true;
            case QEvent::KeyPress:
                if (!Scartato(o, e)) return false;
                premuti_.insert(Tasto(static_cast<QKeyEvent*>(e)));
                return true;
            case QEvent::MouseButtonPress: {
                const auto* m = static_cast<QMouseEvent*>(e);
                if (!Scartato(o, e)) {
                    // The toolkit makes a double click of this press and
                    // the one before it, even when that one was dropped.
                    if (e->spontaneous()) dopoScartato_ = scartato_.remove(int(m->button()));
                    return false;
                }
                premuti_.insert(Pulsante(m));
                scartato_.insert(int(m->button()));
                return true;
            }
            case QEvent::MouseButtonDblClick: {
                const auto* m = static_cast<QMouseEvent*>(e);
                if (!Scartato(o, e)) {
                    if (!e->spontaneous() || !dopoScartato_) return false;
                    dopoScartato_ = false;
                    // Widgets get a double click in place of its press:
                    // the press it stands for goes on as a single click.
                    QMouseEvent pressione(QEvent::MouseButtonPress, m->position(),
                                          m->scenePosition(), m->globalPosition(), m->button(),
                                          m->buttons(), m->modifiers(), m->pointingDevice());
                    QCoreApplication::sendEvent(o, &pressione);
                    return true;
                }
                premuti_.insert(Pulsante(m));
                scartato_.insert(int(m->button()));
                return true;
            }
            case QEvent::ApplicationStateChange:
                // A key or button let go in another program never comes
                // back as a release here.
                if (QGuiApplication::applicationState() != Qt::ApplicationActive)
                    premuti_.clear();
                return false;
            case QEvent::Wheel:
            case QEvent::ContextMenu:
                return Scartato(o, e);
            default:
                return false;
        }
    }

    // The window manager's close request (WM_DELETE_WINDOW), judged where it
    // arrives: the program's own close() goes through the same close event.
    // It carries the time of the click or key that asked for it.
    bool nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr*) override {
        if (tipo != "xcb_generic_event_t") return false;
        auto* e = static_cast<xcb_generic_event_t*>(messaggio);
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        auto* m = static_cast<xcb_client_message_event_t*>(messaggio);
        if (m->format != 32) return false;
        if (!protocolli_) {
            protocolli_ = orologio_->Atomo("WM_PROTOCOLS");
            chiusura_ = orologio_->Atomo("WM_DELETE_WINDOW");
        }
        if (m->type != protocolli_ || m->data.data32[0] != chiusura_) return false;
        if (Attiva()) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->internalWinId() == WId(m->window)) return !Consentito(w);
            return true;
        }
        return PrimaDellaFine(m->data.data32[1]);
    }

private:
    explicit Filtro(QObject* parent) : QObject(parent) {}

    static qint64 Tasto(const QKeyEvent* k) {
        return k->nativeScanCode() ? qint64(k->nativeScanCode()) : qint64(k->key());
    }
    static qint64 Pulsante(const QMouseEvent* m) { return (qint64(1) << 40) | qint64(m->button()); }

    // The hourglass may have gone for a box (the box is then the work's);
    // a scope left open by mistake never stops the program's input.
    bool Attiva() const { return profondita_ > 0 && QApplication::overrideCursor(); }

    static QWidget* FinestraDi(QObject* o) {
        if (auto* w = qobject_cast<QWidget*>(o)) return w->window();
        if (auto* finestra = qobject_cast<QWindow*>(o))
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == finestra) return w;
        return nullptr;
    }

    // What the work offers: a box or progress window it opened, or the
    // window it named as its own (where it can be stopped).
    bool Consentito(QObject* o) const {
        QWidget* w = FinestraDi(o);
        if (!w) return false;
        for (const QPointer<QWidget>& offerta : offerte_)
            if (offerta && offerta == w) return true;
        if (w == QApplication::activeModalWidget() && w != modaleInizio_) return true;
        return w == QApplication::activePopupWidget() && w != popupInizio_;
    }

    bool Scartato(QObject* o, QEvent* e) {
        if (!e->spontaneous()) return false;
        if (Attiva()) return !Consentito(o);
        return PrimaDellaFine(quint32(static_cast<QInputEvent*>(e)->timestamp()));
    }

    // Whether input stamped t was pressed before the last scope ended. Input
    // comes in the server's order: the first one stamped later ends the
    // rule, so that the clock's wrap (every 49 days) never turns it on again.
    bool PrimaDellaFine(quint32 t) {
        if (!fine_ || t == 0) return false;
        if (NonDopo(t, *fine_)) return true;
        fine_.reset();
        return false;
    }

    int profondita_ = 0;
    QPointer<QWidget> modaleInizio_, popupInizio_;
    QList<QPointer<QWidget>> offerte_;
    std::optional<OrologioX> orologio_;
    std::optional<quint32> fine_;
    QSet<qint64> premuti_;  // presses dropped (keys, buttons): their releases go too
    QSet<int> scartato_;    // buttons whose last press was dropped
    bool dopoScartato_ = false;  // the press just delivered followed a dropped one
    xcb_atom_t protocolli_ = XCB_ATOM_NONE, chiusura_ = XCB_ATOM_NONE;
};

bool ConFinestre() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

}  // namespace

namespace win {

Clessidra::Clessidra(QWidget* offerta) { InizioAttesa(offerta); }

Clessidra::~Clessidra() { Fine(); }

void Clessidra::Fine() {
    if (!attiva_) return;
    attiva_ = false;
    FineAttesa();
}

void InizioAttesa(QWidget* offerta) {
    if (!ConFinestre()) return;
    Filtro::Istanza().Inizio(offerta);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void FineAttesa() {
    if (!ConFinestre()) return;
    QApplication::restoreOverrideCursor();
    Filtro::Istanza().Fine();
}

void TogliClessidra() {
    if (!ConFinestre()) return;
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

}  // namespace win
