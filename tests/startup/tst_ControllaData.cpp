// The date box normaliser, run as the box loses the focus.
#include <QLineEdit>
#include <QTest>

#include "startup/ControllaData.h"
#include "startup/modUtil.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

// Runs ControllaData on a line edit and checks three effects together: the text left in the box,
// the number of beeps and where the focus ends. QtTest calls normalizza once for each row added by
// normalizza_data, pairing the two by name. A refused date must keep its text, beep once and take
// the focus back. Blank text is tested apart, being neither rewritten nor refused.
class tst_ControllaData : public QObject {
    Q_OBJECT
private slots:
    void normalizza_data() {
        QTest::addColumn<QString>("scritto");
        QTest::addColumn<QString>("atteso");
        QTest::addColumn<bool>("valida");
        QTest::newRow("ggmmaa") << "010105"
                                << "01-01-2005" << true;
        QTest::newRow("ggmmaaaa") << "01012005"
                                  << "01-01-2005" << true;
        // Outer blanks go and slashes become dashes, but day and month get no leading zero; the
        // one-digit year 5 becomes 2005.
        QTest::newRow("barre") << " 1/2/5 "
                               << "1-2-2005" << true;
        QTest::newRow("punti, 19aa") << "3.4.99"
                                     << "3-4-1999" << true;
        QTest::newRow("barra rovescia, 2030") << "3\\4\\30"
                                              << "3-4-2030" << true;
        // Two digits are a year of 1980-2079.
        QTest::newRow("32 è il 2032") << "15-01-32"
                                      << "15-01-2032" << true;
        QTest::newRow("79 è il 2079") << "150179"
                                      << "15-01-2079" << true;
        QTest::newRow("80 è il 1980") << "15/1/80"
                                      << "15-1-1980" << true;
        QTest::newRow("29 febbraio") << "29-2-2004"
                                     << "29-2-2004" << true;
        // A refused date comes back exactly as typed, slashes and short year included.
        QTest::newRow("31 febbraio") << "31/02/04"
                                     << "31/02/04" << false;
        QTest::newRow("due parti") << "1/2"
                                   << "1/2" << false;
        QTest::newRow("parole") << "1-gen-2005"
                                << "1-gen-2005" << false;
        QTest::newRow("anno lunghissimo") << "1-2-200500"
                                          << "1-2-200500" << false;
    }
    void normalizza() {
        QFETCH(QString, scritto);
        QFETCH(QString, atteso);
        QFETCH(bool, valida);
        zoqtest::Copione c;
        QWidget finestra;
        auto* data = new QLineEdit(&finestra);
        auto* altro = new QLineEdit(&finestra);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowActive(&finestra));
        // The focus starts on the other box, so finding it on data afterwards means ControllaData
        // moved it there.
        altro->setFocus();
        data->setText(scritto);
        ControllaData(data);
        QCOMPARE(data->text(), atteso);
        QCOMPARE(c.Conta("Beep"), valida ? 0 : 1);
        QCOMPARE(data->hasFocus(), !valida);
    }

    void vuota() {
        zoqtest::Copione c;
        // This box is never shown, so only its text and the beeps are checked.
        QLineEdit data("   ");
        ControllaData(&data);
        QCOMPARE(data.text(), QString("   "));
        QCOMPARE(c.Conta("Beep"), 0);
    }
};

ZOQ_TEST(tst_ControllaData)
#include "tst_ControllaData.moc"
