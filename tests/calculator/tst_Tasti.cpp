// The key engine driven by worked key sequences: what the display shows after
// the last keys, the last tape lines and the state it ends in.

#include <QTest>

#include "tests/calculator/Prova.h"
#include "tests/calculator/Tasti.h"

using namespace calctest;

// A single table drives the whole engine: each row is a sequence of keys for a fresh
// Motore_Calcolatrice, with the number of decimals to show and what is expected at the end. Digita
// returns the displays seen along the way and Righe the tape, and only the tail of each is
// compared, so a row lists just the part that matters to it.
class tst_Tasti : public QObject {
    Q_OBJECT
private slots:
    // Typed digits give one display each, named keys such as PgSu or Bksp one for the key. An
    // empty tape list, like state 0, means not checked.
    void sequenze_data() {
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<int>("decimali");
        QTest::addColumn<QStringList>("mostra");  // displays after the last keys
        QTest::addColumn<QStringList>("nastro");  // last tape lines, label|value
        QTest::addColumn<int>("stato");           // 0: not checked
        using L = QStringList;

        QTest::newRow("quotient") << "1 : 3 =" << 2 << L{"0,33"} << L{":|1,00", "=|3,00", "T|0,33"}
                                  << 1;
        // The calculation goes on from the rounded 0,33 and not from 0,3333, so the result is
        // 0,99.
        QTest::newRow("goes on from the result")
            << "1 : 3 = x 3 =" << 2 << L{"0,99"} << L{"|", "x|0,33", "=|3,00", "T|0,99"} << 1;
        QTest::newRow("intermediate result rounded")
            << "10 : 3 x 3 =" << 2 << L{"9,99"} << L{} << 1;
        // The first repeated + closes 5 + 3; each one after it adds the same 3 again: 8, 11, 14.
        QTest::newRow("constant +") << "5 + 3 + + +" << 2 << L{"8,00", "11,00", "14,00"}
                                    << L{"+|3,00", "+|3,00", "+|3,00"} << 3;
        QTest::newRow("constant -") << "10 - 3 - - -" << 2 << L{"7,00", "4,00", "1,00"} << L{} << 3;
        QTest::newRow("constant x")
            << "2 x 3 x x x" << 2 << L{"6,00", "18,00", "54,00"} << L{} << 3;
        QTest::newRow("constant :")
            << "100 : 2 : : :" << 2 << L{"50,00", "25,00", "12,50"} << L{} << 3;
        QTest::newRow("chain") << "100 + 50 + 10 =" << 2 << L{"160,00"} << L{} << 1;
        // The second operator takes the place of the first, on the tape line too: 5 - 3.
        QTest::newRow("operator replaced")
            << "5 + - 3 =" << 2 << L{"2,00"} << L{"-|5,00", "=|3,00", "T|2,00"} << 1;

        // After + the percentage is taken of the first number and then added: 10% of 200 is 20,
        // giving 220. After x the 20 is itself the result.
        QTest::newRow("percent +")
            << "200 + 10 %" << 2 << L{"220,00"} << L{"%|10,00", "=|20,00", "T|220,00"} << 1;
        QTest::newRow("percent x")
            << "200 x 10 %" << 2 << L{"20,00"} << L{"%|10,00", "T|20,00"} << 1;
        QTest::newRow("percent :") << "200 : 10 %" << 2 << L{"20,00"} << L{} << 1;
        QTest::newRow("percent after =")
            << "5 + 3 = %" << 2 << L{"8,00", "8,00"} << L{"=|3,00", "T|8,00"} << 1;
        // With no second number the key does nothing: the display and the pending + stay.
        QTest::newRow("percent after operator") << "5 + %" << 2 << L{"5"} << L{"+|5,00"} << 1;

        QTest::newRow("add VAT") << "100 PgSu" << 2 << L{"120,00"}
                                 << L{"+|100,00", "Iva 20%|20,00", "T|120,00"} << 1;
        // The tax is taken out of a price that includes it: 120 / 1,20 is 100, so the tax is 20
        // and not 20% of 120.
        QTest::newRow("remove VAT")
            << "120 PgGiu" << 2 << L{"100,00"} << L{"-|120,00", "Iva 20%|20,00", "T|100,00"} << 1;
        // The pending sum is closed first, 50 + 50, and the tax is worked out on the 100.
        QTest::newRow("VAT on a pending sum")
            << "50 + 50 PgSu" << 2 << L{"120,00"} << L{"+|50,00", "Iva 20%|20,00", "T|120,00"} << 1;

        QTest::newRow("division by zero")
            << "8 : 0 =" << 2 << L{"< Err: divisione per zero >"} << L{":|8,00", "<Err>|0,00"} << 1;
        QTest::newRow("after an error") << "8 : 0 = 5" << 2 << L{"5"} << L{"<Err>|0,00", "|"} << 2;
        QTest::newRow("0 : 0") << "0 : 0 =" << 2 << L{"< Errore >"} << L{} << 1;
        // The product is near 10 to the 28th, far beyond what a Currency can hold.
        QTest::newRow("outside the range")
            << "99999999999999 x 99999999999999 =" << 2 << L{"< Errore >"} << L{} << 1;

        QTest::newRow("display rounds half away") << ",125 x 1 =" << 2 << L{"0,13"} << L{} << 1;
        // The product is half of the smallest step and goes to the even 0, whereas the display in
        // the row above takes its tie from 0,125 up to 0,13.
        QTest::newRow("arithmetic rounds to even")
            << ",0001 x ,5 =" << 4 << L{"0,0000"} << L{} << 1;

        QTest::newRow("backspace")
            << "12,50 Bksp Bksp Bksp Bksp" << 2 << L{"12,50", "12,5", "12", "1", "0"} << L{} << 2;
        // Deleting the last digit leaves a zero that keeps its sign.
        QTest::newRow("backspace of a negative") << "5 Fine Bksp" << 2 << L{"-5", "-0"} << L{} << 2;
        QTest::newRow("sign before digits") << "Fine 5" << 2 << L{"-0,00", "-5"} << L{} << 2;
        QTest::newRow("sign before digits, no decimals")
            << "Fine 5" << 0 << L{"-0", "-5"} << L{} << 2;
        QTest::newRow("sign of a result") << "5 + 3 = Fine" << 2 << L{"-8,00"} << L{} << 1;
        // An entry holds at most 14 integer digits; the 15th key changes nothing.
        QTest::newRow("15th integer digit")
            << "123456789012345" << 2
            << L{"1.234.567.890.123", "12.345.678.901.234", "12.345.678.901.234"} << L{} << 2;
        // Four decimals can be typed although results show two; the fifth is ignored.
        QTest::newRow("5th decimal") << ",12345" << 2 << L{"0,1234", "0,1234"} << L{} << 2;

        // The first Spazio clears only the 3, so = still adds 0 to the pending 5. A second one, in
        // the next row, drops the 5 as well and writes C on the tape.
        QTest::newRow("clear entry") << "5 + 3 Spazio =" << 2 << L{"0,00", "5,00"} << L{} << 1;
        QTest::newRow("clear all") << "5 + 3 Spazio Spazio =" << 2 << L{"0,00", "0,00", "0,00"}
                                   << L{"+|5,00", "C|0,00"} << 1;
        QTest::newRow("clear twice on a result")
            << "5 + 3 = Spazio Spazio" << 2 << L{"0,00", "0,00"} << L{"T|8,00", "|", "C|0,00"} << 1;
        QTest::newRow("separator after =")
            << "5 + 3 = , 5" << 2 << L{"0", "0,5"} << L{"T|8,00", "|8,00", "|"} << 2;
        // The new number does not take over the minus on the display: -5 + 0,5 is -4,5.
        QTest::newRow("separator after a negative result")
            << "5 Fine + , 5 =" << 2 << L{"-4,50"} << L{"+|-5,00", "=|0,50", "T|-4,50"} << 1;
    }

    void sequenze() {
        QFETCH(QString, tasti);
        QFETCH(int, decimali);
        QFETCH(QStringList, mostra);
        QFETCH(QStringList, nastro);
        QFETCH(int, stato);
        Motore_Calcolatrice m;
        Avvia(m, decimali);
        const QStringList visti = Digita(m, tasti);
        // Starting at the size minus the expected count leaves exactly the last displays.
        QCOMPARE(visti.mid(visti.size() - mostra.size()), mostra);
        const QStringList righe = Righe(m);
        if (!nastro.isEmpty()) QCOMPARE(righe.mid(righe.size() - nastro.size()), nastro);
        if (stato) QCOMPARE(m.Stato_Calcolo, stato);
    }
};

CALC_TEST(tst_Tasti)
#include "tst_Tasti.moc"
