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
        // The amount boxes' reading agrees, but for a lone group of thousands,
        // which reads two ways there (a "." typed is the decimal point).
        QCOMPARE(NumeroMascherato(testo, nullptr, italiano),
                 numerico && testo != QLatin1String("1.234"));
    }

    // Texts of files other programs wrote, in either convention, whatever
    // the locale: never an amount other than the text says in one of them.
    void importati_data() {
        using L = win::Lettura;
        QTest::addColumn<QString>("testo");
        QTest::addColumn<L>("lettura");
        QTest::addColumn<double>("valore");
        // Italian: "." groups thousands, "," is the decimal.
        QTest::newRow("migliaia") << "1.234" << L::Numero << 1234.0;
        QTest::newRow("milioni e decimali") << "1.234.567,89" << L::Numero << 1234567.89;
        QTest::newRow("virgola") << " -12,5 " << L::Numero << -12.5;
        QTest::newRow("virgola tre cifre") << "1,234" << L::Numero << 1.234;
        QTest::newRow("virgola iniziale") << ",5" << L::Numero << 0.5;
        QTest::newRow("1.005") << "1.005" << L::Numero << 1005.0;
        QTest::newRow("esponente") << "+1,5e3" << L::Numero << 1500.0;
        // English: one "." not followed by a group of three is the decimal.
        QTest::newRow("punto") << "12.34" << L::Numero << 12.34;
        QTest::newRow("pandas") << "20.0" << L::Numero << 20.0;
        QTest::newRow("una cifra") << "7.5" << L::Numero << 7.5;
        QTest::newRow("zero e tre cifre") << "0.500" << L::Numero << 0.5;
        QTest::newRow("primo gruppo lungo") << "1234.567" << L::Numero << 1234.567;
        QTest::newRow("virgole e punto") << "2,500.00" << L::Numero << 2500.0;
        QTest::newRow("milioni inglesi") << "-1,234,567.89" << L::Numero << -1234567.89;
        QTest::newRow("intero") << "1000" << L::Numero << 1000.0;
        // Neither.
        for (const char* t :
             {"1.23.4", "1,2,3", "1,234,567", "1.234,5,6", "1,23.45", "1234.567,8", "1..234",
              "12.345.6", "1 234", "€ 1.234,56", "=10.5+2.25", "12,5 %", "1e", ".", "-", ""})
            QTest::newRow(t) << QString(t) << L::Testo << 0.0;
        QTest::newRow("1e400") << "1e400" << L::NonFinito << 0.0;
        QTest::newRow("nan") << "NaN" << L::NonFinito << 0.0;
    }
    void importati() {
        QFETCH(QString, testo);
        QFETCH(win::Lettura, lettura);
        QFETCH(double, valore);
        double v = -1;
        QCOMPARE(win::LeggiNumeroImportato(testo, &v), lettura);
        QCOMPARE(v, lettura == win::Lettura::Numero ? valore : -1.0);
    }

    // Amount texts as programs write them, "CHF" the archive's main
    // currency's symbol: a currency sign before or after, with or without a
    // blank (U+00A0, U+202F too), a minus before the sign or the number,
    // brackets for a negative. A text that reads two ways follows the
    // file's convention when the file shows only the English one; one that
    // reads one way keeps it.
    void importiImportati_data() {
        using L = win::Lettura;
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("italiana");  // the conventions the file shows
        QTest::addColumn<bool>("inglese");
        QTest::addColumn<L>("lettura");
        QTest::addColumn<double>("valore");
        const struct {
            const char* testo;
            double valore;
        } valuta[] = {{"€ 1.234,56", 1234.56},
                      {"€1.234,56", 1234.56},
                      {"1.234,56 €", 1234.56},
                      {"1.234,56€", 1234.56},
                      {"1.234,56\u00A0€", 1234.56},
                      {"€\u202F5", 5},
                      {"-€ 1.234,56", -1234.56},
                      {"- € 5", -5},
                      {"€ -5", -5},
                      {"-5 €", -5},
                      {"+€ 5", 5},
                      {"(123,45)", -123.45},
                      {"(€ 5,50)", -5.5},
                      {"€ (5,50)", -5.5},
                      {"( 5 € )", -5},
                      {"CHF 12.50", 12.5},
                      {"12,50 chf", 12.5},
                      {"€ 2,500.00", 2500},
                      {"  12,5  ", 12.5},
                      {"1.234", 1234}};
        for (const auto& v : valuta)
            QTest::newRow(v.testo)
                << QString::fromUtf8(v.testo) << false << false << L::Numero << v.valore;
        for (const char* t :
             {"€", "€ €", "€ 5 €", "CHF 5 €", "-€ -5", "-(5)", "(-5)", "-€ (5)", "$ 5", "5 $",
              "EUR 5", "€ dieci", "()", "(5", "5)", "€-", "1 234,56 €", "5 € 5"})
            QTest::newRow(t) << QString::fromUtf8(t) << false << false << L::Testo << 0.0;
        QTest::newRow("€ inf") << "€ inf" << false << false << L::NonFinito << 0.0;
        const struct {
            const char* testo;
            bool italiana, inglese;
            double valore;
        } file[] = {
            {"1.234", false, true, 1.234},       {"1.234", true, false, 1234},
            {"1.234", true, true, 1234},         {"1,234", false, true, 1234},
            {"1,234", true, true, 1.234},        {"-2.125", false, true, -2.125},
            {"€ 1.005", false, true, 1.005},     {"(1,234)", false, true, -1234},
            {"12.34", true, false, 12.34},       {"1.234,5", false, true, 1234.5},
            {"1.234.567", false, true, 1234567}, {"0.500", true, false, 0.5},
        };
        for (const auto& f : file)
            QTest::newRow(
                qPrintable(QStringLiteral("%1 in un file %2%3")
                               .arg(f.testo, f.italiana ? "I" : "", f.inglese ? "E" : "")))
                << QString::fromUtf8(f.testo) << f.italiana << f.inglese << L::Numero << f.valore;
    }
    void importiImportati() {
        QFETCH(QString, testo);
        QFETCH(bool, italiana);
        QFETCH(bool, inglese);
        QFETCH(win::Lettura, lettura);
        QFETCH(double, valore);
        double v = -1;
        QCOMPARE(win::LeggiImportoImportato(testo, &v, "CHF", {italiana, inglese}), lettura);
        QCOMPARE(v, lettura == win::Lettura::Numero ? valore : -1.0);
    }

    // The convention an amount text shows: only one that reads one way.
    void convenzioni_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("italiana");
        QTest::addColumn<bool>("inglese");
        for (const char* t : {"12.75", "20.0", "0.125", ".5", "1234.567", "2,500.00", "-1,234.5",
                              "€ 1,234.56", "(3.5)"})
            QTest::newRow(t) << QString::fromUtf8(t) << false << true;
        for (const char* t :
             {"12,5", "1.234,56", "1.234.567", ",5", "0,500", "1234,567", "1.234,56 €"})
            QTest::newRow(t) << QString::fromUtf8(t) << true << false;
        for (const char* t : {"1.234", "1,234", "1.005", "-12,500", "1000", "dieci", "1e5",
                              "1.23.4", "1,234,567", "1e400", "€"})
            QTest::newRow(t) << QString::fromUtf8(t) << false << false;
    }
    void convenzioni() {
        QFETCH(QString, testo);
        QFETCH(bool, italiana);
        QFETCH(bool, inglese);
        const win::Convenzioni c = win::ConvenzioneImporto(testo, "CHF");
        QCOMPARE(c.italiana, italiana);
        QCOMPARE(c.inglese, inglese);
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
