#include "platform/win/ScalaCarattere.h"

#include <QApplication>
#include <QFontInfo>

namespace win {

double ScalaCarattere(const QFont& carattere) {
    // The size the font really has: also one given in pixels has one.
    const double punti = QFontInfo(carattere).pointSizeF();
    return punti > 0 ? punti / kPuntiDiProgetto : 1.0;
}

double ScalaCarattere() { return ScalaCarattere(QApplication::font()); }

}  // namespace win
