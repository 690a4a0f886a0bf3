#include "platform/grid/TastiVB.h"

#include <QKeyEvent>

namespace grid {

int CodiceTasto(const QKeyEvent* e) {
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;  // 65-90
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;  // 48-57
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return TastoF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return TastoTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return TastoInvio;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return TastoEsc;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return TastoDestra;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return TastoCanc;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Period: return 190;
    default: break;
    }
    // A key that types a character: a letter or digit its own code (a
    // layout may send it without a key), every other character (è, €, «,
    // the apostrophe, brackets) the code of the keyboard's character keys,
    // which is no command: the character itself comes with KeyPress.
    const QString t = e->text();
    if (t.isEmpty() || t[0].unicode() < 32 || t[0].unicode() == 127) return 0;
    const QChar c = t[0];
    if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
        (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
        return c.toUpper().unicode();
    return TastoCarattere;
}

int StatoMaiuscole(const QKeyEvent* e) {
    int s = 0;
    const auto m = e->modifiers();
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    if (e->key() == Qt::Key_Backtab) s |= 1;
    return s;
}

int CarattereTasto(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return TastoInvio;
    case Qt::Key_Escape: return TastoEsc;
    default: break;
    }
    // Ctrl or Alt make a command; both together are AltGr on some systems,
    // which types a character (€, the braces).
    const auto m = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (m == Qt::ControlModifier || m == Qt::AltModifier) return 0;
    const QString t = e->text();
    if (!t.isEmpty() && t[0].unicode() >= 32 && t[0] != QChar(127) && !t[0].isSurrogate())
        return t[0].unicode();
    return 0;
}

}  // namespace grid
