#pragma once
// Italian text typed into a widget as the Italian keyboard sends it: ASCII
// characters with their keys (QTest::keyClicks), accented letters and other
// characters with the key code of their capital (è as Key_Egrave, as X11
// gives them) and their text.

#include <QString>

class QWidget;

namespace zoqtest {

void Digita(QWidget* w, const QString& testo);

}  // namespace zoqtest
