#pragma once
// A key held down as a keyboard repeats it, given as the window system gives
// keys: to the window that has the keyboard at that moment, through its
// shortcut check first. The press at once; then, from the event loop (also
// the loop of a box the press opened), the repeats, each a release and a
// press marked as repeats, as X sends them; then the release, and after it
// `poi` (which answers the box the press left up, when there is one). A
// repeat every 40 ms, as a keyboard repeats 25 times a second. Unmarked
// (segnate false), the repeats come as the toolkit gives them on X when it
// misses them: a release and a press that look new, with the key's scan
// code, the two at the same time; given to the window without a shortcut
// check.
//
//   TastoTenuto t(Qt::Key_Return, 10, [&] { ... the box, answered ... });
//   QTRY_VERIFY(t.Rilasciato());
//
// Header only: the calculator's tests, which link nothing of zoq5, use it too.

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace zoqtest {

class TastoTenuto : public QObject {
public:
    TastoTenuto(Qt::Key tasto, int ripetizioni, std::function<void()> poi = {},
                Qt::KeyboardModifiers modificatori = Qt::NoModifier, bool segnate = true)
        : tasto_(tasto),
          modificatori_(modificatori),
          rimaste_(ripetizioni),
          poi_(std::move(poi)),
          segnate_(segnate) {
        timer_.setInterval(40);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { avanza(); });
        timer_.start();
        invia(true, false);
    }

    bool Rilasciato() const { return rilasciato_; }

private:
    // The text the key types, as the keyboard gives it.
    static QString Testo(Qt::Key tasto, Qt::KeyboardModifiers modificatori) {
        switch (tasto) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                return QStringLiteral("\r");
            case Qt::Key_Space:
                return QStringLiteral(" ");
            case Qt::Key_Escape:
                return QStringLiteral("\x1b");
            case Qt::Key_Delete:
                return QStringLiteral("\x7f");
            case Qt::Key_Backspace:
                return QStringLiteral("\b");
            default:
                break;
        }
        if (tasto >= Qt::Key_A && tasto <= Qt::Key_Z) {
            const QChar c(char16_t('a' + (tasto - Qt::Key_A)));
            if (modificatori & Qt::ControlModifier)
                return QString(QChar(char16_t(c.unicode() & 0x1f)));
            return modificatori & Qt::ShiftModifier ? QString(c.toUpper()) : QString(c);
        }
        if (tasto >= Qt::Key_0 && tasto <= Qt::Key_9) return QString(QChar(char16_t(tasto)));
        return QString();
    }

    static QWindow* finestra() {
        if (QWindow* w = QGuiApplication::focusWindow()) return w;
        QWidget* attiva = QApplication::activeWindow();
        return attiva ? attiva->windowHandle() : nullptr;
    }

    void invia(bool premuto, bool ripetuto) {
        QWindow* w = finestra();
        if (!w) return;
        const QString testo = Testo(tasto_, modificatori_);
        if (segnate_) {
            QTest::simulateEvent(w, premuto, tasto_, modificatori_, testo, ripetuto);
            return;
        }
        if (!ripetuto || !premuto) ora_ += 40;
        QKeyEvent e(premuto ? QEvent::KeyPress : QEvent::KeyRelease, tasto_, modificatori_, kCodice,
                    0, 0, testo);
        e.setTimestamp(ora_);
        QCoreApplication::sendEvent(w, &e);
        QCoreApplication::processEvents();
    }

    void avanza() {
        // A box the press opened takes the keyboard first.
        QWidget* modale = QApplication::activeModalWidget();
        if (modale && modale->windowHandle() != QGuiApplication::focusWindow()) return;
        if (rimaste_ > 0) {
            --rimaste_;
            invia(false, true);
            invia(true, true);
            return;
        }
        timer_.stop();
        invia(false, false);
        rilasciato_ = true;
        if (poi_) poi_();
    }

    Qt::Key tasto_;
    Qt::KeyboardModifiers modificatori_;
    int rimaste_;
    std::function<void()> poi_;
    bool segnate_;
    static constexpr quint32 kCodice = 36;  // a scan code, as X gives every key one
    quint64 ora_ = 1000;
    QTimer timer_;
    bool rilasciato_ = false;
};

}  // namespace zoqtest
