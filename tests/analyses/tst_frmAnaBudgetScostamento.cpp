// The budget variance: layout of the months chosen, actual amounts (settled,
// in the main currency, of the chosen year and months) against budgets, the
// variance, totals, the two messages and the printed pages.
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>

#include "analyses/frmAnaBudgetScostamento.h"
#include "platform/grid/F1Book.h"
#include "startup/frmStampaGrid.h"
#include "tests/analyses/Budget.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/paginestampate.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Text colour of a cell: 255 is red, used for negative amounts, and 0 is the colour of the others.
long Colore(F1Book* g, int r, int c) { return g->Foglio().formatoCella(r, c).colore; }

}  // namespace

// Compares actual amounts with budgets over a range of months. The first test goes through Carica
// and makes its checks from a callback while the window is up; the others call Prepara to set
// months and year, adjust the choices, and then recompute. The figures come from the same small
// archive throughout, so a change to its movements or budgets shifts the expected numbers of
// several tests.
class tst_frmAnaBudgetScostamento : public QObject {
    Q_OBJECT
private slots:
    void primoTrimestre() {
        Copione c;
        ArchivioBudget a;
        Comparse comparse;
        // Set at the callback's end. A failed check inside the lambda returns from the lambda
        // only, so without this flag a callback that never ran, or stopped halfway, would be
        // harder to notice.
        bool visto = false;
        // Registered before Carica, since the callback has run by the time that call returns.
        comparse.Quando("frmAnaBudgetScostamento", [&](QWidget* w) {
            auto* f = static_cast<frmAnaBudgetScostamento*>(w);
            QTRY_VERIFY(!f->grd->isHidden());
            F1Book* g = f->grd;
            QCOMPARE(f->chkSoloBudget->isChecked(), true);
            QCOMPARE(f->cboAnno->currentText(), QString("2024"));
            QCOMPARE(g->UltimaColonna(), 5);
            const QStringList titoli{"Anno 2024", "Gennaio", "Febbraio", "Marzo", "Totale"};
            for (int col = 1; col <= 5; ++col) QCOMPARE(g->TitoloColonna(col), titoli[col - 1]);
            QCOMPARE(g->UltimaRiga(), 9);  // two categories and the totals
            const QStringList etichette{
                "Spesa",          "   Budget",      "   Scostamento",    "Stipendio",
                "   Budget",      "   Scostamento", "Totale gruppi EUR", "Totale budget EUR",
                "Scostamento EUR"};
            for (int r = 1; r <= 9; ++r) QCOMPARE(g->TestoCella(r, 1), etichette[r - 1]);
            // Row by row: January, February, March, total.
            const double attesi[9][4] = {
                {0, -150, 0, -150},    {-100, -100, -100, -300}, {100, -50, 100, 150},
                {2200, 0, 0, 2200},    {2000, 2000, 2000, 6000}, {200, -2000, -2000, -3800},
                {2200, -150, 0, 2050}, {1900, 1900, 1900, 5700}, {300, -2050, -1900, -3650}};
            // Rows go in threes: actual, budget, and actual minus budget. Spesa in February gives
            // -150 - (-100) = -50, and over the quarter -150 - (-300) = 150. Rows 7 to 9 do the
            // same on the sums: 2050 - 5700 = -3650.
            for (int r = 1; r <= 9; ++r)
                for (int col = 2; col <= 5; ++col) {
                    // The expected table leaves out the label column, so sheet column 2 is index
                    // 0.
                    const double v = attesi[r - 1][col - 2];
                    QCOMPARE(g->NumeroCella(r, col), v);
                    // Zero isn't negative and keeps colour 0.
                    QCOMPARE(Colore(g, r, col), v < 0 ? 255L : 0L);
                }
            // Actual amounts are bold, budget amounts aren't, and the indented labels are italic.
            QVERIFY(g->Foglio().formatoCella(1, 3).grassetto);
            QVERIFY(!g->Foglio().formatoCella(2, 3).grassetto);
            QVERIFY(g->Foglio().formatoCella(2, 1).corsivo);
            QVERIFY(g->Foglio().formatoCella(9, 5).grassetto);
            QCOMPARE(g->Foglio().formatoCella(7, 3).sopra.stile, short(2));
            for (int col = 3; col <= 5; ++col)
                QCOMPARE(g->LarghezzaColonnaTwip(col), g->LarghezzaColonnaTwip(2));
            visto = true;
            w->close();
        });
        frmAnaBudgetScostamento::Istanza().Carica(1, 3, 2024);
        QVERIFY(visto);
        QCOMPARE(c.Conta("MsgBox"), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmAnaBudgetScostamento::Caricata());
    }

    void tuttiIGruppiEUnMese() {
        Copione c;
        ArchivioBudget a;
        frmAnaBudgetScostamento& f = frmAnaBudgetScostamento::Istanza();
        f.Prepara(2, 2, 2024);
        // Cleared after Prepara and before Ricalcola, so that the rebuild sees it. Varie, which
        // has no budget, then joins the list: 3 categories * 3 rows + 3 totals = 12 rows.
        f.chkSoloBudget->setChecked(false);
        f.Ricalcola();
        F1Book* g = f.grd;
        QCOMPARE(g->UltimaColonna(), 3);
        QCOMPARE(g->UltimaRiga(), 12);
        QCOMPARE(g->TestoCella(7, 1), QString("Varie"));
        for (int r = 7; r <= 9; ++r) QCOMPARE(g->NumeroCella(r, 2), 0.0);
        QCOMPARE(g->NumeroCella(1, 2), -150.0);
        QCOMPARE(g->NumeroCella(1, 3), -150.0);  // one month: the total is the month
        delete &f;
    }

    // Upright, a year of months leaves no column alone on a page: the
    // categories' names narrow, wrapping whole, so that the months and the
    // total fill fewer pages; with names at their longest and figures of
    // millions too.
    void stampaSenzaColonneSole_data() {
        QTest::addColumn<bool>("lunghi");
        QTest::addColumn<int>("fogli");
        // The second column is the number of pages expected for the 13 figure columns, twelve
        // months and the total.
        QTest::newRow("nomi brevi") << false << 2;
        QTest::newRow("nomi lunghi") << true << 3;
    }
    void stampaSenzaColonneSole() {
        QFETCH(bool, lunghi);
        QFETCH(int, fogli);
        Copione c;
        ArchivioBudget a;
        // The text appended is itself longer than 30 characters, so after the cut each name is
        // exactly 30 long, whatever it was before.
        if (lunghi) {
            a.db().Execute(
                "UPDATE T_Gruppi SET \"Desc\"=substr(\"Desc\" || "
                "' della famiglia Rossi e Bianchi', 1, 30)");
            // One large movement a month brings every month's column into the millions and the
            // year's total above fourteen million, the widest figures tried here.
            for (int m = 1; m <= 12; ++m)
                a.Movimento(QDate(2024, m, 3), a.cassa, a.spesa, 0, 1234567.89);
        }
        frmAnaBudgetScostamento& f = frmAnaBudgetScostamento::Istanza();
        f.Prepara(1, 12, 2024);
        f.Ricalcola();
        QCOMPARE(f.grd->UltimaColonna(), 14);
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        c.Stampante = &pdf;
        Modali m;
        // The first lambda starts the print, the second picks upright paper in the print window.
        const auto pagine = PagineDellaStampa(
            m, *f.grd, [&] { f.cmdStampa_Click(); },
            [](frmStampaGrid& s) { s.optVert->setChecked(true); });
        QCOMPARE(int(pagine.size()), fogli);
        QStringList colonne, viste;
        // Starts from column 2 because the names in column 1 are expected again on every page, and
        // would upset the comparison at the end.
        for (int col = 2; col <= 14; ++col) colonne << f.grd->TitoloColonna(col);
        for (const PaginaStampata& p : pagine) {
            QCOMPARE(p.Tagliati(), QStringList());
            QCOMPARE(p.Sovrapposti(), QStringList());
            QStringList qui;
            for (const QString& t : colonne)
                if (p.Testi().contains(t)) qui << t;
            // One heading alone would mean a page spent on a single column.
            QVERIFY2(qui.size() >= 2, qPrintable(qui.join('|')));
            viste += qui;
            // A name wrapped over several lines comes back as separate texts; joining them with
            // spaces makes it searchable whole. The labels are trimmed of their indent for the
            // same reason.
            const QString testo = p.Testi().join(' ');
            for (int r = 1; r <= f.grd->UltimaRiga(); ++r)
                QVERIFY2(testo.contains(f.grd->TestoCella(r, 1).trimmed()),
                         qPrintable(f.grd->TestoCella(r, 1)));
        }
        // Headings gathered page after page must equal the sheet's own, so no month is lost,
        // repeated or out of order.
        QCOMPARE(viste, colonne);
        delete &f;
    }

    void messaggi() {
        Copione c;
        ArchivioBudget a;
        frmAnaBudgetScostamento& f = frmAnaBudgetScostamento::Istanza();
        f.Prepara(1, 3, 2024);
        f.show();
        QTRY_VERIFY(!f.grd->isHidden());
        QCOMPARE(f.grd->UltimaRiga(), 9);
        // Months the wrong way round: the message, the focus, the sheet kept.
        f.cboMeseDa->setCurrentIndex(2);
        f.cboMeseA->setCurrentIndex(0);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdRicalcola_Click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Il mese iniziale non deve essere maggiore del mese finale"));
        // Focus may arrive only through the event loop, hence the waiting form.
        QTRY_VERIFY(f.cboMeseDa->hasFocus());
        QCOMPARE(f.grd->UltimaRiga(), 9);
        QCOMPARE(f.grd->UltimaColonna(), 5);
        // Nothing budgeted: the message, headings and one empty row.
        a.db().Execute(
            "UPDATE T_Gruppi SET budget1=0, budget2=0, budget3=0, budget4=0, budget5=0, "
            "budget6=0, budget7=0, budget8=0, budget9=0, budget10=0, budget11=0, budget12=0");
        // Back to January, so the range is valid again and the message can come only from the
        // missing budgets. January still has its 2200 movement, but only budgeted categories are
        // listed.
        f.cboMeseDa->setCurrentIndex(0);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdRicalcola_Click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Nessun movimento trovato nell'intervallo specificato!"));
        // Here the grid stays visible with its headings, unlike the budget table, which hides it.
        QCOMPARE(f.grd->UltimaRiga(), 1);
        QCOMPARE(f.grd->TitoloColonna(1), QString("Anno 2024"));
        QCOMPARE(f.grd->TestoCella(1, 1), QString());
        QVERIFY(!f.grd->isHidden());
        f.close();
    }
};

ZOQ_TEST(tst_frmAnaBudgetScostamento)
#include "tst_frmAnaBudgetScostamento.moc"
