// The budget table: one row per budgeted category as stored, totals per row
// and per month, its formats, the empty case and a failing build.
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "analyses/frmAnaBudgetProspetto.h"
#include "platform/grid/F1Book.h"
#include "startup/modIni.h"
#include "tests/analyses/Budget.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Rows and columns count from 1: column 1 holds the category, 2 to 13 the months and 14 the year's
// total, so a month's column is its number plus one.
const grid::Formato& FmtProspetto(F1Book* g, int r, int c) {
    return g->Foglio().formatoCella(r, c);
}
// Colours are packed as red + green * 256 + blue * 65536, so 255 alone is pure red and three equal
// parts give a grey.
constexpr long Rosso = 255, Grigio = 227 + 227 * 256 + 227 * 65536;

}  // namespace

// Builds the budget table from a small test archive and checks its cells. Each test sets up the
// scripted answers and the archive first, then asks Istanza for the window, and ends by closing or
// deleting it, so that the next test doesn't meet a table built on earlier data. The table is
// filled either by showing the window, which needs the event loop, or by calling Ricalcola
// directly, whose result can be read at once.
class tst_frmAnaBudgetProspetto : public QObject {
    Q_OBJECT
private slots:
    void prospetto() {
        Copione c;
        ArchivioBudget a;
        // QPointer turns null when the window is destroyed, which is how the end of the test can
        // tell that Escape really unloaded it.
        QPointer<frmAnaBudgetProspetto> f = &frmAnaBudgetProspetto::Istanza();
        QCOMPARE(f->windowTitle(), QString("Prospetto budget annuale"));
        QCOMPARE(f->property("HelpContextID").toInt(), 74);
        f->show();  // the first activation builds the table, grid hidden meanwhile
        QVERIFY(f->grd->isHidden());
        // The QTRY form runs the event loop while it waits, so the activation gets delivered; a
        // plain check would find the grid still hidden.
        QTRY_VERIFY(!f->grd->isHidden());
        F1Book* g = f->grd;
        // One name column, twelve months and the total make 14; the two budgeted categories and
        // the totals row make 3.
        QCOMPARE(g->UltimaColonna(), 14);
        QCOMPARE(g->UltimaRiga(), 3);
        QCOMPARE(g->TitoloColonna(1), QString("Gruppo"));
        QCOMPARE(g->TitoloColonna(2), QString("Gennaio"));
        QCOMPARE(g->TitoloColonna(13), QString("Dicembre"));
        QCOMPARE(g->TitoloColonna(14), QString("Totale"));
        QCOMPARE(g->TestoCella(1, 1), QString("Spesa"));
        QCOMPARE(g->TestoCella(2, 1), QString("Stipendio"));
        // Each month adds -100 for Spesa and 2000 for Stipendio, hence 1900 in row 3. Only the
        // negative figure is red.
        for (int col = 2; col <= 13; ++col) {
            QCOMPARE(g->NumeroCella(1, col), -100.0);
            QCOMPARE(FmtProspetto(g, 1, col).colore, Rosso);
            QCOMPARE(g->NumeroCella(3, col), 1900.0);
            QVERIFY(FmtProspetto(g, 3, col).grassetto);
        }
        QCOMPARE(g->NumeroCella(1, 14), -1200.0);
        QCOMPARE(FmtProspetto(g, 1, 14).colore, Rosso);
        QCOMPARE(g->NumeroCella(2, 14), 24000.0);
        QCOMPARE(FmtProspetto(g, 2, 14).colore, 0L);
        QCOMPARE(g->TestoCella(3, 1), QString("Totale budget EUR"));
        // The text carries the Italian format: -1200 + 24000 = 22800 shows as 22.800,00.
        QCOMPARE(g->TestoCella(3, 14), QString("22.800,00"));
        QVERIFY(FmtProspetto(g, 3, 14).grassetto);
        // Looks: a green name cell under a thin grey line, a grey totals row
        // under a medium black line.
        QCOMPARE(FmtProspetto(g, 1, 1).motivo, short(1));
        QCOMPARE(FmtProspetto(g, 1, 1).coloreMotivo, 192L + 255 * 256 + 192 * 65536);
        QCOMPARE(FmtProspetto(g, 2, 5).sopra.stile, short(1));
        QCOMPARE(FmtProspetto(g, 2, 5).sopra.colore, 128L + 128 * 256 + 128 * 65536);
        QCOMPARE(FmtProspetto(g, 3, 9).coloreMotivo, Grigio);
        QCOMPARE(FmtProspetto(g, 3, 9).sopra.stile, short(2));
        for (int col = 3; col <= 14; ++col)
            QCOMPARE(g->LarghezzaColonnaTwip(col), g->LarghezzaColonnaTwip(2));
        QVERIFY(f->cmdStampa->isEnabled());
        QVERIFY(f->Progress->isHidden());
        QCOMPARE(c.Conta("MsgBox"), 0);
        // Escape unloads it too, with its placement saved.
        QTest::keyClick(f, Qt::Key_Escape);
        // Deferred deletions aren't carried out by merely returning from the key press; they must
        // be flushed here or the window would still exist at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
        QVERIFY(!frmAnaBudgetProspetto::Caricata());
        // The section has to be chosen before reading, as IniLeggiLong takes just a key. Its
        // default of 0 tells a missing entry from the saved 1.
        IniSezione("frmAnaBudgetProspetto");
        QCOMPARE(IniLeggiLong("Win_RePos", 0), 1);
    }

    void budgetNulloVale0() {
        Copione c;
        ArchivioBudget a;
        a.db().Execute("UPDATE T_Gruppi SET budget3 = NULL WHERE GruppoID = ?", {a.spesa});
        frmAnaBudgetProspetto& f = frmAnaBudgetProspetto::Istanza();
        f.Ricalcola();
        // March is column 4 and its NULL shows as zero. The row's total loses one month, 11 * -100
        // = -1100, and March's total is Stipendio's 2000 alone.
        QCOMPARE(f.grd->TestoCella(1, 4), QString("0,00"));
        QCOMPARE(f.grd->NumeroCella(1, 14), -1100.0);
        QCOMPARE(f.grd->NumeroCella(3, 4), 2000.0);
        delete &f;
    }

    void nessunBudget() {
        Copione c;
        ArchivioBudget a;
        a.db().Execute(
            "UPDATE T_Gruppi SET budget1=0, budget2=NULL, budget3=0, budget4=0, budget5=0, "
            "budget6=0, budget7=0, budget8=0, budget9=0, budget10=0, budget11=0, budget12=0");
        // The answer is queued before the window is shown, because the message comes up during the
        // build that the activation starts.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QPointer<frmAnaBudgetProspetto> f = &frmAnaBudgetProspetto::Istanza();
        f->show();
        QTRY_COMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Nessun gruppo con gestione budget trovato!"));
        // With nothing to show the grid stays hidden and printing is off, while the Excel button
        // stays enabled.
        QVERIFY(f->grd->isHidden());
        QVERIFY(!f->cmdStampa->isEnabled());
        QVERIFY(f->cmdToExcel->isEnabled());
        f->close();
    }

    void erroreRiportato() {
        Copione c;
        ArchivioBudget a;
        a.db().Execute("DROP VIEW Q_AnaBudgetGruppiSoloBudget");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        frmAnaBudgetProspetto& f = frmAnaBudgetProspetto::Istanza();
        // Without the view the query fails, but Ricalcola reports the error in a message and
        // returns normally, with the progress bar hidden again.
        f.Ricalcola();
        QVERIFY(c.Ultima("MsgBox").Argomenti["testo"].toString().contains(
            "Procedura: frmAnaBudgetProspetto!Ricalcola"));
        QVERIFY(f.Progress->isHidden());
        delete &f;
    }
};

ZOQ_TEST(tst_frmAnaBudgetProspetto)
#include "tst_frmAnaBudgetProspetto.moc"
