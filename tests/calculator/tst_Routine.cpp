// The number routines of unit Global: exact arithmetic with its rounding and
// range, rounding modes, formatting, the plain form, and reading amounts and
// integers from text.

#include <QLocale>
#include <QScopeGuard>
#include <QTest>
#include <limits>

#include "calculator/Global.h"
#include "tests/calculator/Prova.h"

namespace {
// Amounts are 64-bit integers counting ten-thousandths, so UNO is 10000 and this limit reads
// 922337203685477,5807. MINIMO lies one step further from zero, which is why its opposite does not
// fit.
constexpr Currency MASSIMO = std::numeric_limits<Currency>::max();
constexpr Currency MINIMO = std::numeric_limits<Currency>::min();

// The kind of error an operation raises, or -1 when it raises none.
template <class F>
int Errore(F operazione) {
    // Only Errore_Calcolo is turned into a number; another kind of exception passes through and is
    // not mistaken for a result.
    try {
        operazione();
        return -1;
    } catch (const Errore_Calcolo& e) {
        return e.Genere;
    }
}
}  // namespace

// Plain tables of cases go through the routines, with amounts written as raw ten-thousandths:
// 12345000 is 1234,50. The arithmetic reports trouble by throwing Errore_Calcolo, while the
// formatting and reading routines return a code, 1 for success and a negative number for each kind
// of failure, with a zero or empty value beside it.
class tst_Routine : public QObject {
    Q_OBJECT
private slots:
    void aritmetica() {
        // Rounded to nearest at the ten-thousandth, a tie to the even neighbour.
        QCOMPARE(Prodotto(1, 5000), 0);  // 0,0001 × 0,5
        // 3 × 5000 / 10000 is 1,5 steps, a tie that goes to the even 2. The case above, 0,5 steps,
        // goes to 0, which rounding half away from zero would make 1.
        QCOMPARE(Prodotto(3, 5000), 2);  // 0,0003 × 0,5
        QCOMPARE(Prodotto(-3, 5000), -2);
        // 3,5 steps go to 4, the even neighbour.
        QCOMPARE(Prodotto(7, 5000), 4);
        QCOMPARE(Prodotto(12 * UNO, -3 * UNO), -36 * UNO);
        QCOMPARE(Quoziente(UNO, 3 * UNO), 3333);
        QCOMPARE(Quoziente(2 * UNO, 3 * UNO), 6667);
        QCOMPARE(Quoziente(-2 * UNO, 3 * UNO), -6667);
        QCOMPARE(Quoziente(UNO, -8 * UNO), -1250);
        // The product of the two limits needs about twice 64 bits; it has to be kept whole until
        // the division brings it back into range.
        QCOMPARE(Prodotto_Quoziente(MASSIMO, MASSIMO, MASSIMO), MASSIMO);  // exact intermediate

        // One step past the limit has to raise an error and not wrap round to a negative amount.
        QCOMPARE(Errore([] { Somma(MASSIMO, 1); }), int(Errore_Calcolo::Operazione_Non_Valida));
        QCOMPARE(Errore([] { Differenza(MINIMO, 1); }), int(Errore_Calcolo::Operazione_Non_Valida));
        QCOMPARE(Errore([] { Prodotto(MASSIMO, 2 * UNO); }),
                 int(Errore_Calcolo::Operazione_Non_Valida));
        // The opposite of MINIMO is one step above MASSIMO.
        QCOMPARE(Errore([] { Prodotto(MINIMO, -UNO); }),
                 int(Errore_Calcolo::Operazione_Non_Valida));
        QCOMPARE(Errore([] { Quoziente(5, 0); }), int(Errore_Calcolo::Divisione_Per_Zero));
        // Zero over zero is an invalid operation, not a division by zero, so the dividend counts
        // too when the divisor is 0.
        QCOMPARE(Errore([] { Quoziente(0, 0); }), int(Errore_Calcolo::Operazione_Non_Valida));
        // The divisor is the raw 1, that is 0,0001, so the result would be ten thousand times the
        // limit.
        QCOMPARE(Errore([] { Quoziente(MASSIMO, 1); }), int(Errore_Calcolo::Operazione_Non_Valida));
        QCOMPARE(Errore([] { Somma(MASSIMO, MINIMO); }), -1);
    }

    // Mode 2 takes a tie away from zero, -1250 to -1300, and mode 1 leaves it at -1200 but still
    // takes 1251 to 1300. Mode 3 moves away from zero on any remainder, 1210 to 1300. The unknown
    // mode 9 simply cuts: -19999 gives -10000.
    void arrotondaValuta() {
        struct Caso {
            int modo, n;
            Currency valore, atteso;
        } casi[] = {{1, 2, 1250, 1200},    {2, 2, 1250, 1300},   {3, 2, 1250, 1300},
                    {0, 2, 1250, 1200},    {3, 2, 1210, 1300},   {1, 2, 1251, 1300},
                    {2, 2, -1250, -1300},  {1, 2, -1250, -1200}, {3, 2, -1201, -1300},
                    {2, 0, 5000, 10000},   {2, 4, 3, 3},         {2, 1, 49, 0},
                    {9, 0, -19999, -10000}};
        for (const Caso& c : casi) QCOMPARE(Arrotonda_Valuta(c.modo, c.n, c.valore), c.atteso);
        // The limit ends in ,5807; the next whole number up is out of range, so rounding raises an
        // error.
        QCOMPARE(Errore([] { Arrotonda_Valuta(3, 0, MASSIMO); }),
                 int(Errore_Calcolo::Operazione_Non_Valida));
        // With four decimals there is nothing to round, so even the lowest amount passes.
        QCOMPARE(Errore([] { Arrotonda_Valuta(0, 4, MINIMO); }), -1);
        // The step of the last decimal kept: 10000 for none, 1 for four.
        QCOMPARE(Unita_Decimale(0), UNO);
        QCOMPARE(Unita_Decimale(4), 1);
    }

    // Here a tie goes away from zero: -2,3450 to two decimals is -2,35. Code -1 means a number of
    // decimals outside 0 to 4, and -2 a result out of range; in both cases the amount is set to 0.
    void arrotondaDecimali() {
        struct Caso {
            int n;
            Currency valore;
            int codice;
            Currency atteso;
        } casi[] = {{2, -23450, 1, -23500}, {2, 23449, 1, 23400},  {0, 25000, 1, 30000},
                    {0, -25000, 1, -30000}, {4, 12345, 1, 12345},  {3, 5, 1, 10},
                    {5, 12345, -1, 0},      {-1, 12345, -1, 0},    {0, MASSIMO, -2, 0},
                    {0, MINIMO, -2, 0},     {4, MINIMO, 1, MINIMO}};
        for (const Caso& c : casi) {
            // A copy, because the routine rounds its argument in place.
            Currency v = c.valore;
            QCOMPARE(Arrotonda_Decimali(c.n, v), c.codice);
            QCOMPARE(v, c.atteso);
        }
    }

    // Rounding comes before the sign is written, so -0,0049 with two decimals is 0,00 without a
    // minus. The thousands mark starts at four integer digits: 999,00 but 1.000,0.
    void formatta() {
        struct Caso {
            int n;
            Currency valore;
            int codice;
            const char* testo;
        } casi[] = {{2, 12345000, 1, "1.234,50"},
                    {0, -12345675000, 1, "-1.234.568"},
                    {3, 5, 1, "0,001"},
                    {2, -49, 1, "0,00"},
                    {4, MINIMO, 1, "-922.337.203.685.477,5808"},
                    {2, 999 * UNO, 1, "999,00"},
                    {1, 1000 * UNO, 1, "1.000,0"},
                    {5, UNO, -1, ""},
                    {0, MASSIMO, -2, ""}};
        for (const Caso& c : casi) {
            const Risultato<QString> r = Formatta_Valuta(c.n, c.valore);
            QCOMPARE(r.codice, c.codice);
            QCOMPARE(r.valore, QString(c.testo));
        }
        // Both separators follow the default locale, while the plain form takes only the decimal
        // one and never groups the digits.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QCOMPARE(Formatta_Valuta(2, 12345000).valore, "1,234.50");
        QCOMPARE(Forma_Semplice(-12345000), "-1234.5");
        // The tests that run after this one expect the comma again.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    }

    // Trailing zeros are dropped, and Conta_Decimali counts the digits that remain: 3300 is 0,33
    // and has 2, while 12340000 is 1234 and has 0.
    void formaSempliceEDecimali() {
        struct Caso {
            Currency valore;
            const char* testo;
            int decimali;
        } casi[] = {
            {3300, "0,33", 2},     {15000, "1,5", 1},     {2500, "0,25", 2},
            {-125000, "-12,5", 1}, {12340000, "1234", 0}, {1, "0,0001", 4},
            {0, "0", 0},           {-3000, "-0,3", 1},    {MINIMO, "-922337203685477,5808", 4}};
        for (const Caso& c : casi) {
            QCOMPARE(Forma_Semplice(c.valore), QString(c.testo));
            QCOMPARE(Conta_Decimali(c.valore), c.decimali);
        }
    }

    // Amounts are read alike on any system: "." and "," are the decimal
    // separator, never a thousands mark, as zoq5's amount boxes read them.
    void convertiValuta_data() {
        QTest::addColumn<QLocale>("sistema");
        QTest::newRow("italiano") << QLocale(QLocale::Italian, QLocale::Italy);
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("inglese") << QLocale(QLocale::English, QLocale::UnitedStates);
    }
    // Code -1 is nothing to read, -6 an unknown type, -7 a foreign character, -8 a second
    // separator, -9 no digits or out of range. Empty text is judged before the type, so type 6
    // with "" gives -1. Types 3 and 5 ignore letters around the number. Types 2 and 3 are read to
    // two decimals only in the cases of type 2 shown here: 20,555 gives 20,56.
    void convertiValuta() {
        QFETCH(QLocale, sistema);
        QLocale::setDefault(sistema);
        const auto ripristina = qScopeGuard(
            [] { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); });
        struct Caso {
            int tipo;
            const char* testo;
            int codice;
            Currency valore;
        } casi[] = {{1, "1,2,3", -8, 0},
                    {1, "12a", -7, 0},
                    {1, "", -1, 0},
                    {1, "-", -1, 0},
                    {1, "  ", -1, 0},
                    {6, "5", -6, 0},
                    {0, "5", -6, 0},
                    {6, "", -1, 0},
                    {3, "12,50 EUR", 1, 125000},
                    {2, "20,555", 1, 205600},
                    {2, "-20,555", 1, -205600},
                    {1, " 7 ", 1, 70000},
                    {1, "+7", 1, 70000},
                    {1, "1-2", -7, 0},
                    {1, "12.5", 1, 125000},
                    // zoq5's cases: "1.000" is 1, "1.234,56" two separators.
                    {2, "7.5", 1, 75000},
                    {2, "7,5", 1, 75000},
                    {2, "22,5", 1, 225000},
                    {2, "12,50", 1, 125000},
                    {2, "1000", 1, 10000000},
                    {2, " 7,5 ", 1, 75000},
                    {2, "-0,25", 1, -2500},
                    {2, "0.8", 1, 8000},
                    {4, "1.000", 1, 10000},
                    {4, "1,234", 1, 12340},
                    {2, "0,125", 1, 1300},
                    {4, "0.125", 1, 1250},
                    {2, "1.234,56", -8, 0},
                    {2, "1,234,56", -8, 0},
                    {2, "1e300", -7, 0},
                    {2, "nan", -7, 0},
                    {5, "12.5", 1, 125000},
                    {1, ",5", 1, 5000},
                    {1, "5,", 1, 50000},
                    {1, "+", -9, 0},
                    {1, ",", -9, 0},
                    {4, "1,23456", 1, 12346},
                    {1, "-1,23455", 1, -12346},
                    {1, "1,23454999", 1, 12345},
                    {1, "922337203685477,5807", 1, MASSIMO},
                    {1, "-922337203685477,5808", 1, MINIMO},
                    {1, "922337203685478", -9, 0},
                    {1, "99999999999999999999999", -9, 0},
                    {5, "EUR 1.5 €", 1, 15000},
                    {5, "1.234,56", -8, 0},
                    {3, "abc", -1, 0},
                    {5, "- 3", 1, -30000},
                    {1, "١٢", -7, 0}};
        for (const Caso& c : casi) {
            // The table holds UTF-8 text such as the euro sign and Arabic digits, so it is decoded
            // explicitly.
            const Risultato<Currency> r = Converti_Valuta(c.tipo, QString::fromUtf8(c.testo));
            // The message is the text being read, which tells the failing case apart inside the
            // loop.
            QVERIFY2(r.codice == c.codice, c.testo);
            QVERIFY2(r.valore == c.valore, c.testo);
        }
    }

    // Code -1 is blank text, -2 a character out of place, -3 no digits or a number beyond int:
    // 2147483647 is read and 2147483648 is not. A lone minus gives -3 here but -1 in
    // Converti_Valuta.
    void convertiIntero() {
        struct Caso {
            const char* testo;
            int codice, valore;
        } casi[] = {{"12x", -2, 0},        {"99999999999", -3, 0},
                    {"", -1, 0},           {"   ", -1, 0},
                    {" -42 ", 1, -42},     {"+7", 1, 7},
                    {"-", -3, 0},          {"2147483647", 1, 2147483647},
                    {"2147483648", -3, 0}, {"1 2", -2, 0},
                    {"--1", -2, 0}};
        for (const Caso& c : casi) {
            const Risultato<int> r = Converti_Intero(c.testo);
            QVERIFY2(r.codice == c.codice, c.testo);
            QVERIFY2(r.valore == c.valore, c.testo);
        }
    }
};

CALC_TEST(tst_Routine)
#include "tst_Routine.moc"
