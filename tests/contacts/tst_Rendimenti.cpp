// The return figures apart from the windows: the investment's profit,
// percentage, days and simple annual rate, and the compound return.
#include <QTest>
#include <cmath>

#include "contacts/Rendimenti.h"
#include "tests/support/registro.h"

// Qt Test stores table cells as metatypes, so the optionals need declaring before they can be
// columns. A cell must have exactly its column's type, hence OD(4) in the rows and not a bare 4.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QDate>)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {
// 2023 has 365 days and 2024, a leap year, 366, so the first to the last is 731 days.
const QDate k2023(2023, 1, 1), k2024(2024, 1, 1), k2025(2025, 1, 1);
using OD = std::optional<double>;
using ODa = std::optional<QDate>;
}  // namespace

class tst_Rendimenti : public QObject {
    Q_OBJECT

private slots:
    void rendimento_data() {
        QTest::addColumn<OD>("ci");
        QTest::addColumn<OD>("cf");
        QTest::addColumn<double>("costi");  // taxes; income is 500
        QTest::addColumn<ODa>("inizio");
        QTest::addColumn<ODa>("fine");
        QTest::addColumn<bool>("risultato");
        QTest::addColumn<double>("utile");
        QTest::addColumn<double>("percentuale");
        QTest::addColumn<std::optional<qint64>>("giorni");
        QTest::addColumn<OD>("tasso");
        const std::optional<qint64> nessuno;
        // Profit is 10000 - 10000 + 500 - 100 = 400, which is 4% of the initial capital; over 365
        // days the annual rate is the same 4.
        QTest::newRow("un anno") << OD(10000) << OD(10000) << 100.0 << ODa(k2023) << ODa(k2024)
                                 << true << 400.0 << 4.0 << std::optional<qint64>(365) << OD(4);
        // The rate is profit * 36500 / (days * capital), here about 1.997: the year counts as 365
        // days even across a leap year.
        QTest::newRow("due anni") << OD(10000) << OD(10000) << 100.0 << ODa(k2023) << ODa(k2025)
                                  << true << 400.0 << 4.0 << std::optional<qint64>(731)
                                  << OD(400.0 * 36500 / (731 * 10000.0));
        // One day scales up by the full 365: 400 * 36500 / 10000 = 1460.
        QTest::newRow("un giorno") << OD(10000) << OD(10000) << 100.0 << ODa(k2023)
                                   << ODa(k2023.addDays(1)) << true << 400.0 << 4.0
                                   << std::optional<qint64>(1) << OD(1460);
        // An end before the start is no period: neither days nor rate.
        QTest::newRow("fine prima") << OD(10000) << OD(10000) << 100.0 << ODa(k2024)
                                    << ODa(k2023) << true << 400.0 << 4.0 << nessuno << OD();
        // No days, no annual rate.
        QTest::newRow("stesso giorno") << OD(10000) << OD(10000) << 100.0 << ODa(k2023)
                                       << ODa(k2023) << true << 400.0 << 4.0
                                       << std::optional<qint64>(0) << OD();
        // With no capital to divide by, percentage and rate are 0 and present, while the profit of
        // 500 still counts.
        QTest::newRow("capitale zero") << OD(0) << OD(0) << 0.0 << ODa(k2023) << ODa(k2024)
                                       << true << 500.0 << 0.0 << std::optional<qint64>(365)
                                       << OD(0);
        QTest::newRow("una data") << OD(10000) << OD(10500) << 0.0 << ODa(k2023) << ODa()
                                  << true << 1000.0 << 10.0 << nessuno << OD();
        // Without either capital there is no result at all; the zeros after false only fill the
        // columns and are not compared.
        QTest::newRow("senza capitale finale") << OD(10000) << OD() << 0.0 << ODa() << ODa()
                                               << false << 0.0 << 0.0 << nessuno << OD();
        QTest::newRow("senza capitale iniziale") << OD() << OD(1) << 0.0 << ODa() << ODa()
                                                 << false << 0.0 << 0.0 << nessuno << OD();
        // The difference of the capitals, 2e308, exceeds the largest double (about 1.8e308), so no
        // result is given.
        QTest::newRow("trabocca") << OD(-1e308) << OD(1e308) << 0.0 << ODa() << ODa() << false
                                  << 0.0 << 0.0 << nessuno << OD();
        // Here the profit, about 1e300, is finite, but dividing it by 1e-320 overflows.
        QTest::newRow("percentuale infinita")
            << OD(1e-320) << OD(1e300) << 0.0 << ODa() << ODa() << false << 0.0 << 0.0
            << nessuno << OD();
    }
    void rendimento() {
        QFETCH(OD, ci);
        QFETCH(OD, cf);
        QFETCH(double, costi);
        QFETCH(ODa, inizio);
        QFETCH(ODa, fine);
        QFETCH(bool, risultato);
        DatiInvestimento d{ci, cf, 500, costi, 0, 0, inizio, fine};
        const auto r = CalcolaRendimento(d);
        QCOMPARE(r.has_value(), risultato);
        if (!r) return;
        // QTEST compares with the current row's column of that name. Plain doubles are compared
        // with a tolerance, but the rate, being an optional, must equal the expected value
        // exactly.
        QTEST(r->utile, "utile");
        QTEST(r->percentuale, "percentuale");
        QTEST(r->giorni, "giorni");
        QTEST(r->tasso, "tasso");
    }

    // Every cost counts against the profit, in its place.
    void ogniCosto() {
        // 150 - 100 + 20 - 1 - 2 - 3 = 64. The three costs differ, so leaving one out would give
        // 65, 66 or 67.
        const auto r = CalcolaRendimento({100.0, 150.0, 20, 1, 2, 3, {}, {}});
        QVERIFY(r);
        QCOMPARE(r->utile, 64.0);
    }

    void ren_data() {
        QTest::addColumn<double>("tasso");
        QTest::addColumn<int>("mesi");
        QTest::addColumn<OD>("atteso");
        // n is the number of periods in a year, 12 / mesi: at 5% every six months, 100 * (1.025^2
        // - 1) = 5.0625.
        const auto composto = [](double R, int n) { return 100 * (std::pow(1 + R / n / 100, n) - 1); };
        QTest::newRow("annuale") << 5.0 << 12 << OD(5.0);
        QTest::newRow("semestrale") << 5.0 << 6 << OD(composto(5, 2));
        QTest::newRow("quadrimestrale") << 5.0 << 4 << OD(composto(5, 3));
        QTest::newRow("trimestrale") << 5.0 << 3 << OD(composto(5, 4));
        QTest::newRow("bimestrale") << 5.0 << 2 << OD(composto(5, 6));
        QTest::newRow("mensile") << 5.0 << 1 << OD(composto(5, 12));
        QTest::newRow("zero") << 0.0 << 1 << OD(0.0);
        QTest::newRow("negativo") << -5.0 << 12 << OD(-5.0);
        // A monthly factor of about 8e304 raised to the 12th power overflows, so no value is
        // expected.
        QTest::newRow("trabocca") << 1e308 << 1 << OD();
        // Five months do not divide a year into whole periods.
        QTest::newRow("intervallo impossibile") << 5.0 << 5 << OD();
    }
    void ren() {
        QFETCH(double, tasso);
        QFETCH(int, mesi);
        QFETCH(OD, atteso);
        const auto r = CalcolaREN(tasso, mesi);
        // A mismatch ends the test here, so atteso holds a value whenever r does below.
        QCOMPARE(r.has_value(), atteso.has_value());
        if (r) QVERIFY2(std::abs(*r - *atteso) < 1e-12, qPrintable(QString::number(*r, 'g', 17)));
    }
};

ZOQ_TEST(tst_Rendimenti)
#include "tst_Rendimenti.moc"
