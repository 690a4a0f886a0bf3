// The contrast ratio of two colours, and the shades that make a colour
// readable on a background.
#include <QTest>

#include "platform/win/Contrasto.h"
#include "tests/support/registro.h"

class tst_Contrasto : public QObject {
    Q_OBJECT
private slots:
    void rapporto_data() {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("atteso");
        QTest::newRow("nero su bianco") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("uguali") << QColor("#353535") << QColor("#353535") << 1.0;
        QTest::newRow("rosso su bianco") << QColor(255, 0, 0) << QColor(Qt::white) << 4.0;
        QTest::newRow("grigio 777 su bianco") << QColor("#777777") << QColor(Qt::white) << 4.48;
    }
    void rapporto() {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, atteso);
        QVERIFY2(qAbs(win::Contrasto(a, b) - atteso) < 0.01,
                 qPrintable(QString::number(win::Contrasto(a, b))));
        QCOMPARE(win::Contrasto(a, b), win::Contrasto(b, a));
    }

    // A colour that reads stays; one that does not takes its nearest shade
    // that does, lighter on a dark background, darker on a light one.
    void leggibile_data() {
        QTest::addColumn<QColor>("colore");
        QTest::addColumn<QColor>("sfondo");
        QTest::addColumn<bool>("cambia");
        QTest::newRow("blu su bianco") << QColor(0, 0, 255) << QColor(Qt::white) << false;
        QTest::newRow("blu su scuro") << QColor(0, 0, 255) << QColor("#353535") << true;
        QTest::newRow("verde su chiaro") << QColor(48, 176, 96) << QColor("#efefef") << true;
        QTest::newRow("nero su scuro") << QColor(Qt::black) << QColor("#2d2d2d") << true;
    }
    void leggibile() {
        QFETCH(QColor, colore);
        QFETCH(QColor, sfondo);
        QFETCH(bool, cambia);
        const QColor c = win::Leggibile(colore, sfondo);
        QCOMPARE(c != colore, cambia);
        QVERIFY(win::Contrasto(c, sfondo) >= win::kContrastoTesto);
        if (cambia) {
            // Just far enough: a shade of it a little less far does not read.
            QVERIFY(win::Contrasto(c, sfondo) < win::kContrastoTesto + 0.05);
            QCOMPARE(win::Luminanza(c) > win::Luminanza(colore), win::SfondoScuro(sfondo));
        }
    }

    // Colours chosen for light backgrounds stay as chosen on any light one.
    void coloreSuSfondo() {
        QCOMPARE(win::ColoreSuSfondo(QColor(255, 0, 0), QColor(Qt::white)), QColor(255, 0, 0));
        QVERIFY(win::Contrasto(win::ColoreSuSfondo(QColor(255, 0, 0), QColor("#353535")),
                               QColor("#353535")) >= win::kContrastoTesto);
        QCOMPARE(win::TestoSu(QColor("#eeeeec"), QColor(255, 240, 208)), QColor(Qt::black));
        QCOMPARE(win::TestoSu(QColor(Qt::black), QColor(255, 240, 208)), QColor(Qt::black));
    }
};

ZOQ_TEST(tst_Contrasto)
#include "tst_Contrasto.moc"
