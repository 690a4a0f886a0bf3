// How one transaction counts in the totals and in its account's balance.
#include <QTest>

#include "platform/errore.h"
#include "register/RegolaTotali.h"
#include "tests/support/registro.h"

// A table of cases feeds RegolaTotali one transaction at a time and compares the EffettoTotali it
// returns: whether it counts, the month and year keys, the transfer flag and the signed amounts.
// Two further slots pin the rounding of the resulting balance and the error raised when a settled
// row lacks its amount or date.
class tst_RegolaTotali : public QObject {
    Q_OBJECT
private slots:
    void regola_data() {
        QTest::addColumn<QVariant>("sal");
        QTest::addColumn<QVariant>("giroconto");
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("conta");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<double>("e");
        QTest::newRow("saldato") << QVariant("*") << QVariant(0) << 0 << true << false << 12.5;
        // Blanks around the settled mark are ignored, and a null transfer reads like 0.
        QTest::newRow("con blank") << QVariant(" *") << QVariant() << 0 << true << false << 12.5;
        // Modo 1 selects Togli, which flips both signs: 12.5 becomes -12.5 and 2.0 becomes -2.0.
        QTest::newRow("tolto") << QVariant("*") << QVariant(0) << 1 << true << false << -12.5;
        QTest::newRow("giroconto") << QVariant("*") << QVariant(17) << 0 << true << true << 12.5;
        QTest::newRow("non saldato") << QVariant() << QVariant(0) << 0 << false << false << 0.0;
        QTest::newRow("altro segno") << QVariant("x") << QVariant(0) << 0 << false << false << 0.0;
    }

    void regola() {
        QFETCH(QVariant, sal);
        QFETCH(QVariant, giroconto);
        QFETCH(int, modo);
        QFETCH(bool, conta);
        QFETCH(bool, flag);
        QFETCH(double, e);
        const EffettoTotali r =
            RegolaTotali(sal, 12.5, 2.0, 3, QDateTime(QDate(2024, 2, 29), QTime(9, 30), Qt::UTC),
                         giroconto, modo == 1 ? VersoTotali::Togli : VersoTotali::Aggiungi);
        QCOMPARE(r.Conta, conta);
        // For a row that does not count, the remaining fields are left unchecked.
        if (!conta) return;
        QCOMPARE(r.RisorsaID.toInt(), 3);
        // 29 February 2024 at 9:30 is filed under the first day of its month and the last day of
        // its year, without the time.
        QCOMPARE(r.DataMese, QDate(2024, 2, 1));
        QCOMPARE(r.DataAnno, QDate(2024, 12, 31));
        QCOMPARE(r.Giroconto, flag);
        QCOMPARE(r.E, e);
        QCOMPARE(r.U, modo == 1 ? -2.0 : 2.0);
    }

    void saldoArrotondato() {
        const EffettoTotali r =
            RegolaTotali("*", 0.2, 0.0, 1, QDate(2024, 1, 1), 0, VersoTotali::Aggiungi);
        QCOMPARE(r.Saldo(40.1), 40.3);
        // The sum 0.323456784 is cut to eight decimals. The gap is wide enough for QCOMPARE's
        // fuzzy comparison to notice a missing rounding.
        QCOMPARE(r.Saldo(0.123456784), 0.32345678);
    }

    void nullSuUnSaldato() {
        for (const auto& [ent, data] :
             {std::pair<QVariant, QVariant>{QVariant(), QDate(2024, 1, 1)}, {1.0, QVariant()}}) {
            // Starting from 0 makes the comparison fail if nothing is thrown.
            long numero = 0;
            try {
                RegolaTotali("*", ent, 0.0, 1, data, 0, VersoTotali::Aggiungi);
            } catch (const Errore& err) {
                numero = err.Number;
            }
            QCOMPARE(numero, 94L);
        }
        // An unsettled row is never read.
        QVERIFY(!RegolaTotali(QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                              QVariant(), VersoTotali::Aggiungi)
                     .Conta);
    }
};

ZOQ_TEST(tst_RegolaTotali)
#include "tst_RegolaTotali.moc"
