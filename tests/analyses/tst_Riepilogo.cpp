// The summary computation and its grid: periods and their headings, the
// worked example, the layout of each kind, averages and signs, accounts and
// currencies, the five filters, the order of first appearance and the
// capacities.
#include <QTest>
#include <functional>
#include <memory>

#include "analyses/Riepilogo.h"
#include "platform/grid/F1Book.h"
#include "startup/modUtilKTV.h"
#include "tests/analyses/Riepiloghi.h"
#include "tests/support/registro.h"

using namespace zoqtest;
using namespace riepilogo;

namespace {

const grid::Formato& Fmt(F1Book* g, int r, int c) { return g->Foglio().formatoCella(r, c); }

// Three periods of one type; the years as the year lists hold them.
Criteri Tre(const QString& tipo, const QString& tipoPeriodo, const QStringList& voci,
            const QStringList& anni) {
    // TipoDaVoce returns an optional that is dereferenced here, so tipo has to be a known kind.
    // Both lists need three entries; a slot left out is passed as Nessuno, still with a year
    // beside it.
    Criteri c{*TipoDaVoce(tipo), {}};
    for (int i = 0; i < 3; ++i) c.periodi.push_back(PeriodoTre(tipoPeriodo, voci[i], anni[i]));
    return c;
}

Criteri PrimoTrimestre(const QString& tipo) {
    return Tre(tipo, "Mese", {"Gennaio", "Febbraio", "Marzo"}, {"2024", "2024", "2024"});
}

// What one calculation leaves behind: the table as computed and the grid as written, so a test can
// check either. Pointers taken with grd.get() hold as long as an Esito sharing the grid remains.
struct Esito {
    std::shared_ptr<F1Book> grd = std::make_shared<F1Book>();
    Tabella tabella;
    int righe = 0;  // rows read
    QStringList riga(int r) const { return RigaRiepilogo(grd.get(), r); }
    int ultima() const { return grd->UltimaRiga(); }
};

// Computes the table, prepares the grid, then writes the rows. The callback raises righe once per
// call, which lets tests see how many transactions were read. The currency name for the totals
// follows the account filter: EUR without one, USD with the dollar account.
Esito Calcola(const Criteri& c) {
    Esito e;
    e.tabella = riepilogo::Calcola(c, {}, [&] { ++e.righe; });
    PreparaGriglia(e.grd.get(), c);
    // With no items the grid is only prepared and its rows are not written, so tests of empty
    // results look at tabella.voci.
    if (!e.tabella.voci.empty())
        ScriviGriglia(e.grd.get(), c, e.tabella, DescValutaRisorsa(c.risorsa));
    return e;
}

}  // namespace

// The two tests on periods and lists work without an archive. The others build an
// ArchivioRiepiloghi first and adjust its rows; Calcola reads the data anew at each call, so a
// test may add transactions between two calculations and compare the results.
class tst_Riepilogo : public QObject {
    Q_OBJECT
private slots:
    // Each row feeds one run of periodi: kind, entry and year go in, the two dates and the heading
    // come out. The month ends include 29 February in the leap year 2004 and 28 February in 2023.
    void periodi_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QDate>("dal");
        QTest::addColumn<QDate>("al");
        QTest::addColumn<QString>("titolo");
        QTest::newRow("trimestre") << "Trimestre" << "Apr-Giu" << "2005" << QDate(2005, 4, 1)
                                   << QDate(2005, 6, 30) << "Apr-Giu 05";
        QTest::newRow("bimestre bisestile") << "Bimestre" << "Gen-Feb" << "2004"
                                            << QDate(2004, 1, 1) << QDate(2004, 2, 29)
                                            << "Gen-Feb 04";
        QTest::newRow("anno") << "Anno" << "Gen-Dic" << "2010" << QDate(2010, 1, 1)
                              << QDate(2010, 12, 31) << "Gen-Dic 10";
        QTest::newRow("quadrimestre") << "Quadrimestre" << "Set-Dic" << "1999" << QDate(1999, 9, 1)
                                      << QDate(1999, 12, 31) << "Set-Dic 99";
        QTest::newRow("mese") << "Mese" << "Febbraio" << "2023" << QDate(2023, 2, 1)
                              << QDate(2023, 2, 28) << "Feb 23";
        QTest::newRow("nessuno") << "Trimestre" << "- < Nessuno > -" << "2005" << QDate()
                                 << QDate() << " ";
    }
    void periodi() {
        QFETCH(QString, tipo);
        QFETCH(QString, voce);
        QFETCH(QString, anno);
        QFETCH(QDate, dal);
        QFETCH(QDate, al);
        QFETCH(QString, titolo);
        const Periodo p = PeriodoTre(tipo, voce, anno);
        // An invalid expected start stands for a period not in use, so the "nessuno" row also
        // checks that usato is false, that both dates are invalid and that the heading is a single
        // space, not an empty text.
        QCOMPARE(p.usato, dal.isValid());
        QCOMPARE(p.dal, dal);
        QCOMPARE(p.al, al);
        QCOMPARE(p.titolo, titolo);
    }

    void dodiciMesiEListe() {
        QStringList titoli;
        // Offsets 0 to 11 count from the starting month: from March 2005, offset 9 is December
        // 2005 and offset 10 is January 2006, so the heading's year has to change within the run.
        for (int p = 0; p < 12; ++p) titoli << PeriodoDodiciMesi(3, 2005, p).titolo;
        QCOMPARE(titoli, QStringList({"Mar 05", "Apr 05", "Mag 05", "Giu 05", "Lug 05", "Ago 05",
                                      "Set 05", "Ott 05", "Nov 05", "Dic 05", "Gen 06", "Feb 06"}));
        const Periodo ultimo = PeriodoDodiciMesi(3, 2005, 11);
        QCOMPARE(ultimo.dal, QDate(2006, 2, 1));
        QCOMPARE(ultimo.al, QDate(2006, 2, 28));
        // The run ends in the month before its start, one year on: March 2005 ends in February
        // 2006. A start in January is the exception, as the twelve months then end in December of
        // the same year.
        QCOMPARE(FineDodiciMesi(3, 2005), QString("Febbraio 2006"));
        QCOMPARE(FineDodiciMesi(1, 2005), QString("Dicembre 2005"));
        QCOMPARE(FineDodiciMesi(12, 2030), QString("Novembre 2031"));

        QCOMPARE(VociPeriodo("Bimestre"), QStringList({"Gen-Feb", "Mar-Apr", "Mag-Giu", "Lug-Ago",
                                                       "Set-Ott", "Nov-Dic"}));
        QCOMPARE(VociPeriodo("Trimestre"), QStringList({"Gen-Mar", "Apr-Giu", "Lug-Set", "Ott-Dic"}));
        QCOMPARE(VociPeriodo("Quadrimestre"), QStringList({"Gen-Apr", "Mag-Ago", "Set-Dic"}));
        QCOMPARE(VociPeriodo("Semestre"), QStringList({"Gen-Giu", "Lug-Dic"}));
        QCOMPARE(VociPeriodo("Anno"), QStringList({"Gen-Dic"}));
        QCOMPARE(VociPeriodo("Mese").size(), 12);
        QCOMPARE(VociPeriodo("Mese").last(), QString("Dicembre"));
        // The kind's text is looked up, never passed on.
        QVERIFY(!TipoDaVoce("Gruppo; DROP TABLE T_Mov").has_value());
        QCOMPARE(TipoDaVoce("Destinazione")->campo, QString("destinazione"));
    }

    // Mode "Gruppo", January to March 2024 over all accounts.
    void esempio() {
        ArchivioRiepiloghi a;
        // The period's last day whole: March's expense of the 31st in its evening.
        a.db().Execute("UPDATE T_Mov SET dtA=dtA+0.75 WHERE Usc=50");
        // Stipendio in February is 2000 plus 100 dollars converted to 80 EUR, hence 2080; the sum
        // is 2000 + 2080 + 2000 = 6080 and the average 6080 / 3 = 2026.67. The unsettled 999 would
        // show in February if it were counted.
        const Esito e = Calcola(PrimoTrimestre("Gruppo"));
        F1Book* g = e.grd.get();
        QCOMPARE(g->UltimaColonna(), 6);
        QStringList titoli;
        for (int c = 1; c <= 6; ++c) titoli << g->TitoloColonna(c);
        QCOMPARE(titoli, QStringList({"Gruppi", "Gen 24", "Feb 24", "Mar 24", "Somma", "Media"}));
        QCOMPARE(e.ultima(), 6);
        QCOMPARE(e.riga(1), QStringList({"Spesa", "-100.00", "", "-50.00", "-150.00", "-50.00"}));
        QCOMPARE(e.riga(2),
                 QStringList({"Stipendio", "2000.00", "2080.00", "2000.00", "6080.00", "2026.67"}));
        QCOMPARE(e.riga(3), QStringList({"", "", "", "", "", ""}));
        QCOMPARE(e.riga(4), QStringList({"TOTALE ENTRATE EUR", "2000.00", "2080.00", "2000.00",
                                         "6080.00", "2026.67"}));
        // Spesa has no transaction in February: its item row leaves the cell empty, while the
        // totals row writes 0.00.
        QCOMPARE(e.riga(5), QStringList({"TOTALE USCITE EUR", "-100.00", "0.00", "-50.00",
                                         "-150.00", "-50.00"}));
        QCOMPARE(e.riga(6), QStringList({"SALDO EUR", "1900.00", "2080.00", "1950.00", "5930.00",
                                         "1976.67"}));
        QCOMPARE(e.righe, 6);  // the unsettled row is never read

        // Formats: bold item labels, red negative numbers, a bold balance
        // with a plain label; fills and borders.
        QVERIFY(Fmt(g, 1, 1).grassetto);
        QCOMPARE(Fmt(g, 1, 1).orizzontale, short(2));
        QCOMPARE(Fmt(g, 1, 2).colore, 255L);
        QCOMPARE(Fmt(g, 2, 2).colore, 0L);
        QCOMPARE(Fmt(g, 2, 2).orizzontale, short(4));
        QVERIFY(!Fmt(g, 2, 5).grassetto);
        QVERIFY(!Fmt(g, 6, 1).grassetto);
        for (int c = 2; c <= 6; ++c) QVERIFY(Fmt(g, 6, c).grassetto);
        QVERIFY(!Fmt(g, 4, 2).grassetto);
        const long verde = 12648384, grigio = 14935011, bianco = 16777215, linea = 13684944;
        QCOMPARE(Fmt(g, 3, 1).coloreMotivo, verde);
        QCOMPARE(Fmt(g, 1, 5).coloreMotivo, grigio);
        QCOMPARE(Fmt(g, 2, 6).coloreMotivo, grigio);
        QCOMPARE(Fmt(g, 4, 1).coloreMotivo, grigio);  // the last three rows, column 1 too
        QCOMPARE(Fmt(g, 4, 3).coloreMotivo, grigio);
        QCOMPARE(Fmt(g, 2, 3).motivo, short(0));
        // The coloured line belongs to the item rows under the periods. With six rows the block
        // ends at row 6 - 4 = 2, so row 3 and the sum column are expected white.
        QCOMPARE(Fmt(g, 2, 3).sotto.stile, short(1));
        QCOMPARE(Fmt(g, 2, 3).sotto.colore, linea);
        QCOMPARE(Fmt(g, 2, 4).sotto.colore, linea);
        QCOMPARE(Fmt(g, 3, 3).sotto.colore, bianco);  // below the block of rows 1 to last - 4
        QCOMPARE(Fmt(g, 2, 5).sotto.colore, bianco);
        QCOMPARE(Fmt(g, 6, 6).sotto.colore, bianco);
    }

    // In this mode an item's first row carries only what was booked on it without a sub-category,
    // its sub-items follow indented by five spaces, and the group total adds them up: in March -50
    // on Spesa and -20 on Mercato give -70.
    void sottogruppi() {
        ArchivioRiepiloghi a;
        const qint32 super = a.Sottogruppo(a.spesa, "Supermercato");
        const qint32 mercato = a.Sottogruppo(a.spesa, "Mercato");
        a.Scrivi({.giorno = {2024, 2, 3}, .risorsa = a.cassa, .usc = 30, .gruppo = a.spesa,
                  .sottogruppo = super});
        a.Scrivi({.giorno = {2024, 3, 3}, .risorsa = a.cassa, .usc = 20, .gruppo = a.spesa,
                  .sottogruppo = mercato});
        const Esito e = Calcola(PrimoTrimestre("Sottogruppo"));
        F1Book* g = e.grd.get();
        QCOMPARE(g->TitoloColonna(1), QString("Gruppi / Sottogr."));
        QCOMPARE(e.riga(1), QStringList({"Spesa", "-100.00", "", "-50.00", "-150.00", "-50.00"}));
        // Sub-items in order of first appearance: February's before March's.
        QCOMPARE(e.riga(2),
                 QStringList({"     Supermercato", "", "-30.00", "", "-30.00", "-10.00"}));
        QCOMPARE(e.riga(3),
                 QStringList({"     Mercato", "", "", "-20.00", "-20.00", "-6.67"}));
        QCOMPARE(e.riga(4), QStringList({"Tot. gruppo ", "-100.00", "-30.00", "-70.00",
                                         "-200.00", "-66.67"}));
        QCOMPARE(e.riga(5), QStringList({"", "", "", "", "", ""}));
        QCOMPARE(e.riga(6).first(), QString("Stipendio"));
        QCOMPARE(e.riga(7), QStringList({"Tot. gruppo ", "2000.00", "2080.00", "2000.00",
                                         "6080.00", "2026.67"}));
        QCOMPARE(e.riga(8).first(), QString());
        QCOMPARE(e.riga(9).first(), QString());
        QCOMPARE(e.riga(10).first(), QString("TOTALE ENTRATE EUR"));
        QCOMPARE(e.riga(11), QStringList({"TOTALE USCITE EUR", "-100.00", "-30.00", "-70.00",
                                          "-200.00", "-66.67"}));
        QCOMPARE(e.ultima(), 12);
        QVERIFY(Fmt(g, 1, 1).grassetto);
        QVERIFY(!Fmt(g, 2, 1).grassetto);
        QCOMPARE(Fmt(g, 4, 1).orizzontale, short(4));
        QVERIFY(Fmt(g, 4, 1).corsivo);
        QVERIFY(Fmt(g, 4, 3).corsivo);
        QVERIFY(!Fmt(g, 4, 5).corsivo);

        // A group total of 0 is written; item rows leave their zero cells empty.
        a.Scrivi({.giorno = {2024, 1, 20}, .risorsa = a.cassa, .ent = 100, .gruppo = a.spesa,
                  .sottogruppo = super});
        // The January income of 100 on Supermercato cancels the -100 booked on Spesa itself, which
        // gives the group total of 0.00. The group's sum is then 0 - 30 - 70 = -100, and its
        // average -100 / 3 = -33.33.
        const Esito z = Calcola(PrimoTrimestre("Sottogruppo"));
        QCOMPARE(z.riga(4), QStringList({"Tot. gruppo ", "0.00", "-30.00", "-70.00", "-100.00",
                                         "-33.33"}));
        QCOMPARE(z.riga(2),
                 QStringList({"     Supermercato", "100.00", "-30.00", "", "70.00", "23.33"}));
    }

    // The average divides by the periods taking part; the income and
    // expense split goes by the sign of each item's net amount.
    void medieESegni() {
        ArchivioRiepiloghi a;
        a.db().Execute("DELETE FROM T_Mov");
        a.Movimento({2024, 1, 10}, a.cassa, a.stipendio, 120, 0);
        // Two periods take part, January and March, so the average is 120 / 2 = 60, although March
        // has no transactions. With February added below, the divisor is 3 and the average 40.
        Criteri due = Tre("Gruppo", "Mese", {"Gennaio", Nessuno, "Marzo"}, {"2024", "2024", "2024"});
        const Esito e = Calcola(due);
        QCOMPARE(e.grd->TitoloColonna(3), QString(" "));
        QCOMPARE(e.riga(1), QStringList({"Stipendio", "120.00", "", "", "120.00", "60.00"}));
        // The slot left out stays empty even in the totals, whereas March, which takes part with
        // nothing booked, shows 0.00.
        QCOMPARE(e.riga(3), QStringList({"TOTALE ENTRATE EUR", "120.00", "", "0.00", "120.00",
                                         "60.00"}));
        const Esito tre = Calcola(PrimoTrimestre("Gruppo"));
        QCOMPARE(tre.riga(1), QStringList({"Stipendio", "120.00", "", "", "120.00", "40.00"}));

        a.Movimento({2024, 2, 1}, a.cassa, a.stipendio, 200, 100);  // nets +100
        a.Movimento({2024, 2, 2}, a.cassa, a.spesa, 50, 300);       // nets -250
        // Each item counts with its net amount on one side: Stipendio adds 200 - 100 = 100 to the
        // income and Spesa 50 - 300 = -250 to the expenses, so February's balance is 100 - 250 =
        // -150.
        const Esito s = Calcola(PrimoTrimestre("Gruppo"));
        QCOMPARE(s.riga(4).mid(0, 3), QStringList({"TOTALE ENTRATE EUR", "120.00", "100.00"}));
        QCOMPARE(s.riga(5).mid(0, 3), QStringList({"TOTALE USCITE EUR", "0.00", "-250.00"}));
        QCOMPARE(s.riga(6).mid(0, 3), QStringList({"SALDO EUR", "120.00", "-150.00"}));

        // Nothing in any period taking part, and no period at all: no row, no query.
        const Esito vuoto =
            Calcola(Tre("Gruppo", "Mese", {"Giugno", Nessuno, Nessuno}, {"2024", "2024", "2024"}));
        QVERIFY(vuoto.tabella.voci.empty());
        const Esito nessuno =
            Calcola(Tre("Gruppo", "Mese", {Nessuno, Nessuno, Nessuno}, {"2024", "2024", "2024"}));
        QVERIFY(nessuno.tabella.voci.empty());
        QCOMPARE(nessuno.righe, 0);
    }

    // Twelve months, by account: every account converted into the main
    // currency; one account in its own currency with its transfer legs.
    void risorseEGiroconti() {
        ArchivioRiepiloghi a;
        // The two legs share the transfer number 7: 300 EUR leave Cassa and 375 dollars, worth 300
        // EUR at the archive's 0.80, reach Dollari. Over all accounts both are left out, so
        // Cassa's March stays at 2000 - 50 = 1950 and Dollari's March stays empty.
        a.Scrivi({.giorno = {2024, 3, 1}, .risorsa = a.cassa, .usc = 300, .giroconto = 7});
        a.Scrivi({.giorno = {2024, 3, 1}, .risorsa = a.dollari, .ent = 375, .giroconto = 7});
        Criteri c{*TipoDaVoce("Risorsa"), {}};
        for (int p = 0; p < 12; ++p) c.periodi.push_back(PeriodoDodiciMesi(12, 2023, p));
        const Esito tutte = Calcola(c);
        QCOMPARE(tutte.grd->UltimaColonna(), 15);
        QCOMPARE(tutte.grd->TitoloColonna(2), QString("Dic 23"));
        QCOMPARE(tutte.grd->TitoloColonna(13), QString("Nov 24"));
        QCOMPARE(tutte.grd->TitoloColonna(14), QString("Somma"));
        QCOMPARE(tutte.riga(1).mid(0, 5), QStringList({"Cassa", "", "1900.00", "2000.00", "1950.00"}));
        // The sum is 1900 + 2000 + 1950 = 5850, and the average divides by all twelve months,
        // empty ones included: 5850 / 12 = 487.50.
        QCOMPARE(tutte.riga(1).mid(13), QStringList({"5850.00", "487.50"}));
        QCOMPARE(tutte.riga(2).mid(0, 5), QStringList({"Dollari", "", "", "80.00", ""}));
        QCOMPARE(tutte.riga(6).first(), QString("SALDO EUR"));

        // With one account chosen the amounts stay in its own currency, 100.00 instead of 80.00 in
        // February, and the incoming leg of 375 appears as an item of its own after Dollari.
        c.risorsa = a.dollari;
        const Esito una = Calcola(c);
        QCOMPARE(una.riga(1).mid(0, 5), QStringList({"Dollari", "", "", "100.00", ""}));
        QCOMPARE(una.riga(2).mid(0, 5), QStringList({"<< Giroconti >>", "", "", "", "375.00"}));
        QCOMPARE(una.riga(4).first(), QString("TOTALE ENTRATE USD"));
        QCOMPARE(una.riga(5).first(), QString("TOTALE USCITE USD"));
        QCOMPARE(una.riga(6).mid(0, 5), QStringList({"SALDO USD", "0.00", "0.00", "100.00", "375.00"}));

        // In "Sottogruppo" mode a transfer leg books on its item's own level;
        // first met in March, the item comes after January's.
        Criteri s = PrimoTrimestre("Sottogruppo");
        s.risorsa = a.cassa;
        const Esito sotto = Calcola(s);
        QCOMPARE(sotto.riga(4).first(), QString("Stipendio"));
        QCOMPARE(sotto.riga(7), QStringList({"<< Giroconti >>", "", "", "-300.00", "-300.00",
                                             "-100.00"}));
        QCOMPARE(sotto.riga(8).first(), QString("Tot. gruppo "));
    }

    // The five filters, each alone, on payees, destinations and a grouping;
    // a row without the tabulated field counts under "* Nessuna desc. * ".
    void filtri_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QStringList>("voci");
        // Enel's transaction of 3 January is earlier than the archive's rows without a payee, yet
        // Enel comes second: within one period the date does not decide which item appears first.
        // Zeta is last because it is first met in February.
        QTest::newRow("nessuno") << "Soggetto" << "" << QStringList{"* Nessuna desc. * ", "Enel", "Zeta"};
        QTest::newRow("soggetto") << "Soggetto" << "soggetto" << QStringList{"Enel"};
        QTest::newRow("destinazione") << "Destinazione" << "destinazione" << QStringList{"Casa"};
        QTest::newRow("destinazioni") << "Destinazione" << "" << QStringList{"* Nessuna desc. * ", "Casa"};
        QTest::newRow("gruppo") << "Gruppo" << "gruppo" << QStringList{"Spesa"};
        QTest::newRow("risorsa") << "Gruppo" << "risorsa" << QStringList{"Stipendio"};
        QTest::newRow("raggruppamento") << "Sottogruppo" << "raggruppamento" << QStringList{"Spesa"};
    }
    void filtri() {
        QFETCH(QString, tipo);
        QFETCH(QString, filtro);
        QFETCH(QStringList, voci);
        ArchivioRiepiloghi a;
        const qint32 enel = a.Soggetto("Enel"), zeta = a.Soggetto("Zeta");
        const qint32 casa = a.Destinazione("Casa");
        const qint32 luce = a.Sottogruppo(a.spesa, "Luce");
        a.Scrivi({.giorno = {2024, 1, 3}, .risorsa = a.cassa, .usc = 10, .gruppo = a.spesa,
                  .sottogruppo = luce, .soggetto = enel, .destinazione = casa});
        a.Scrivi({.giorno = {2024, 2, 3}, .risorsa = a.cassa, .usc = 5, .gruppo = a.spesa,
                  .soggetto = zeta});
        const qint32 solaLuce = a.Raggruppamento("Bollette", {}, {luce});
        Criteri c = PrimoTrimestre(tipo);
        if (filtro == "soggetto") c.soggetto = enel;
        if (filtro == "destinazione") c.destinazione = casa;
        if (filtro == "gruppo") c.gruppo = a.spesa;
        if (filtro == "risorsa") c.risorsa = a.dollari;
        if (filtro == "raggruppamento") c.raggruppamento = solaLuce;
        const Esito e = Calcola(c);
        QStringList trovate;
        for (const Voce& v : e.tabella.voci) trovate << v.etichetta;
        QCOMPARE(trovate, voci);
        if (filtro == "raggruppamento") {
            // The grouping lets only Luce through, but its parent Spesa still gets a row above it,
            // with empty period cells and 0.00 as sum and average. Luce has -10 in January and
            // averages -10 / 3 = -3.33.
            QCOMPARE(e.riga(1), QStringList({"Spesa", "", "", "", "0.00", "0.00"}));
            QCOMPARE(e.riga(2), QStringList({"     Luce", "-10.00", "", "", "-10.00", "-3.33"}));
        }
    }

    // Items follow their first appearance across periods, the sub-items
    // within their item likewise.
    void ordine() {
        ArchivioRiepiloghi a;
        a.db().Execute("DELETE FROM T_Mov");
        const qint32 varie = a.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Varie'").toInt();
        // Zz is booked in January and Aa in February, so sorting by name would turn them round.
        // Spesa, first met in February, likewise has to follow Varie, and its second row in March
        // must join the item it already has.
        const qint32 zz = a.Sottogruppo(varie, "Zz"), aa = a.Sottogruppo(varie, "Aa");
        a.Scrivi({.giorno = {2024, 1, 3}, .risorsa = a.cassa, .usc = 1, .gruppo = varie,
                  .sottogruppo = zz});
        a.Scrivi({.giorno = {2024, 2, 3}, .risorsa = a.cassa, .usc = 1, .gruppo = varie,
                  .sottogruppo = aa});
        a.Movimento({2024, 2, 3}, a.cassa, a.spesa, 0, 1);
        a.Movimento({2024, 3, 3}, a.cassa, a.stipendio, 1, 0);
        a.Movimento({2024, 3, 4}, a.cassa, a.spesa, 0, 1);
        const Esito e = Calcola(PrimoTrimestre("Sottogruppo"));
        QStringList etichette;
        for (int r = 1; r <= e.ultima(); ++r) etichette << e.riga(r).first();
        QCOMPARE(etichette.mid(0, 9),
                 QStringList({"Varie", "     Zz", "     Aa", "Tot. gruppo ", "", "Spesa",
                              "Tot. gruppo ", "", "Stipendio"}));
    }

    // Past 500 items or 150 sub-items of one item the rows stay out, and the
    // table says so once.
    void capacita() {
        ArchivioRiepiloghi a;
        a.db().Execute("DELETE FROM T_Mov");
        jet::Transazione t(a.db());
        for (int i = 0; i < 501; ++i) {
            // Three digits with leading zeros, S000 to S500, make the order by name the same as
            // the order of creation, so the checks below can name the last entry kept.
            const qint32 s = a.Soggetto(QString("S%1").arg(i, 3, 10, QChar('0')));
            a.Scrivi({.giorno = {2024, 1, 2}, .risorsa = a.cassa, .usc = 1, .gruppo = a.spesa,
                      .soggetto = s});
        }
        for (int i = 0; i < 151; ++i) {
            const qint32 s = a.Sottogruppo(a.stipendio, QString("T%1").arg(i, 3, 10, QChar('0')));
            a.Scrivi({.giorno = {2024, 1, 2}, .risorsa = a.cassa, .ent = 1, .gruppo = a.stipendio,
                      .sottogruppo = s});
        }
        t.Commit();
        const Esito p = Calcola(PrimoTrimestre("Soggetto"));
        // The Stipendio rows have no payee and form one item, which together with the 501 payees
        // makes 502. The 500 kept are that item and S000 to S498; S499 and S500 stay out.
        QCOMPARE(int(p.tabella.voci.size()), 500);
        QVERIFY(p.tabella.troppeVoci);
        QVERIFY(!p.tabella.troppeSottovoci);
        QCOMPARE(p.tabella.voci.back().etichetta, QString("S498"));  // after "* Nessuna desc. * "
        const Esito s = Calcola(PrimoTrimestre("Sottogruppo"));
        QVERIFY(!s.tabella.troppeVoci);
        QVERIFY(s.tabella.troppeSottovoci);
        // Item 0 is Spesa and item 1 Stipendio, whose 151 sub-items run from T000 to T150. The
        // limit of 150 keeps T000 to T149; two items are far below 500, so only troppeSottovoci is
        // set.
        QCOMPARE(s.tabella.voci[1].sottovoci.size(), 150);
        QCOMPARE(s.tabella.voci[1].sottovoci.last(), QString("T149"));
        // The income row is the third from the end, and index 1 is January. It shows 150.00, not
        // 151.00, so the sub-item left out is missing from the totals as well.
        QCOMPARE(s.riga(s.ultima() - 2)[1], QString("150.00"));  // income: 150 sub-items of 1
    }
};

ZOQ_TEST(tst_Riepilogo)
#include "tst_Riepilogo.moc"
