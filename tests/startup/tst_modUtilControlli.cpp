// Key filters of number boxes, long texts and tax codes.
#include <QLocale>
#include <QTest>

#include "startup/modUtil.h"
#include "tests/support/registro.h"

class tst_modUtilControlli : public QObject {
    Q_OBJECT
private slots:
    void filtri() {
        LeggiSeparatoreDecimale();
        QCOMPARE(SeparatoreDecimale, QChar(','));
        for (int t : {int('0'), int('9'), int('-'), 8, 27}) {
            QCOMPARE(FiltroInteri(t), t);
            QCOMPARE(FiltroNumeri(t), t);
        }
        for (int t : {int('a'), int(' '), int('+'), 13, int('.'), int(',')})
            QCOMPARE(FiltroInteri(t), 0);
        QCOMPARE(FiltroNumeri('.'), int(','));
        QCOMPARE(FiltroNumeri(','), int(','));
        QCOMPARE(FiltroNumeri('e'), 0);

        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        LeggiSeparatoreDecimale();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        QCOMPARE(FiltroNumeri(','), int('.'));
        LeggiSeparatoreDecimale();
    }

    void codiceFiscale_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("dopo");
        QTest::newRow("partita IVA") << "12345678903" << true << "12345678903";
        QTest::newRow("partita IVA errata") << "12345678901" << false << "12345678901";
        QTest::newRow("codice fiscale") << " rssmra80a01h501u " << true << "RSSMRA80A01H501U";
        QTest::newRow("carattere di controllo errato")
            << "RSSMRA80A01H501A" << false << "RSSMRA80A01H501A";
        QTest::newRow("solo spazi") << "   " << true << "";
        QTest::newRow("15 caratteri") << "RSSMRA80A01H501" << false << "RSSMRA80A01H501";
        QTest::newRow("12 cifre") << "123456789031" << false << "123456789031";
    }
    void codiceFiscale() {
        QFETCH(QString, codice);
        QFETCH(bool, valido);
        QFETCH(QString, dopo);
        QCOMPARE(ControllaCodiceFiscale(codice), valido);
        QCOMPARE(codice, dopo);
    }

    void ritorniACapo() {
        QCOMPARE(RimuoviRitorniACapo("a\r\nb\r\n\nc\rd"), QString("a\rb\rc\rd"));
        QCOMPARE(RimuoviRitorniACapo("senza"), QString("senza"));
        const QString lungo = "x\r\n" + QString(40000, 'y');
        QCOMPARE(RimuoviRitorniACapo(lungo), "x\r" + QString(32000, 'y'));
    }
};

ZOQ_TEST(tst_modUtilControlli)
#include "tst_modUtilControlli.moc"
