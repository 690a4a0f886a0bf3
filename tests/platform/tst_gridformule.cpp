// The grid's formulas and recalculation, inserting and moving rows through
// its own buffer, sorting, date formats and the reading of typed dates.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "platform/errore.h"
#include "platform/grid/F1Book.h"
#include "platform/grid/FormatoNumero.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

namespace {

// Column 3 of rows 1..n holds 1, 2, ... n; C10000 sums the column.
void Colonna(F1Book& g, int n) {
    // The row count is n, so the formula in row 10000 lies far beyond it and still has to work.
    g.UltimaRiga(n);
    for (int r = 1; r <= n; ++r) g.NumeroCella(r, 3, r);
    // The range stops at row 9999, one short of the formula's own row, so the sum never includes
    // itself.
    g.FormulaCella(10000, 3, "sum(C1:C9999)");
}

// True only when the grid throws an Errore numbered 380. A formula that is accepted, or refused
// with another number, gives false; an exception of another type passes through to the test.
bool Rifiuta(F1Book& g, const QString& testo) {
    try {
        g.FormulaCella(1, 1, testo);
    } catch (const Errore& e) {
        return e.Number == 380;
    }
    return false;
}

}  // namespace

// The class is defined in a .cpp, so its moc output has to be included at the end of the file. Qt
// Test finds the private slots through it, and a slot named X_data supplies the rows that X
// fetches.
class tst_gridformule : public QObject {
    Q_OBJECT
private slots:
    void formula() {
        F1Book g;
        Colonna(g, 4);
        // 1 + 2 + 3 + 4.
        QCOMPARE(g.NumeroCella(10000, 3), 10.0);
        QCOMPARE(g.FormulaCella(10000, 3), QString("sum(C1:C9999)"));
        // A row of -1 selects the whole column, so the format also reaches row 10000, although the
        // sheet has only four rows.
        g.SelezionaArea(-1, 3, -1, 3);
        g.FormatoNumeroSelezione("#,##0.00;[RED]-#,##0.00");
        // The expected text is built with the default locale, because the decimal separator
        // follows it.
        QCOMPARE(g.TestoCella(10000, 3), QLocale().toString(10.0, 'f', 2));
        // A text in the range does not count; letter case does not matter.
        g.TestoCella(2, 3, "x");
        // C1 = 1 and C3 = 3 count and the text in C2 is skipped, which gives 4.
        g.FormulaCella(20, 1, "SUM(c1:C3)");
        QCOMPARE(g.NumeroCella(20, 1), 4.0);
        // Beyond the row count: it survives, and is neither drawn nor saved.
        g.UltimaRiga(2);
        // With two rows left only C1 = 1 and the text in C2 are in reach; the 3 and 4 of the
        // dropped rows no longer count.
        QCOMPARE(g.NumeroCella(10000, 3), 1.0);
        QVERIFY(g.Foglio().cellaVista(10000, 3) == nullptr);
        QCOMPARE(g.UltimaRiga(), 2);
        // The one accepted form is a sum over rows of a single column. Refused in turn: a range
        // over two columns, plain arithmetic, a leading equals sign, row 0, another function, and
        // a row number as high as 99999.
        for (const char* t :
             {"sum(C1:D4)", "C1+C2", "=sum(C1:C4)", "sum(C0:C3)", "media(C1:C3)", "sum(C1:C99999)"})
            QVERIFY2(Rifiuta(g, t), qPrintable(t));
        g.FormulaCella(10000, 3, "");
        QCOMPARE(g.FormulaCella(10000, 3), QString());
    }

    void ricalcolo() {
        F1Book g;
        Colonna(g, 3);
        // The spy is created after the column is filled, so the recalculations of the set-up are
        // not counted.
        QSignalSpy spia(&g, &F1Book::Ricalcolo);
        g.NumeroCella(1, 3, 10);  // in the range
        g.NumeroCella(1, 2, 10);  // outside it
        // Only the write to column 3 signals; the sum goes from 6 to 10 + 2 + 3 = 15.
        QCOMPARE(spia.count(), 1);
        QCOMPARE(g.NumeroCella(10000, 3), 15.0);
        // While automatic recalculation is off, changes reach the cells but the formula keeps its
        // last value and no signal is sent.
        g.RicalcoloAutomatico(false);
        g.NumeroCella(2, 3, 100);
        // A column of -1 selects the whole row; here row 3 goes away, and its value 3 with it.
        g.SelezionaArea(3, -1, 3, -1);
        g.EliminaArea(F1Book::Spostamento::RigheIntere);
        QCOMPARE(spia.count(), 1);
        QCOMPARE(g.NumeroCella(10000, 3), 15.0);  // as it was
        // Switching it back on makes up for all the pending changes with a single recalculation:
        // 10 + 100 = 110.
        g.RicalcoloAutomatico(true);
        QCOMPARE(spia.count(), 2);
        QCOMPARE(g.NumeroCella(10000, 3), 110.0);
        // A committed edit recalculates even when the value stays.
        g.ModificaInCella(true);
        g.SelezionaArea(1, 3, 1, 3);
        g.IniziaModifica();
        QVERIFY(g.Editor());
        QVERIFY(g.TerminaModifica());
        QCOMPARE(spia.count(), 3);
        // Deleting rows, inserting, pasting and sorting all recalculate.
        g.UltimaRiga(3);
        // Column C holds 10, 100 and an empty cell. Inserting above row 1 and pasting the copied
        // row there gives 10, 10, 100, empty, hence 120. Sorting changes the order but not the
        // sum. Insert, paste and sort add one signal each, from 3 to 6; the new row count adds
        // none.
        g.SelezionaArea(1, -1, 1, -1);
        g.CopiaArea();
        g.InserisciArea(F1Book::Spostamento::RigheIntere);
        g.IncollaArea();
        g.OrdinaArea(1, 1, 4, 3, 3);
        QCOMPARE(spia.count(), 6);
        QCOMPARE(g.NumeroCella(10000, 3), 120.0);
    }

    // Inserting, deleting and sorting rows leave a formula where it is.
    void righeEFormula() {
        F1Book g;
        Colonna(g, 5);
        // A4 starts as C2 + C3 = 2 + 3 = 5.
        g.FormulaCella(4, 1, "sum(C2:C3)");  // within the rows
        // Only column 2 is selected, but RigheIntere inserts as many whole rows as the selection
        // spans: two, so 5 rows become 7.
        g.SelezionaArea(2, 2, 3, 2);
        g.InserisciArea(F1Book::Spostamento::RigheIntere);
        QCOMPARE(g.UltimaRiga(), 7);
        QCOMPARE(g.NumeroCella(4, 3), 2.0);  // row 2 moved down two rows
        QCOMPARE(g.NumeroCella(2, 3), 0.0);
        // The formula neither moves with its row nor has its references adjusted, so it now adds
        // whatever sits in rows 2 and 3.
        QCOMPARE(g.FormulaCella(4, 1), QString("sum(C2:C3)"));
        QCOMPARE(g.NumeroCella(4, 1), 0.0);  // rows 2 and 3 are the empty new ones
        QCOMPARE(g.FormulaCella(10000, 3), QString("sum(C1:C9999)"));
        // Removing the two inserted rows brings 2 and 3 back into C2 and C3, so the untouched
        // formula gives 5 again.
        g.EliminaIntervallo(2, -1, 3, -1, F1Book::Spostamento::RigheIntere);
        QCOMPARE(g.NumeroCella(4, 1), 5.0);
        g.OrdinaArea(1, 1, 5, 3, 3);
        QCOMPARE(g.FormulaCella(4, 1), QString("sum(C2:C3)"));
        QCOMPARE(g.NumeroCella(10000, 3), 15.0);
        // Within the row count the formula stands in for its cell.
        QCOMPARE(g.Foglio().cellaVista(4, 1)->numero, g.NumeroCella(4, 1));
        // Writing a number into a formula's cell does not remove the formula: its object must
        // still exist, and the cell must read the same value as the object holds.
        g.NumeroCella(4, 1, 99);
        QCOMPARE(g.NumeroCella(4, 1), g.Foglio().formula(4, 1)->valore);
    }

    void copiaIncolla() {
        // The script stands in as the current interface while it lives, so it can count clipboard
        // calls made during copy and paste.
        zoqtest::Copione c;
        QGuiApplication::clipboard()->setText("altro");
        F1Book g;
        g.UltimaRiga(5);
        g.TestoCella(1, 2, "Affitto");
        g.NumeroCella(1, 3, -12.5);
        g.SelezionaArea(1, 3, 1, 3);
        g.FormatoNumeroSelezione("#,##0.00;[RED]-#,##0.00");
        g.Grassetto(true);
        g.SelezionaArea(1, -1, 1, -1);
        g.ImpostaBordi({.sotto = {2, 0}});
        g.CopiaArea();
        // The active cell is a single one, but the buffer holds a whole row, so the paste fills
        // row 4 with values, formats and borders, the border of the empty column 1 included.
        g.SelezionaArea(4, 1, 4, 1);
        g.IncollaArea();
        QCOMPARE(g.TestoCella(4, 2), QString("Affitto"));
        QCOMPARE(g.NumeroCella(4, 3), -12.5);
        QCOMPARE(g.TestoCella(4, 3), g.TestoCella(1, 3));
        QCOMPARE(g.Foglio().formatoCella(4, 3), g.Foglio().formatoCella(1, 3));
        QCOMPARE(g.Foglio().formatoCella(4, 1).sotto.stile, short(2));
        // A block of cells goes to the active cell; the clipboard is untouched.
        g.SelezionaArea(1, 2, 1, 3);
        g.CopiaArea();
        // B1:C1 keeps its shape and lands on D5:E5, two columns further right.
        g.SelezionaArea(5, 4, 5, 4);
        g.IncollaArea();
        QCOMPARE(g.TestoCella(5, 4), QString("Affitto"));
        QCOMPARE(g.NumeroCella(5, 5), -12.5);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("altro"));
        QCOMPARE(c.Conta("ImpostaAppunti"), 0);
    }

    void ordina() {
        F1Book g;
        g.UltimaRiga(6);
        // Keys: 3, "b", empty, 1, 3, "A"; the other column tells the rows apart.
        const QVariant chiavi[] = {3.0, "b", QVariant(), 1.0, 3.0, "A"};
        for (int r = 1; r <= 6; ++r) {
            // The invalid QVariant matches neither branch, so that key cell is never written and
            // stays truly empty.
            if (chiavi[r - 1].typeId() == QMetaType::Double)
                g.NumeroCella(r, 1, chiavi[r - 1].toDouble());
            else if (chiavi[r - 1].isValid())
                g.TestoCella(r, 1, chiavi[r - 1].toString());
            g.NumeroCella(r, 2, r);
        }
        // Arguments are first row, first column, last row, last column and key column. Numbers
        // come before texts and empty cells go last: 1, 3, 3, "A", "b", empty. The two 3s keep
        // their original order, row 1 before row 5.
        g.OrdinaArea(1, 1, 6, 2, 1);
        QList<int> ordine;
        for (int r = 1; r <= 6; ++r) ordine << int(g.NumeroCella(r, 2));
        QCOMPARE(ordine, QList<int>({4, 1, 5, 6, 2, 3}));
    }

    void testoNellaCella() {
        F1Book g;
        g.resize(400, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.UltimaRiga(2);
        g.UltimaColonna(3);
        // The text is far wider than its column and C1 is left empty, so nothing stops it from
        // running on to the right.
        g.TestoCella(1, 2, QString(60, 'W'));
        auto immagine = [&] {
            QImage i(g.viewport()->size(), QImage::Format_RGB32);
            g.viewport()->render(&i);
            return i;
        };
        long x, y, w, h;
        bool v;
        g.RettangoloSchermo(2, 0, 3, 1, x, y, w, h, v);  // cell C1
        // The rectangle is divided by 15 to get pixels; the point is the middle of C1.
        const QPoint dentro(int((x + w / 2) / 15), int((y + h / 2) / 15));
        auto scuri = [&](const QImage& i) {
            int n = 0;
            // Counts the dark pixels on a strip of 41 across that middle. The viewport's own
            // offset is subtracted because the image starts at the viewport's corner, not the
            // widget's.
            for (int dx = -20; dx <= 20; ++dx)
                n += qGray(i.pixel(dentro + QPoint(dx, 0) - g.viewport()->pos())) < 100;
            return n;
        };
        QVERIFY(scuri(immagine()) > 0);  // the text runs into C1
        g.TestoNellaCella(2, true);
        QVERIFY(g.TestoNellaCella(2));
        QCOMPARE(scuri(immagine()), 0);
    }

    void date_data() {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<double>("giorno");
        QTest::addColumn<QString>("testo");
        // Day numbers count from 1 = 31/12/1899; 45292 is 1 January 2024, and 359 days later 45651
        // is 25 December.
        QTest::newRow("dd/mm/yyyy") << "dd/mm/yyyy" << 45651.0 << "25/12/2024";
        QTest::newRow("dd-mm-yy") << "dd-mm-yy" << 45292.0 << "01-01-24";
        QTest::newRow("serial 1") << "dd/mm/yyyy" << 1.0 << "31/12/1899";
        // The fraction is the time of day; it is dropped, not rounded up to the next day.
        QTest::newRow("fraction") << "dd/mm/yyyy" << 45651.75 << "25/12/2024";
        QTest::newRow("mm yyyy") << "mm yyyy" << 45651.0 << "12 2024";
    }
    void date() {
        QFETCH(QString, formato);
        QFETCH(double, giorno);
        QFETCH(QString, testo);
        QCOMPARE(grid::FormattaNumeroCella(giorno, formato), testo);
        QVERIFY(grid::FormatoData(formato));
    }

    void letturaDate_data() {
        QTest::addColumn<QString>("scritto");
        QTest::addColumn<int>("anno");  // of the clock
        QTest::addColumn<QString>("mostrato");
        // Two numbers are read as month and day, with the year taken from the clock, while three
        // are read as day, month and year.
        QTest::newRow("month/day") << "12/25" << 2026 << "25/12/2026";
        QTest::newRow("month-day") << "12-25" << 2026 << "25/12/2026";
        QTest::newRow("day/month/yy") << "1/1/24" << 2026 << "01/01/2024";
        QTest::newRow("yy 31 is 2031") << "5-6-31" << 2026 << "05/06/2031";
        // Two-digit years up to 79 fall in the 2000s; from 80 on they fall in the 1900s.
        QTest::newRow("yy 79 is 2079") << "5-6-79" << 2026 << "05/06/2079";
        QTest::newRow("yy 80 is 1980") << "5-6-80" << 2026 << "05/06/1980";
        QTest::newRow("yyyy") << "29/2/2024" << 2026 << "29/02/2024";
        QTest::newRow("29 Feb, leap year") << "2/29" << 2024 << "29/02/2024";
        // A day that does not exist in the clock's year is not rolled over to the next month: the
        // typed text stays as it is.
        QTest::newRow("29 Feb, other year") << "2/29" << 2025 << "2/29";
        QTest::newRow("no date") << "abc" << 2026 << "abc";
        QTest::newRow("30 April only") << "4/31" << 2026 << "4/31";
    }
    void letturaDate() {
        QFETCH(QString, scritto);
        QFETCH(int, anno);
        QFETCH(QString, mostrato);
        zoqtest::Copione c;
        // The clock has to be set before the edit ends, since a date typed without a year takes
        // this one.
        c.Ora = QDateTime(QDate(anno, 6, 1), QTime(9, 0));
        F1Book g;
        g.UltimaRiga(2);
        // Only column 1 gets the date format; column 2 stays without one for the last check.
        g.SelezionaArea(-1, 1, -1, 1);
        g.FormatoNumeroSelezione("dd/mm/yyyy");
        g.SelezionaArea(1, 1, 1, 1);
        g.IniziaModifica({.cancella = true});
        g.Editor()->setText(scritto);
        // The edit ends successfully even when the text is no date.
        QVERIFY(g.TerminaModifica());
        QCOMPARE(g.TestoCella(1, 1), mostrato);
        // Without a date format the same text is no date.
        g.SelezionaArea(1, 2, 1, 2);
        g.IniziaModifica({.cancella = true});
        g.Editor()->setText("12/25");
        QVERIFY(g.TerminaModifica());
        QCOMPARE(g.TestoCella(1, 2), QString("12/25"));
    }
};

ZOQ_TEST(tst_gridformule)
#include "tst_gridformule.moc"
