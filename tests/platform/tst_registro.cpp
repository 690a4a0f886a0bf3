// The test main finds registered classes and runs them.
#include "tests/support/ambiente.h"
#include "tests/support/registro.h"

#include <QLocale>
#include <QTest>

class tst_registro : public QObject {
    Q_OBJECT
private slots:
    void ambienteIsolato() {
        QVERIFY(qEnvironmentVariable("HOME").startsWith(zoqtest::CartellaProva()));
        QCOMPARE(QLocale().language(), QLocale::Italian);
    }
};

ZOQ_TEST(tst_registro)
#include "tst_registro.moc"
