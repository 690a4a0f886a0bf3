#include "tests/support/tastiera.h"

#include <QTest>

namespace zoqtest {

void Digita(QWidget* w, const QString& testo) {
    for (QChar c : testo) {
        if (c.unicode() < 128)
            QTest::keyClicks(w, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

}  // namespace zoqtest
