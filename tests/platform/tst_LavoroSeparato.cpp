// Work on a thread of its own: the caller's wait gives back what the work
// did, its error included.
#include <QTest>

#include "platform/errore.h"
#include "platform/win/LavoroSeparato.h"
#include "tests/support/errore.h"
#include "tests/support/registro.h"

class tst_LavoroSeparato : public QObject {
    Q_OBJECT
private slots:
    // The error of a work that ends is thrown by the wait, once; a work
    // that ends well is done.
    void erroreDelLavoro() {
        win::LavoroSeparato guasto([] { throw Errore(3043, QStringLiteral("Errore del disco")); });
        QCOMPARE(zoqtest::NumeroErrore([&] { guasto.Attendi(); }), 3043L);
        QVERIFY(guasto.Attendi());

        int fatto = 0;
        win::LavoroSeparato buono([&fatto] { fatto = 1; });
        QVERIFY(buono.Attendi());
        QCOMPARE(fatto, 1);
    }
};

ZOQ_TEST(tst_LavoroSeparato)
#include "tst_LavoroSeparato.moc"
