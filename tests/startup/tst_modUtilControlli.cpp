// Key filters of number boxes, long texts and tax codes.
#include <QLocale>
#include <QTest>

#include "platform/win/CasellaMascherata.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"
#include "tests/support/registro.h"

// Feeds keys, tax codes and long texts to the helpers behind the input boxes and checks what comes
// out. The key filters are called directly with character codes, then through a CasellaMascherata
// that receives simulated key events; the other tests work on strings alone. The decimal separator
// is state shared by the tests: LeggiSeparatoreDecimale takes it from the default locale, so it is
// read again before a test relies on it.
class tst_modUtilControlli : public QObject {
    Q_OBJECT
private slots:
    void filtri() {
        LeggiSeparatoreDecimale();
        QCOMPARE(SeparatoreDecimale, QChar(','));
        // A filter returns the character to type, or 0 to swallow it. Backspace (8) and Escape
        // (27) must pass, while Enter (13) is swallowed below.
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
        // The locale is put back before the check, so the expected dot proves that the filter uses
        // the separator read earlier. It also keeps a failed check, which leaves the function at
        // once, from passing the American locale on to later tests.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        QCOMPARE(FiltroNumeri(','), int('.'));
        LeggiSeparatoreDecimale();
    }

    // A box over a filter, its "-200" selected, and one key: with Alt alone
    // nothing is typed, with Ctrl only the box's commands act, Ctrl and
    // Alt together (AltGr) type through the filter.
    void tastiConModificatori_data() {
        QTest::addColumn<bool>("interi");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("modificatori");
        QTest::addColumn<QString>("risultato");
        const int alt = Qt::AltModifier, ctrl = Qt::ControlModifier, altGr = alt | ctrl;
        QTest::newRow("Alt+O") << true << int(Qt::Key_O) << "o" << alt << "-200";
        QTest::newRow("Alt+Maiusc+O")
            << true << int(Qt::Key_O) << "O" << int(alt | Qt::ShiftModifier) << "-200";
        // The filter accepts 5, so an unchanged "-200" shows that Alt itself blocks the key.
        QTest::newRow("Alt+5") << true << int(Qt::Key_5) << "5" << alt << "-200";
        QTest::newRow("AltGr+O") << true << int(Qt::Key_O) << "o" << altGr << "-200";
        QTest::newRow("AltGr+5") << true << int(Qt::Key_5) << "5" << altGr << "5";
        QTest::newRow("AltGr+punto") << false << int(Qt::Key_Period) << "." << altGr << ",";
        // The whole text is selected, so the cut leaves the box empty.
        QTest::newRow("Ctrl+X") << true << int(Qt::Key_X) << "\x18" << ctrl << "";
        QTest::newRow("lettera") << true << int(Qt::Key_O) << "o" << int(Qt::NoModifier) << "-200";
        QTest::newRow("cifra") << true << int(Qt::Key_7) << "7" << int(Qt::NoModifier) << "7";
    }
    void tastiConModificatori() {
        QFETCH(bool, interi);
        QFETCH(int, tasto);
        QFETCH(QString, testo);
        QFETCH(int, modificatori);
        QFETCH(QString, risultato);
        LeggiSeparatoreDecimale();
        CasellaMascherata c;
        c.FiltroTasti = interi ? FiltroInteri : FiltroNumeri;
        c.setText("-200");
        c.selectAll();
        // The text is given explicitly, so the row decides which character arrives with the key,
        // whatever the keyboard layout.
        QTest::sendKeyEvent(QTest::Click, &c, Qt::Key(tasto), testo,
                            Qt::KeyboardModifiers(modificatori));
        QCOMPARE(c.text(), risultato);
    }

    void codiceFiscale_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("dopo");
        // The last digit is a check: 1+3+5+7+9 is 25, the doubled even places add 4+8+3+7+0, and
        // 47 needs 3 to reach 50.
        QTest::newRow("partita IVA") << "12345678903" << true << "12345678903";
        QTest::newRow("partita IVA errata") << "12345678901" << false << "12345678901";
        QTest::newRow("codice fiscale") << " rssmra80a01h501u " << true << "RSSMRA80A01H501U";
        QTest::newRow("carattere di controllo errato")
            << "RSSMRA80A01H501A" << false << "RSSMRA80A01H501A";
        QTest::newRow("solo spazi") << "   " << true << "";
        QTest::newRow("15 caratteri") << "RSSMRA80A01H501" << false << "RSSMRA80A01H501";
        // The first 11 digits are the valid code above, so the length has to be checked too.
        QTest::newRow("12 cifre") << "123456789031" << false << "123456789031";
    }
    void codiceFiscale() {
        QFETCH(QString, codice);
        QFETCH(bool, valido);
        QFETCH(QString, dopo);
        // The code is trimmed and put in capitals in place, hence the second comparison after the
        // call.
        QCOMPARE(ControllaCodiceFiscale(codice), valido);
        QCOMPARE(codice, dopo);
    }

    void ritorniACapo() {
        QCOMPARE(RimuoviRitorniACapo("a\r\nb\r\n\nc\rd"), QString("a\rb\rc\rd"));
        QCOMPARE(RimuoviRitorniACapo("senza"), QString("senza"));
        // Of the 40000 characters after the break 32000 remain, 32002 in all with "x" and the
        // return.
        const QString lungo = "x\r\n" + QString(40000, 'y');
        QCOMPARE(RimuoviRitorniACapo(lungo), "x\r" + QString(32000, 'y'));
    }
};

ZOQ_TEST(tst_modUtilControlli)
#include "tst_modUtilControlli.moc"
