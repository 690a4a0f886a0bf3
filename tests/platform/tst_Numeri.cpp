// Numbers read from text: finite values only, and the amount range.
#include "platform/win/CasellaMascherata.h"
#include "platform/win/Numeri.h"
#include "tests/support/registro.h"

#include <QTest>
#include <limits>

Q_DECLARE_METATYPE(win::Lettura)

namespace {

const QString kZeri310 = QStringLiteral("1") + QString(310, '0');

}  // namespace

class tst_Numeri : public QObject {
    Q_OBJECT
private slots:
    void testi_data() {
        using L = win::Lettura;
        QTest::addColumn<QString>("testo");
        QTest::addColumn<L>("lettura");
        QTest::addColumn<bool>("importo");
        QTest::addColumn<double>("valore");
        // As Italians type them.
        QTest::newRow("virgola") << "1234,56" << L::Numero << true << 1234.56;
        QTest::newRow("negativo") << " -3,5 " << L::Numero << true << -3.5;
        QTest::newRow("migliaia") << "1.234" << L::Numero << true << 1234.0;
        QTest::newRow("gruppi e decimali") << "1.234,56" << L::Numero << true << 1234.56;
        QTest::newRow("esponente") << "-1.234,5e2" << L::Numero << true << -123450.0;
        QTest::newRow("non numero") << "1,234,56" << L::Testo << false << 0.0;
        QTest::newRow("parola") << "infinito" << L::Testo << false << 0.0;
        // Too small for a double: 0.
        QTest::newRow("minuscolo") << "1e-400" << L::Numero << true << 0.0;
        QTest::newRow("minuscolo senza esponente")
            << QStringLiteral("0,") + QString(400, '0') + '1' << L::Numero << true << 0.0;
        // Beyond a double, or spelt out as no finite number.
        QTest::newRow("310 zeri") << kZeri310 << L::NonFinito << false << 0.0;
        QTest::newRow("310 zeri negativo") << '-' + kZeri310 << L::NonFinito << false << 0.0;
        QTest::newRow("1e400") << "1e400" << L::NonFinito << false << 0.0;
        QTest::newRow("-1e400") << "-1e400" << L::NonFinito << false << 0.0;
        QTest::newRow("decimali e1e400") << "0,001e400" << L::NonFinito << false << 0.0;
        QTest::newRow("esponente enorme")
            << "1e99999999999999999999" << L::NonFinito << false << 0.0;
        QTest::newRow("nan") << "nan" << L::NonFinito << false << 0.0;
        QTest::newRow("inf") << "inf" << L::NonFinito << false << 0.0;
        QTest::newRow("-inf") << " -Inf " << L::NonFinito << false << 0.0;
        QTest::newRow("Infinity") << "Infinity" << L::NonFinito << false << 0.0;
        // A double, but beyond the amount range.
        QTest::newRow("1e300") << "1e300" << L::Numero << false << 1e300;
        QTest::newRow("massimo") << "922.337.203.685.477,5807" << L::Numero << true
                                 << win::kImportoMassimo;
        QTest::newRow("minimo") << "-922337203685477,5807" << L::Numero << true
                                << -win::kImportoMassimo;
        QTest::newRow("oltre il massimo")
            << "922337203685478" << L::Numero << false << 922337203685478.0;
    }
    void testi() {
        QFETCH(QString, testo);
        QFETCH(win::Lettura, lettura);
        QFETCH(bool, importo);
        QFETCH(double, valore);
        const QLocale italiano(QLocale::Italian, QLocale::Italy);
        const bool numerico = lettura == win::Lettura::Numero;
        double v = -1;
        QCOMPARE(win::LeggiNumero(testo, &v, italiano), lettura);
        QCOMPARE(v, numerico ? valore : -1.0);  // no number leaves the value alone
        QCOMPARE(win::TestoNumerico(testo, nullptr, italiano), numerico);
        v = -1;
        QCOMPARE(win::TestoImporto(testo, &v, italiano), importo);
        QCOMPARE(v, importo ? valore : -1.0);
        QCOMPARE(NumeroMascherato(testo, nullptr, italiano), numerico);
    }

    // A value written into the box is read back as given: one no amount can
    // be is refused there too.
    void casellaImporto() {
        CasellaMascherata c;
        c.ImpostaFormato("#,##0.00");
        double v = 0;
        c.ImpostaValore(std::numeric_limits<double>::infinity());
        QVERIFY(!c.Importo(&v));
        c.ImpostaValore(1e300);
        QVERIFY(c.Numerico(&v));
        QVERIFY(!c.Importo(&v));
        c.setText("1.234,56");
        QVERIFY(c.Importo(&v));
        QCOMPARE(v, 1234.56);
        QVERIFY(!win::ImportoNeiLimiti(std::numeric_limits<double>::quiet_NaN()));
    }
};

ZOQ_TEST(tst_Numeri)
#include "tst_Numeri.moc"
