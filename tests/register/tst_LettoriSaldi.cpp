// The readers of balances and totals.
#include <QTest>

#include "archives/RiorganizzazioneArchivio.h"
#include "register/LettoriSaldi.h"
#include "startup/modGenerale.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Account 1 "Banca" in EUR, opening balance 1000; account 2 "Dollari" in a
// currency worth 0.8, opening balance 100.
void Risorse(ArchivioAperto& a) {
    jet::Database& db = a.db();
    // The inserts rely on the ids the tables hand out: this currency is the ValutaID 2 that the
    // second account names, and the two accounts are the 1 and 2 the tests pass as risorsa.
    db.Execute("INSERT INTO T_Valute (Desc, Valuta, cambio) VALUES ('Dollaro','$',0.8)");
    // Saldo differs from SaldoIni, so a reader that took one for the other would give 500 instead
    // of 1000.
    db.Execute(
        "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES "
        "('Banca',10,1,1000,500)");
    db.Execute(
        "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES "
        "('Dollari',10,2,100,100)");
}

// The date decides what a row stands for: the first of a month for that month's total, 31 December
// for the whole year's.
void Totale(ArchivioAperto& a, int risorsa, const QDate& d, bool giroconto, double e, double u) {
    a.db().Execute("INSERT INTO T_Totali (RisorsaID, dtA, Giroconto, Ent, Usc) VALUES (?,?,?,?,?)",
                   {risorsa, d, giroconto, e, u});
}

// Only "*" in sal marks a movement as settled; "x", an empty text and null all count as unsettled.
// A giroconto other than 0 makes the row a transfer leg.
void Movimento(ArchivioAperto& a, int risorsa, const QDate& d, double e, double u,
               const QVariant& sal, int giroconto = 0) {
    a.db().Execute(
        "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto) VALUES (?,?,?,?,?,?)",
        {d, risorsa, e, u, sal, giroconto});
}

// Collects the procedure name of each error reported while it lives. The handler holds this
// object's address, so the object must stay where it was built and outlive the calls under test.
struct Rapporti {
    QStringList procedure;
    Rapporti() {
        ImpostaSegnalatoreErrori(
            [this](long, const QString&, const QString& procedura) { procedure << procedura; });
    }
    // An empty handler replaces the lambda, which would otherwise write to a destroyed list in the
    // tests that follow.
    ~Rapporti() { ImpostaSegnalatoreErrori({}); }
};

}  // namespace

class tst_LettoriSaldi : public QObject {
    Q_OBJECT
private slots:
    // A balance is the opening amount, plus the year rows of earlier years, plus the month rows of
    // the asked year up to the asked month. Transfer rows count as well.
    void saldiReadDaiTotali() {
        ArchivioAperto a;
        Risorse(a);
        // Month rows of earlier years are never read, nor the year row of
        // the year asked.
        Totale(a, 1, QDate(2003, 5, 1), false, 10, 0);
        Totale(a, 1, QDate(2003, 12, 31), false, 300, 100);
        Totale(a, 2, QDate(2003, 7, 1), false, 5, 0);
        Totale(a, 2, QDate(2003, 12, 31), false, 40, 0);
        Totale(a, 1, QDate(2004, 12, 31), true, 0, 50);
        Totale(a, 2, QDate(2004, 12, 31), true, 50, 0);
        Totale(a, 1, QDate(2005, 1, 1), false, 20, 5);
        Totale(a, 2, QDate(2005, 1, 1), false, 1, 0);
        Totale(a, 1, QDate(2005, 2, 1), false, 7, 0);
        Totale(a, 1, QDate(2005, 12, 31), false, 999, 1);

        // Year 2003 gives 300-100=200, the 2004 transfer -50, January 20-5=15: 1165 in all.
        // February's 7 is left out here and comes in with the next check.
        QCOMPARE(SaldiRead(QDate(2005, 1, 15), 1), 1000 + 200 - 50 + 15.0);
        QCOMPARE(SaldiRead(QDate(2005, 2, 28), 1), 1000 + 200 - 50 + 15 + 7.0);
        QCOMPARE(SaldiRead(QDate(2005, 1, 15), 2), 100 + 40 + 50 + 1.0);
        // For account 0 every account is summed, each at its currency's rate: 1165 + 191*0.8 =
        // 1317.8.
        QCOMPARE(SaldiRead(QDate(2005, 1, 15), 0),
                 1000 + 100 * 0.8 + (200 - 50 + 15) + (40 + 50 + 1) * 0.8);
        QCOMPARE(SaldiRead(QDate(2003, 3, 1), 1), 1000.0);  // nothing before
        QCOMPARE(SaldiRead(QDate(2005, 1, 15), 99), 0.0);   // no such account
    }

    // The day within the month makes no difference: the balance is the one at the month's end, so
    // 1, 17 and 31 March share the same fine.
    void saldiReadDaiMovimenti_data() {
        QTest::addColumn<QDate>("giorno");
        QTest::addColumn<QDate>("fine");
        QTest::newRow("1 marzo") << QDate(2005, 3, 1) << QDate(2005, 3, 31);
        QTest::newRow("17 marzo") << QDate(2005, 3, 17) << QDate(2005, 3, 31);
        QTest::newRow("31 marzo") << QDate(2005, 3, 31) << QDate(2005, 3, 31);
        QTest::newRow("dicembre") << QDate(2005, 12, 2) << QDate(2005, 12, 31);
    }

    void saldiReadDaiMovimenti() {
        QFETCH(QDate, giorno);
        QFETCH(QDate, fine);
        ArchivioAperto a;
        Copione c;
        Risorse(a);
        // The dates sit on the edges of months and years, where a wrong comparison would take in
        // or drop a row.
        const QDate date[] = {QDate(2003, 6, 30),  QDate(2004, 12, 31), QDate(2005, 1, 1),
                              QDate(2005, 3, 1),   QDate(2005, 3, 31),  QDate(2005, 4, 1),
                              QDate(2005, 12, 31), QDate(2006, 1, 1)};
        int n = 0;
        for (const QDate& d : date) {
            ++n;
            Movimento(a, 1, d, 10 * n, 3 * n, "*");
            Movimento(a, 1, d, 0, 7 * n, "*", 40 + n);  // a transfer leg
            Movimento(a, 1, d, 1000, 0, QVariant());    // unsettled
            Movimento(a, 2, d, 5, 0, "*");
        }
        // Movimento writes to T_Mov alone and no totals are added by hand, so the archive is
        // reorganised before the balance is asked.
        RiorganizzaArchivio(false);
        // The expected figure comes straight from the movements: settled ones only, transfer legs
        // included, up to and including the month's last day.
        const double atteso =
            1000 + a.Valore(
                        "SELECT sum(Ent-Usc) FROM T_Mov WHERE sal='*' AND RisorsaID=1 "
                        "AND dtA<=?",
                        {fine})
                       .toDouble();
        QCOMPARE(SaldiRead(giorno, 1), atteso);
    }

    void totaliRead_data() {
        QTest::addColumn<QDate>("giorno");
        QTest::addColumn<int>("risorsa");
        QTest::addColumn<bool>("anno");
        QTest::addColumn<bool>("giroconti");
        QTest::addColumn<double>("entrate");
        QTest::addColumn<double>("uscite");
        const QDate primo(2005, 3, 1);
        QTest::newRow("non il primo del mese")
            << QDate(2005, 3, 15) << 1 << false << false << 0.0 << 0.0;
        // For one account the transfers are part of its movements: 100+20 in, 30+0 out. Over all
        // accounts they are left out, and the dollars converted: 100+10*0.8=108 in.
        QTest::newRow("risorsa, tutto") << primo << 1 << false << false << 120.0 << 30.0;
        QTest::newRow("risorsa, giroconti") << primo << 1 << false << true << 20.0 << 0.0;
        QTest::newRow("tutte, senza giroconti") << primo << 0 << false << false << 108.0 << 30.0;
        // The 20 dollars that left account 2 count as 20*0.8=16.
        QTest::newRow("tutte, giroconti") << primo << 0 << false << true << 20.0 << 16.0;
        // For a year any day will do, whereas a month is found only by its first day: 15 March
        // gives zeros.
        QTest::newRow("anno") << QDate(2005, 7, 20) << 1 << true << false << 500.0 << 300.0;
    }

    void totaliRead() {
        QFETCH(QDate, giorno);
        QFETCH(int, risorsa);
        QFETCH(bool, anno);
        QFETCH(bool, giroconti);
        QFETCH(double, entrate);
        QFETCH(double, uscite);
        ArchivioAperto a;
        Risorse(a);
        const QDate primo(2005, 3, 1);
        Totale(a, 1, primo, false, 100, 30);
        Totale(a, 1, primo, true, 20, 0);
        Totale(a, 2, primo, false, 10, 0);
        Totale(a, 2, primo, true, 0, 20);
        Totale(a, 1, QDate(2005, 12, 31), false, 500, 300);
        // Starting from -1 shows that TotaliRead overwrites both amounts, even when it finds
        // nothing.
        double e = -1, u = -1;
        TotaliRead(giorno, risorsa, anno ? PeriodoTotali::Anno : PeriodoTotali::Mese,
                   giroconti ? TotaliDi::SoloGiroconti : TotaliDi::Movimenti, e, u);
        QCOMPARE(e, entrate);
        QCOMPARE(u, uscite);
    }

    void calcolaTotaliMese() {
        ArchivioAperto a;
        Risorse(a);
        Movimento(a, 1, QDate(2005, 3, 1), 100, 0, "*");
        Movimento(a, 1, QDate(2005, 3, 10), 50, 0, "x");
        Movimento(a, 1, QDate(2005, 3, 31), 0, 20, QVariant());
        Movimento(a, 1, QDate(2005, 3, 12), 0, 30, "*", 9);  // transfer leg
        Movimento(a, 2, QDate(2005, 3, 5), 10, 0, "*");
        Movimento(a, 1, QDate(2005, 4, 1), 7, 0, "*");

        double es = 0, us = 0, en = 0, un = 0;
        // The amounts come back as settled in, settled out, unsettled in, unsettled out. Any day
        // of March stands for the whole month; the "x" movement falls among the unsettled, and the
        // transfer leg's 30 is the settled out.
        CalcolaTotaliMese(QDate(2005, 3, 20), 1, es, us, en, un);
        QCOMPARE(QList<double>({es, us, en, un}), QList<double>({100, 30, 50, 20}));
        es = us = en = un = 0;
        // Over all accounts the transfer leg drops out, so settled out is 0, and settled in
        // becomes 100+10*0.8=108.
        CalcolaTotaliMese(QDate(2005, 3, 20), 0, es, us, en, un);
        QCOMPARE(QList<double>({es, us, en, un}), QList<double>({108, 0, 50, 20}));
        // The four amounts accumulate over calls.
        CalcolaTotaliMese(QDate(2005, 4, 2), 0, es, us, en, un);
        QCOMPARE(QList<double>({es, us, en, un}), QList<double>({115, 0, 50, 20}));
    }

    void totaliNonSaldati() {
        ArchivioAperto a;
        Risorse(a);
        Movimento(a, 1, QDate(2005, 3, 1), 3, 0, "");
        Movimento(a, 1, QDate(2005, 3, 31), 0, 4, QVariant());
        Movimento(a, 1, QDate(2005, 3, 15), 6, 0, "*");
        Movimento(a, 1, QDate(2005, 4, 1), 5, 0, QVariant());
        Movimento(a, 1, QDate(2005, 3, 20), 0, 8, QVariant(), 3);  // transfer leg
        Movimento(a, 2, QDate(2005, 3, 2), 10, 0, QVariant());
        double e = -1, u = -1;
        // Both end days are included. Out is 4 plus the transfer's 8; the settled 6 and April's 5
        // stay out.
        TotaliNonSaldati(QDate(2005, 3, 1), QDate(2005, 3, 31), 1, e, u);
        QCOMPARE(e, 3.0);
        QCOMPARE(u, 12.0);
        // The amounts are not reset first, since each call replaces them. With all accounts the
        // transfer's 8 is dropped, leaving 4.
        TotaliNonSaldati(QDate(2005, 3, 1), QDate(2005, 3, 31), 0, e, u);
        QCOMPARE(e, 3 + 10 * 0.8);
        QCOMPARE(u, 4.0);
    }

    // Read from the account's stored Saldo, with no movements or totals in the archive; account 0
    // adds the accounts up in converted amounts.
    void saldoRisREAD() {
        ArchivioAperto a;
        Risorse(a);
        QCOMPARE(SaldoRisREAD(1), 500.0);
        QCOMPARE(SaldoRisREAD(2), 100.0);
        QCOMPARE(SaldoRisREAD(0), 500 + 100 * 0.8);
    }

    // One account without a currency makes the sum over all accounts 0 rather than a partial
    // figure, and each reader reports the error once under its own name.
    void valutaMancante() {
        ArchivioAperto a;
        Risorse(a);
        a.db().Execute(
            "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES "
            "('Senza',10,NULL,5,5)");
        Rapporti r;
        QCOMPARE(SaldoRisREAD(0), 0.0);
        QCOMPARE(SaldiRead(QDate(2005, 1, 1), 0), 0.0);
        QCOMPARE(r.procedure, QStringList({"LettoriSaldi!SaldoRisREAD", "LettoriSaldi!SaldiRead"}));
        // One account is never converted.
        QCOMPARE(SaldoRisREAD(3), 5.0);
        // Still two reports: reading the single account raised none.
        QCOMPARE(r.procedure.size(), 2);
    }
};

ZOQ_TEST(tst_LettoriSaldi)
#include "tst_LettoriSaldi.moc"
