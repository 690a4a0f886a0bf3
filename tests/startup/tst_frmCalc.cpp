// The pop-up calculator driven by its keys: immediate execution, percent,
// clear entry, the euro and lire conversions, division by zero and results
// that are not numbers, the ways out, and the amount boxes that open it.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "platform/win/CasellaMascherata.h"
#include "startup/frmCalc.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Types the keys into the calculator: "E" and "L" press the conversion
// buttons, "!" is Escape, "#" the close box, "\r" Enter; any other character
// is typed.
void Digita(frmCalc& f, const QString& tasti) {
    for (QChar t : tasti) {
        if (!f.isVisible()) return;
        QWidget* fuoco = f.focusWidget() ? f.focusWidget() : &f;
        if (t == 'E')
            f.cmdEur2Lit->click();
        else if (t == 'L')
            f.cmdLit2Eur->click();
        else if (t == '!')
            QTest::keyClick(fuoco, Qt::Key_Escape);
        else if (t == '#')
            f.close();
        else if (t == '\r')
            QTest::keyClick(fuoco, Qt::Key_Return);
        else if (t != ' ')
            QTest::keyClick(fuoco, t.toLatin1());
    }
}

// The calculator shown from the start value with the keys typed into it;
// what it returns, and the display when it closed.
double Calcola(double inizio, const QString& tasti, QString* display = nullptr) {
    Comparse p;
    frmCalc& f = frmCalc::Istanza();
    p.Quando("frmCalc", [&f, tasti](QWidget*) { Digita(f, tasti); });
    const double r = f.Mostra(inizio);
    if (display) *display = f.lblShowout->text();
    return r;
}

}  // namespace

class tst_frmCalc : public QObject {
    Q_OBJECT
private slots:
    void sequenze_data() {
        QTest::addColumn<double>("inizio");
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<double>("risultato");
        QTest::newRow("5 X 3 = =") << 0.0 << "5x3==" << 15.0;
        QTest::newRow("5 + 3 + 2 =, esc") << 0.0 << "5+3+2=!" << 0.0;
        QTest::newRow("5 + 3 + 2 = =") << 0.0 << "5+3+2==" << 10.0;
        QTest::newRow("- 5 + 3 = =") << 0.0 << "-5+3==" << -2.0;
        QTest::newRow("1 , 5 + 2 = =") << 0.0 << "1,5+2==" << 3.5;
        QTest::newRow("separatore due volte") << 0.0 << "1,,5+2==" << 3.5;
        QTest::newRow("punto") << 0.0 << "1.5*2\r\r" << 3.0;
        QTest::newRow("0,1 + 0,2") << 0.0 << "0,1+0,2==" << 0.3;
        QTest::newRow("clear entry") << 0.0 << "5+3e4==" << 9.0;
        QTest::newRow("clear") << 0.0 << "5+3c4==" << 4.0;
        QTest::newRow("200 + 10 % =") << 0.0 << "200+10%==" << 20.0;
        QTest::newRow("200 X 10 % =") << 0.0 << "200x10%==" << 20.0;
        QTest::newRow("barra e trattino basso") << 0.0 << "9\\3_1==" << 2.0;
        QTest::newRow("50 =") << 50.0 << "=" << 50.0;
        QTest::newRow("50 + 5 = =") << 50.0 << "+5==" << 55.0;
        QTest::newRow("50, 7 = =") << 50.0 << "7==" << 7.0;
        QTest::newRow("esc dopo un calcolo") << 50.0 << "+5=!" << 50.0;
        QTest::newRow("chiusura: il valore mostrato") << 50.0 << "+5=#" << 55.0;
        QTest::newRow("10 euro in lire") << 0.0 << "10E#" << 19363.0;
        QTest::newRow("1000 lire in euro") << 0.0 << "1000L#" << 0.516;
        QTest::newRow("-1000 lire in euro") << 0.0 << "-1000L#" << -0.517;
        // A digit or a separator after a conversion starts a new number.
        QTest::newRow("cifra dopo conversione") << 0.0 << "10E7#" << 7.0;
        QTest::newRow("separatore dopo conversione") << 0.0 << "10E,5#" << 0.5;
        QTest::newRow("conversione e operazione") << 0.0 << "10E+7==" << 19370.0;
        // An operand that is not a number counts as 0.
        QTest::newRow("meno da solo") << 0.0 << "5+-+2==" << -2.0;
        QTest::newRow("percento due volte") << 0.0 << "5+3%%==" << 0.0015;
    }
    void sequenze() {
        QFETCH(double, inizio);
        QFETCH(QString, tasti);
        QFETCH(double, risultato);
        Copione c;
        QCOMPARE(Calcola(inizio, tasti), risultato);
        QCOMPARE(c.Conta("MsgBox"), 0);
        QVERIFY(!frmCalc::Istanza().isVisible());
    }

    void errori_data() {
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<int>("messaggi");
        QTest::addColumn<double>("risultato");
        QTest::newRow("5 / 0 =") << "5/0=="
                                 << "Errore: divisione per 0" << 1 << 5.0;
        // 32 factors of 10^10: the 31st and the 32nd would leave the doubles.
        const QString fattori = QStringList(32, "9999999999").join("x") + "==";
        QTest::newRow("overflow") << fattori << "Errore: risultato non valido" << 2 << -1.0;
    }
    void errori() {
        QFETCH(QString, tasti);
        QFETCH(QString, messaggio);
        QFETCH(int, messaggi);
        QFETCH(double, risultato);
        Copione c;
        for (int i = 0; i < messaggi; ++i) c.Rispondi("MsgBox", win::Pulsante::OK);
        const double r = Calcola(0, tasti);
        QCOMPARE(c.Conta("MsgBox"), messaggi);
        const auto a = c.Chiamate("MsgBox").first().Argomenti;
        QCOMPARE(a["testo"].toString(), messaggio);
        QCOMPARE(a["titolo"].toString(), "Calcolatrice");
        QCOMPARE(a["icona"].toInt(), int(win::Icona::Esclamazione));
        // The first operand stays: a finite result.
        QVERIFY(std::isfinite(r) && r != 0);
        if (risultato >= 0) QCOMPARE(r, risultato);
    }

    void divisionePerZeroMostraIlPrimo() {
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QString display;
        QCOMPARE(Calcola(0, "5/0=#", &display), 5.0);
        // "#,##0.######" keeps the separator of a whole number.
        QCOMPARE(display, "5,");
        QCOMPARE(Calcola(0, "1234567,5+0,25=#", &display), 1234567.75);
        QCOMPARE(display, "1.234.567,75");
    }

    void finestra() {
        frmCalc& f = frmCalc::Istanza();
        QCOMPARE(f.windowTitle(), "Calcolatrice");
        QStringList operatori;
        for (QPushButton* b : f.Operator) operatori << b->text();
        QCOMPARE(operatori, QStringList({"/", "+", "X", "-", "="}));
        QCOMPARE(f.Number[7]->objectName(), "Number_7");
        QCOMPARE(f.CancelEntry->text(), "C&e");
        QCOMPARE(f.cmdEur2Lit->toolTip(), "Conversione Euro/Lire");
        QCOMPARE(f.cmdLit2Eur->toolTip(), "Conversione Lire/Euro");
        // The entry text and the cancel button are out of sight.
        QVERIFY(f.Readout->geometry().right() < 0 && f.cmdExit->geometry().right() < 0);
    }

    void apriCalcolatrice_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("scritto");
        QTest::newRow("numero, esc") << "12,5"
                                     << "+1=!"
                                     << "12,5";
        QTest::newRow("numero, calcolo") << "12,5"
                                         << "x2=="
                                         << "25";
        QTest::newRow("testo, esc") << "abc"
                                    << "!"
                                    << "0";
        QTest::newRow("vuoto, calcolo") << ""
                                        << "7+8=="
                                        << "15";
    }
    void apriCalcolatrice() {
        QFETCH(QString, testo);
        QFETCH(QString, tasti);
        QFETCH(QString, scritto);
        QWidget finestra;
        auto* casella = new QLineEdit(testo, &finestra);
        finestra.show();
        Comparse p;
        frmCalc& f = frmCalc::Istanza();
        p.Quando("frmCalc", [&f, tasti](QWidget*) { Digita(f, tasti); });
        ApriCalcolatrice(casella);
        QCOMPARE(p.Rimaste(), 0);
        QCOMPARE(casella->text(), scritto);
    }

    // On an amount box the calculator starts from the value the program
    // wrote, whole, and Esc leaves that value as it was; a result is written
    // as typed, for the window's check.
    void apriCalcolatriceSuImporto() {
        QWidget finestra;
        auto* casella = new CasellaMascherata(&finestra);
        casella->ImpostaFormato("#,##0.00");
        finestra.show();
        Comparse p;
        frmCalc& f = frmCalc::Istanza();
        double v = 0;
        for (const char* tasti : {"!", "x2=="}) {
            casella->ImpostaValore(1234.5678);
            p.Quando("frmCalc", [&f, tasti](QWidget*) { Digita(f, tasti); });
            ApriCalcolatrice(casella);
            QCOMPARE(p.Rimaste(), 0);
            QVERIFY(casella->Numerico(&v));
            if (QString(tasti) == "!") {
                QCOMPARE(casella->text(), "1.234,57");
                QCOMPARE(v, 1234.5678);
            } else {
                QCOMPARE(casella->text(), "2469,1356");
                QVERIFY(casella->Digitato());
            }
        }
    }
};

ZOQ_TEST(tst_frmCalc)
#include "tst_frmCalc.moc"
