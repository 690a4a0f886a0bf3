// The string grid and the link label, shown offscreen: painting read back
// from grab(), the expanded column and the right strip, the gated editor and
// its keys, the shared check pictures, the label's highlight.

#include <QEnterEvent>
#include <QPainter>
#include <QStyle>
#include <QTest>
#include <memory>

#include "calculator/A_DBStringGrid.h"
#include "calculator/HighlightLabel.h"
#include "tests/calculator/Prova.h"

namespace {

// The pixel checks look for these exact colours, so the two must differ from each other and from
// the label's default highlight, which is pure blue.
const QColor ROSSO(200, 0, 0), VERDE(0, 160, 0);

// A shown grid of the given size with text "c<col>r<row>" in every cell.
std::unique_ptr<TA_DBStringGrid> Griglia(int colonne, int righe, int nette) {
    auto g = std::make_unique<TA_DBStringGrid>();
    g->setColumnCount(colonne);
    g->setRowCount(righe);
    for (int c = 0; c < colonne; ++c) {
        g->setColumnWidth(c, 60);
        // The grid's own calls take the column first, while model()->index(), setCurrentCell() and
        // item coordinates in Qt take the row first. Putting both numbers in the text makes a
        // swapped pair show up in a failed comparison.
        for (int r = 0; r < righe; ++r) g->Imposta_Cella(c, r, QString("c%1r%2").arg(c).arg(r));
    }
    // The number of rows that hold data is kept apart from rowCount(). grigliaVuota asks for 3
    // rows with 0 here, and then expects bare cells and no editor.
    g->qt_righe_Nette = nette;
    g->resize(240, 120);
    g->show();
    // QVERIFY cannot stand here: it leaves with a bare return, which a function returning a value
    // does not allow. So a grid that is not exposed gives a warning and the test goes on.
    if (!QTest::qWaitForWindowExposed(g.get())) qWarning("grid not exposed");
    return g;
}

bool Editor_Aperto(const TA_DBStringGrid& g) { return g.Editor_Aperto(); }

// The open editor (closed ones wait hidden for their deletion).
QLineEdit* Editor(const TA_DBStringGrid& g) {
    // The search covers the whole subtree, so an editor whose parent is the viewport is found too.
    // Fetch the editor again after a key that may change the cell, since the old pointer may
    // belong to one that awaits deletion.
    for (QLineEdit* e : g.findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

// visualRect() answers in viewport coordinates, so the click is sent to the viewport and not to
// the grid, whose origin lies outside the frame. The cell must be in view for its centre to be
// hit.
void Clic(TA_DBStringGrid& g, int colonna, int riga) {
    const QRect r = g.visualRect(g.model()->index(riga, colonna));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

// Each test builds its own widgets, so their order does not matter. The painting tests read pixels
// from a grabbed or hand-made picture; the editing tests send clicks and keys to a shown grid and
// read the current cell, the editor and what the handlers received. The count of live grids is
// static, hence check() compares it with its value at the start.
class tst_Componenti : public QObject {
    Q_OBJECT
private slots:
    // Tries several ways into a grid without data rows: all edit triggers, a current cell, a
    // direct Apri_Editor() and a click. None may open an editor, and even the current cell must
    // keep the Base colour.
    void grigliaVuota() {
        auto g = Griglia(2, 3, 0);
        QPalette p = g->palette();
        p.setColor(QPalette::Base, ROSSO);
        g->setPalette(p);
        // Green is unlike Base here, so a selection painted on an empty grid could not go
        // unnoticed.
        g->Colore_Back_Sel = VERDE;
        g->setEditTriggers(QAbstractItemView::AllEditTriggers);
        g->setCurrentCell(1, 1);
        g->setFocus();
        g->Apri_Editor();
        Clic(*g, 0, 2);
        QVERIFY(!Editor_Aperto(*g));
        const QImage immagine = g->grab().toImage();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) {
                // grab() pictures the whole grid, frame included, whereas visualRect() counts from
                // the viewport's corner; adding the viewport's position brings the two together.
                // The logical coordinates match the picture's pixels at a device pixel ratio of 1.
                const QRect cella =
                    g->visualRect(g->model()->index(r, c)).translated(g->viewport()->pos());
                QCOMPARE(immagine.pixelColor(cella.right() - 2, cella.bottom() - 1), ROSSO);
            }

        // With data rows the selected cell shows the selection colour.
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->qt_righe_Nette = 3;
        // The earlier click was on another cell, so (1, 1) is made current again. The edit
        // triggers are off by now, which keeps an editor from covering the pixel to be read.
        g->setCurrentCell(1, 1);
        const QImage dopo = g->grab().toImage();
        const QRect sel = g->visualRect(g->model()->index(1, 1)).translated(g->viewport()->pos());
        QCOMPARE(dopo.pixelColor(sel.right() - 2, sel.bottom() - 1), VERDE);
    }

    // Column 1 takes the room that column 0 leaves. The expected widths come from the viewport and
    // not from the grid's size, so the frame needs no separate term.
    void colonnaEspansa() {
        auto g = Griglia(2, 2, 2);
        g->setColumnWidth(0, 50);
        g->Colonna_espansa = 1;
        g->resize(200, 100);
        QCoreApplication::processEvents();
        const int prima = g->columnWidth(1);
        // With a viewport 196 wide, for example, the column would get 196 − 50 − 2 − 1 = 143.
        QCOMPARE(prima, g->viewport()->width() - 50 - 2 - 1);  // two grid lines, one pixel
        g->resize(300, 100);
        QCoreApplication::processEvents();
        QCOMPARE(g->columnWidth(0), 50);
        // Column 0 stays at 50, so the whole gain of 300 − 200 = 100 pixels goes to column 1.
        QCOMPARE(g->columnWidth(1), prima + 100);

        // The right strip: as wide as a scroll bar, along the right edge,
        // following the resizes; the expanded column ends where it begins.
        g->Imposta_Bordo_Destro_on(true);
        QWidget* bordo = g->findChild<QWidget*>("pnlBordoDestro");
        QVERIFY(bordo && bordo->isVisible());
        // The width is asked of the grid's own style, so the test does not depend on one style's
        // scroll bar.
        const int larghezza = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g.get());
        QCOMPARE(bordo->width(), larghezza);
        g->resize(260, 140);
        QCoreApplication::processEvents();
        const QRect area = g->viewport()->geometry();
        QCOMPARE(bordo->geometry().right(), area.right());
        QCOMPARE(bordo->height(), g->contentsRect().height());
        // With the strip on, its width takes the place of the single spare pixel: the two grid
        // lines are still taken off, the last −1 is not.
        QCOMPARE(g->columnWidth(1), area.width() - 50 - 2 - larghezza);
        g->setFrameShape(QFrame::NoFrame);
        // The width goes from 260 to 250 because a resize to the present size sends no resize
        // event, and the strip follows those. Without a frame the strip is expected 4 pixels
        // narrower.
        g->resize(250, 140);
        QCoreApplication::processEvents();
        QCOMPARE(bordo->width(), larghezza - 4);
        QCOMPARE(bordo->geometry().right(), g->viewport()->geometry().right());
        g->Imposta_Bordo_Destro_on(false);
        QVERIFY(!bordo->isVisible());

        // A width that does not fit leaves the column as it was.
        const int ora = g->columnWidth(1);
        // Column 0 alone is now wider than the 250-pixel grid, so the room left for column 1 would
        // be negative.
        g->setColumnWidth(0, 1000);
        g->Adatta_Colonna_Espansa();
        QCOMPARE(g->columnWidth(1), ora);
    }

    void editorConsentito() {
        auto g = Griglia(3, 3, 3);
        g->setEditTriggers(QAbstractItemView::CurrentChanged);
        int chiesto = 0;
        // A failed QCOMPARE in a lambda returns from the lambda alone; the test function itself
        // runs on. The flag puo carries the answer back to the grid: column 0 is refused, the
        // others are allowed.
        g->OnEditor_on = [&](TA_DBStringGrid* sender, bool& puo) {
            ++chiesto;
            QCOMPARE(sender, g.get());
            puo = sender->currentColumn() != 0;
        };
        Clic(*g, 0, 1);
        QCOMPARE(g->currentColumn(), 0);
        QVERIFY(!Editor_Aperto(*g));
        // Checks that the handler was asked at all, without fixing how many times one click asks.
        QVERIFY(chiesto > 0);
        Clic(*g, 2, 1);
        QVERIFY(Editor_Aperto(*g));
        QLineEdit* e = Editor(*g);
        QVERIFY(e);
        QCOMPARE(e->text(), "c2r1");
        // The whole text is selected on opening, so the first typed character replaces it.
        // testoConsegnato relies on this.
        QCOMPARE(e->selectedText(), "c2r1");
        QVERIFY(!e->hasFrame());
    }

    void testoConsegnato() {
        auto g = Griglia(3, 3, 3);
        // With row 0 fixed, rows 1 and 2 are left for data, and keyboard moves have to stay within
        // them.
        g->Imposta_Righe_Fisse(1);
        g->setEditTriggers(QAbstractItemView::CurrentChanged);
        QStringList consegnati;
        // Replaces the text for column 2 alone; elsewhere testo is left as it came in.
        g->OnGetEditText = [](int c, int, QString& testo) {
            if (c == 2) testo = "solo il tasso";
        };
        g->OnSetEditText = [&](int c, int r, const QString& t) {
            consegnati << QString("%1,%2=%3").arg(c).arg(r).arg(t);
        };
        Clic(*g, 2, 1);
        QCOMPARE(Editor(*g)->text(), "solo il tasso");
        // The opened text is fully selected, so typing gives "1,5" and not "solo il tasso1,5".
        QTest::keyClicks(Editor(*g), "1,5");
        // Tab hands the text on, wraps from the last cell to the first data row
        // (the fixed row is never entered) and opens the editor there.
        QTest::keyClick(Editor(*g), Qt::Key_Tab);
        QCOMPARE(consegnati, QStringList{"2,1=1,5"});
        // From the last column of row 1, Tab goes to column 0 of row 2; Backtab then makes the
        // same step back.
        QCOMPARE(g->currentRow(), 2);
        QCOMPARE(g->currentColumn(), 0);
        QVERIFY(Editor_Aperto(*g));
        QTest::keyClick(Editor(*g), Qt::Key_Backtab);
        QCOMPARE(g->currentRow(), 1);
        QCOMPARE(g->currentColumn(), 2);
        QTest::keyClick(Editor(*g), Qt::Key_Up);  // the fixed row is not entered
        QCOMPARE(g->currentRow(), 1);
        QCOMPARE(g->Cella(2, 1), "c2r1");  // OnSetEditText took the text, not the cell

        // Enter commits and the editor stays; Right at the end of the text
        // moves to the next cell.
        consegnati.clear();
        // Left moves inside the text and does not leave the cell, as the commit below, still for
        // column 2 and row 1, shows.
        QTest::keyClick(Editor(*g), Qt::Key_Left);
        QTest::keyClick(Editor(*g), Qt::Key_Return);
        // The editor was filled again through OnGetEditText when Backtab came back, so the text
        // handed on is "solo il tasso". The "1,5" typed before went to the handler and was not
        // stored in the cell.
        QCOMPARE(consegnati, QStringList{"2,1=solo il tasso"});
        QVERIFY(Editor_Aperto(*g));
        Clic(*g, 1, 2);
        // End first, because Right changes cell when the cursor is already behind the last
        // character.
        QTest::keyClick(Editor(*g), Qt::Key_End);
        QTest::keyClick(Editor(*g), Qt::Key_Right);
        QCOMPARE(g->currentColumn(), 2);
    }

    void invioEZeri() {
        auto g = Griglia(2, 4, 4);
        g->Imposta_Cella(1, 0, "0,00");
        g->Imposta_Cella(1, 1, "0.0");
        g->Imposta_Cella(1, 3, "0,01");
        // Starts in column 0, so that each later step into column 1 is a real change of the
        // current cell. The option is switched off just after.
        g->setCurrentCell(2, 0);
        g->Lascia_zero_in_edit_on = false;
        g->setCurrentCell(0, 1);
        QCOMPARE(g->Cella(1, 0), "");
        g->setCurrentCell(1, 1);
        // A zero with a dot is emptied like one with a comma, while "0,01" below is kept because
        // it is not zero.
        QCOMPARE(g->Cella(1, 1), "");
        g->setCurrentCell(3, 1);
        QCOMPARE(g->Cella(1, 3), "0,01");
        g->Lascia_zero_in_edit_on = true;
        g->Imposta_Cella(1, 2, "0");
        g->setCurrentCell(2, 1);
        QCOMPARE(g->Cella(1, 2), "0");

        // Enter moves down to the next row OnSelectCell accepts.
        g->Avanza_con_invio_on = true;
        // Refusing row 1 makes the steps visible: Enter goes from 0 to 2 and Up from 2 to 0, each
        // skipping it.
        g->OnSelectCell = [](int, int r, bool& puo) { puo = r != 1; };
        // With this trigger a change of cell opens no editor by itself, so the first Enter reaches
        // the grid. The second one is sent to an open editor and has to move in the same way.
        g->setEditTriggers(QAbstractItemView::EditKeyPressed);
        g->setCurrentCell(0, 0);
        g->setFocus();
        QTest::keyClick(g.get(), Qt::Key_Return);
        QCOMPARE(g->currentRow(), 2);
        QTest::keyClick(g.get(), Qt::Key_Up);
        QCOMPARE(g->currentRow(), 0);
        Clic(*g, 0, 1);
        QCOMPARE(g->currentRow(), 0);  // a refused cell is not selected
        g->Apri_Editor();
        QVERIFY(Editor_Aperto(*g));
        QTest::keyClick(Editor(*g), Qt::Key_Return);
        QCOMPARE(g->currentRow(), 2);
        QVERIFY(Editor_Aperto(*g));
        g->Chiudi_Editor();
        QVERIFY(!Editor_Aperto(*g));
    }

    void datiEPulizia() {
        TA_DBStringGrid g;
        g.Dimensiona_Dati(2, 3);
        g.Dati[1][2] = "x";
        // Growing from 2×3 to 3×4 keeps the "x" at [1][2]; shrinking to 1×1 leaves one empty
        // string. The first argument sizes the outer index, the second the inner one.
        g.Dimensiona_Dati(3, 4);
        QCOMPARE(g.Dati.size(), 3);
        QCOMPARE(g.Dati[2].size(), 4);
        QCOMPARE(g.Dati[1][2], "x");
        g.Dimensiona_Dati(1, 1);
        QCOMPARE(g.Dati, TStringArrayDoppio{{""}});

        g.setColumnCount(2);
        g.setRowCount(2);
        g.Imposta_Cella(0, 0, "a");
        g.Imposta_Cella(1, 1, "b");
        // The counter is connected after the cells are filled, so it sees the clearing alone,
        // which must emit no itemChanged.
        int segnali = 0;
        connect(&g, &QTableWidget::itemChanged, [&] { ++segnali; });
        g.Pulisci_Celle();
        QCOMPARE(g.Cella(0, 0), "");
        QCOMPARE(g.Cella(1, 1), "");
        QCOMPARE(segnali, 0);
    }

    void check() {
        const int prima = TA_DBStringGrid::dbsg_Count();
        auto g = std::make_unique<TA_DBStringGrid>();
        {
            TA_DBStringGrid altra;
            QCOMPARE(TA_DBStringGrid::dbsg_Count(), prima + 2);
        }
        QCOMPARE(TA_DBStringGrid::dbsg_Count(), prima + 1);

        // Centred in a 30×20 cell: x = round(15 ÷ 2), y = round(5 ÷ 2); the
        // picture's corner colour lets the background through.
        const QColor blu(0, 0, 255);
        QImage img(30, 20, QImage::Format_RGB32);
        // The picture is filled with blue first, so blue read back means nothing was painted
        // there. With riempi the cell's background is painted too, which the corner pixel (0, 0)
        // shows.
        auto disegna = [&](bool spuntato, int stato, bool riempi) {
            img.fill(blu);
            QPainter p(&img);
            g->Disegna_Check(&p, img.rect(), stato, spuntato, Cella_Centro, 0, QColor(), riempi);
        };
        g->qt_righe_Nette = 1;
        disegna(true, 0, false);
        // The 15×15 picture starts at (8, 3), so (9, 4) and (10, 5) are the second and third
        // pixels on its diagonal.
        QCOMPARE(img.pixelColor(8, 3), blu);
        QCOMPARE(img.pixelColor(9, 4), QColor(128, 128, 128));   // the box's edge
        QCOMPARE(img.pixelColor(10, 5), QColor(255, 255, 255));  // inside the box
        disegna(true, Stato_Cella::Selezionata, false);
        QCOMPARE(img.pixelColor(10, 5), QColor(198, 222, 255));
        disegna(false, 0, true);
        QCOMPARE(img.pixelColor(0, 0), g->palette().color(QPalette::Base));
        // Without data rows the same call paints the Base colour where the box's edge was,
        // although riempi is false.
        g->qt_righe_Nette = 0;
        disegna(true, 0, false);
        QCOMPARE(img.pixelColor(9, 4), g->palette().color(QPalette::Base));  // background only
    }

    void cella() {
        // Alignment and width of the painted text, read back from a picture.
        TA_DBStringGrid g;
        g.setColumnCount(1);
        g.setRowCount(1);
        g.qt_righe_Nette = 1;
        g.Imposta_Cella(0, 0, "88");
        QImage img(100, 20, QImage::Format_RGB32);
        // Paints the cell and returns the first and last pixel columns that are not white, or −1
        // and −1 when nothing was painted.
        auto inchiostro = [&](int allineamento, int margine, int larghezza) {
            img.fill(Qt::white);
            QPainter p(&img);
            p.setFont(g.font());
            g.Disegna_Cella(&p, 0, 0, img.rect(), 0, allineamento, margine, ROSSO, Qt::white,
                            larghezza);
            p.end();
            int primo = -1, ultimo = -1;
            // x runs in the outer loop, so the first hit is the leftmost ink and the last one
            // assigned is the rightmost.
            for (int x = 0; x < img.width(); ++x)
                for (int y = 0; y < img.height(); ++y)
                    if (img.pixelColor(x, y) != QColor(Qt::white)) {
                        if (primo < 0) primo = x;
                        ultimo = x;
                    }
            return std::pair{primo, ultimo};
        };
        const auto sinistra = inchiostro(Cella_Sinistra, 5, -1);
        QVERIFY(sinistra.first >= 5 && sinistra.first < 10);
        const auto destra = inchiostro(Cella_Destra, 5, -1);
        // The right margin ends at 100 − 5 = 95; the ink may stop a few pixels short, since glyphs
        // have blank space at their sides.
        QVERIFY(destra.second < 95 && destra.second > 88);
        const auto centro = inchiostro(Cella_Centro, 0, -1);
        // Columns run from 0 to 99, so centred ink such as 42 to 57 adds up to 99; the tolerance
        // allows for rounding and uneven glyphs.
        QVERIFY(qAbs((centro.first + centro.second) - 100) <= 3);
        const auto tagliato = inchiostro(Cella_Sinistra, 0, 4);
        // The text is cut at 4 pixels, yet something must be left: an empty picture would give −1.
        QVERIFY(tagliato.second >= 0 && tagliato.second < 4);
    }

    void etichetta() {
        THighlightLabel l;
        // Wide letters at 20 pixels have strokes thick enough to hold pixels of the pure text
        // colour, which smoothed edges do not.
        l.setText("WWWWWWWW");
        QFont f = l.font();
        f.setPixelSize(20);
        l.setFont(f);
        QPalette p = l.palette();
        p.setColor(QPalette::WindowText, VERDE);
        l.setPalette(p);
        QCOMPARE(l.HighlightColor, QColor(0, 0, 255));
        l.HighlightColor = ROSSO;
        l.setGeometry(400, 400, 200, 40);  // away from the pointer
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        auto contiene = [&](const QColor& colore) {
            const QImage img = l.grab().toImage();
            for (int x = 0; x < img.width(); ++x)
                for (int y = 0; y < img.height(); ++y)
                    if (img.pixelColor(x, y) == colore) return true;
            return false;
        };
        QVERIFY(contiene(VERDE) && !contiene(ROSSO));
        // Enter and leave events are made by hand, so the highlight does not depend on where the
        // real pointer is.
        QEnterEvent entra(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&l, &entra);
        QVERIFY(contiene(ROSSO) && !contiene(VERDE));
        QEvent esce(QEvent::Leave);
        QCoreApplication::sendEvent(&l, &esce);
        QVERIFY(contiene(VERDE) && !contiene(ROSSO));
    }
};

CALC_TEST(tst_Componenti)
#include "tst_Componenti.moc"
