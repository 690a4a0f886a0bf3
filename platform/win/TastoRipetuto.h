#pragma once
// A held key acts once. While a key is held the keyboard repeats it; a
// repeated press of Enter, Space, Delete, Escape or a function key reaches
// no control that would act on it (press a button, answer a box, choose in
// a list, open, save or delete): only a new press does. It still repeats
// where it types or moves: Space and Delete in a text box, Enter in a text
// of several lines and in a grid marked with SpostaConInvio (where Enter
// goes down a row). No shortcut runs on a repeated key, whatever the key (a
// menu command, a button's underlined letter, Escape's Esci). The other keys
// repeat as usual: arrows, Page Up and Down, the characters typed.
//
// The key is judged where the window system hands it over, at the window,
// before its controls and their filters see it; and again at each control
// it climbs to, unused, so that a repeated Enter a grid leaves for its window
// presses no default button there.
// Header only, so that zoqcalc, which links nothing of zoq5, has the same.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWindow>

namespace win {

namespace tasto_ripetuto {

inline constexpr char kSpostaConInvio[] = "zoqSpostaConInvio";

// The keys whose press acts.
inline bool Agisce(int tasto) {
    switch (tasto) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Delete:
        case Qt::Key_Escape:
            return true;
        default:
            return tasto >= Qt::Key_F1 && tasto <= Qt::Key_F35;
    }
}

inline bool TestoModificabile(const QWidget* w) {
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->textInteractionFlags() & Qt::TextEditable;
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return t->textInteractionFlags() & Qt::TextEditable;
    return false;
}

// Whether w types or moves with a repeat of the key.
inline bool UsaRipetizione(const QWidget* w, int tasto) {
    if (!w) return false;
    switch (tasto) {
        case Qt::Key_Space:
        case Qt::Key_Delete:
            if (auto* l = qobject_cast<const QLineEdit*>(w)) return !l->isReadOnly();
            if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
            if (auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();
            return TestoModificabile(w);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return TestoModificabile(w) || w->property(kSpostaConInvio).toBool();
        default:
            return false;
    }
}

// The control a key given to a window goes to, as the toolkit chooses it.
inline QWidget* Destinatario(QWindow* finestra) {
    if (QWidget* g = QWidget::keyboardGrabber()) return g;
    if (QWidget* p = QApplication::activePopupWidget())
        return p->focusWidget() ? p->focusWidget() : p;
    return qobject_cast<QWidget*>(finestra->focusObject());
}

class Filtro : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Shortcut:
                // Dispatched right after the check of the key that matched it.
                return ripetuto_;
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                break;
            default:
                return false;
        }
        auto* k = static_cast<QKeyEvent*>(e);
        ripetuto_ = Ripetizione(k);
        if (e->type() == QEvent::KeyRelease) {
            rilascio_ = {k->key(), k->nativeScanCode(), k->timestamp()};
            return false;
        }
        if (!ripetuto_ || !Agisce(k->key())) return false;
        const QWidget* w = nullptr;
        if (o->isWidgetType())
            w = static_cast<QWidget*>(o);
        else if (auto* finestra = qobject_cast<QWindow*>(o))
            w = Destinatario(finestra);
        else
            return false;
        if (UsaRipetizione(w, k->key())) return false;
        // Taken: a shortcut check answered so, the press that follows goes nowhere.
        e->accept();
        return true;
    }

private:
    // The toolkit marks a repeat on X by the press it finds queued behind
    // the repeat's release; a press not there yet (a busy machine) makes a
    // release and a press that look new. The keyboard's repeat gives both
    // the same time, which two presses of a hand never have.
    bool Ripetizione(const QKeyEvent* k) const {
        if (k->isAutoRepeat()) return true;
        return k->type() != QEvent::KeyRelease && k->nativeScanCode() != 0 &&
               k->key() == rilascio_.tasto && k->nativeScanCode() == rilascio_.codice &&
               k->timestamp() == rilascio_.ora;
    }

    struct Rilascio {
        int tasto = 0;
        quint32 codice = 0;
        quint64 ora = 0;
    };
    Rilascio rilascio_;      // the key released last
    bool ripetuto_ = false;  // the key seen last is a repeat
};

}  // namespace tasto_ripetuto

// A grid where Enter goes down a row: a held Enter keeps going.
inline void SpostaConInvio(QWidget* griglia) {
    griglia->setProperty(tasto_ripetuto::kSpostaConInvio, true);
}

// Once, after the application object exists; the last of the program's
// filters of keys to be installed, so that it is asked first.
inline void AttivaTastoRipetuto() {
    static QPointer<tasto_ripetuto::Filtro> filtro;
    if (filtro || !qApp) return;
    filtro = new tasto_ripetuto::Filtro(qApp);
    qApp->installEventFilter(filtro);
}

}  // namespace win
