// Which values are numbers, and that the grid's blocks and the reading of
// dates give the same answer.
#include "platform/Valori.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "tests/support/registro.h"

#include <QDate>
#include <QDateTime>
#include <QTest>
#include <limits>

// Checks one rule for what counts as a number and that two users of the rule agree with it. The
// table pairs a value with the expected answer. The test slot runs once for each row and puts the
// value through ValoreNumerico, through a one-cell block written to a grid and, when a number is
// expected, through the reading of dates.
class tst_Valori : public QObject {
    Q_OBJECT
private slots:
    void numeri_data() {
        QTest::addColumn<QVariant>("valore");
        QTest::addColumn<bool>("numero");
        QTest::newRow("signed char") << QVariant::fromValue<signed char>(-5) << true;
        QTest::newRow("unsigned char") << QVariant::fromValue<uchar>(200) << true;
        QTest::newRow("short") << QVariant::fromValue<short>(-3) << true;
        QTest::newRow("unsigned short") << QVariant::fromValue<ushort>(65535) << true;
        QTest::newRow("int") << QVariant(-7) << true;
        QTest::newRow("unsigned int") << QVariant(7u) << true;
        QTest::newRow("long") << QVariant::fromValue<long>(-70000) << true;
        QTest::newRow("unsigned long") << QVariant::fromValue<ulong>(70000) << true;
        QTest::newRow("long long") << QVariant(qlonglong(1) << 40) << true;
        QTest::newRow("unsigned long long")
            << QVariant(std::numeric_limits<qulonglong>::max()) << true;
        QTest::newRow("float") << QVariant(1.5f) << true;
        QTest::newRow("double") << QVariant(-2.25) << true;
        // Null but typed: the type decides, so it must become a number cell holding 0.
        QTest::newRow("Null di un intero") << QVariant(QMetaType::fromType<int>()) << true;
        // A truth value, a character and what is no number.
        QTest::newRow("bool vero") << QVariant(true) << false;
        QTest::newRow("bool falso") << QVariant(false) << false;
        // In C++ char is a type apart from signed char, hence the opposite answer to the first
        // row.
        QTest::newRow("char") << QVariant::fromValue<char>('7') << false;
        QTest::newRow("QChar") << QVariant(QChar('7')) << false;
        QTest::newRow("testo di cifre") << QVariant(QStringLiteral("12")) << false;
        QTest::newRow("testo vuoto") << QVariant(QString()) << false;
        QTest::newRow("data") << QVariant(QDate(2005, 3, 1)) << false;
        QTest::newRow("data e ora") << QVariant(QDateTime(QDate(2005, 3, 1), QTime(9, 0))) << false;
        QTest::newRow("byte") << QVariant(QByteArray("12")) << false;
        QTest::newRow("non valido") << QVariant() << false;
    }

    void numeri() {
        QFETCH(QVariant, valore);
        QFETCH(bool, numero);
        QCOMPARE(ValoreNumerico(valore), numero);
        // A block of values puts numbers into number cells, the rest as text.
        F1Book g;
        g.ScriviBlocco(1, 1, {{valore}});
        const grid::Cella* c = g.Foglio().cella(1, 1);
        // A cell must exist even for the invalid QVariant, or its type could not be read below.
        QVERIFY(c);
        QCOMPARE(c->tipo == grid::Cella::Numero, numero);
        if (numero) QCOMPARE(c->numero, valore.toDouble());
        // A number reads as the date of its serial.
        if (numero)
            QCOMPARE(jet::ComeData(valore).toDateTime(), jet::DataDaSeriale(valore.toDouble()));
    }
};

ZOQ_TEST(tst_Valori)
#include "tst_Valori.moc"
