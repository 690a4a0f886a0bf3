// The grid: cells and formats, events from scripted keys and clicks, zoom,
// drawn buttons, batched repaint.
#include "platform/errore.h"
#include "platform/grid/F1Book.h"
#include "platform/grid/Foglio.h"
#include "tests/support/registro.h"

#include <QApplication>
#include <memory>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTest>
#include <climits>

namespace {

// Drives the grid through its methods and through scripted keys and clicks, then reads back texts,
// widths, pixels and events. Most tests of cells and formats use a bare grid that is not shown;
// those on events, zoom and repainting use a shown one whose handlers record what arrives and
// answer through flags set by the test. Rows and columns count from 1, and -1 in a selection
// stands for all of them. Formatting calls act on the current selection, so the selection has to
// come first.
struct Evento {
    QString nome;
    QString testo;
    int riga = 0, colonna = 0;
};

// A grid on screen whose handlers record every event and answer as told.
struct Banco {
    F1Book g;
    QVector<Evento> eventi;
    // Answers given to the handlers' cancel argument; a test may change them halfway, between
    // starting an edit and ending it.
    bool annullaStart = false, annullaEnd = false;
    QString modificaEnd;  // replaces EditString in EndEdit when not empty
    bool azzeraKeyDown = false;

    // The handlers are connected after the grid is shown, so eventi holds nothing from its set-up.
    Banco() {
        g.resize(800, 500);
        g.UltimaRiga(20);
        g.UltimaColonna(8);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QObject::connect(&g, &F1Book::StartEdit, [this](QString& s, bool& c) {
            eventi << Evento{"StartEdit", s, g.RigaAttiva(), g.ColonnaAttiva()};
            c = annullaStart;
        });
        QObject::connect(&g, &F1Book::EndEdit, [this](QString& s, bool& c) {
            // Recorded before s is replaced, so the event keeps the text as the editor had it.
            eventi << Evento{"EndEdit", s, g.RigaAttiva(), g.ColonnaAttiva()};
            c = annullaEnd;
            if (!modificaEnd.isEmpty()) s = modificaEnd;
        });
        QObject::connect(&g, &F1Book::CancelEdit, [this] { eventi << Evento{"CancelEdit", {}, 0, 0}; });
        QObject::connect(&g, &F1Book::SelChange, [this] {
            eventi << Evento{"SelChange", {}, g.RigaAttiva(), g.ColonnaAttiva()};
        });
        QObject::connect(&g, &F1Book::KeyDown, [this](int& k, int) {
            eventi << Evento{"KeyDown", QString::number(k)};
            // The key is passed by reference, and a 0 written here tells the grid to drop it.
            if (azzeraKeyDown) k = 0;
        });
        QObject::connect(&g, &F1Book::KeyPress,
                         [this](int& a) { eventi << Evento{"KeyPress", QString(QChar(a))}; });
    }
    // While an edit is open the keys belong to the editor, otherwise to the grid, so the target is
    // looked up anew for each call.
    QWidget* bersaglio() { return g.Editor() ? static_cast<QWidget*>(g.Editor()) : &g; }
    void tasto(Qt::Key k, const QString& testo = {}) {
        QTest::keyClick(bersaglio(), k, Qt::NoModifier);
        Q_UNUSED(testo);
    }
    // The target is looked up once for the whole string, so an editor opened by the first
    // character would not get the rest through this call.
    void scrivi(const QString& s) { QTest::keyClicks(bersaglio(), s); }
    int conta(const QString& nome) const {
        int n = 0;
        for (const auto& e : eventi) n += e.nome == nome;
        return n;
    }
    QPoint centroCella(int r, int c) {
        long x, y, w, h;
        bool v;
        // The rectangle is given by cell edges: row 4, column 3 runs from 2 to 3 across and from 3
        // to 4 down. The result is in twips, 15 to a pixel, measured from the grid, so the
        // viewport's offset is taken off for a click.
        g.RettangoloSchermo(c - 1, r - 1, c, r, x, y, w, h, v);
        return QPoint(int((x + w / 2) / 15), int((y + h / 2) / 15)) - g.viewport()->pos();
    }
};

}  // namespace

class tst_grid : public QObject {
    Q_OBJECT
private slots:
    // A copy of a sheet measures its texts with its own tables, also once
    // the sheet it was copied from is gone.
    void copiaDelFoglio() {
        // Held by pointer so that it can be destroyed while the copy lives on.
        auto originale = std::make_unique<grid::Foglio>();
        originale->impostaRighe(2);
        originale->impostaColonne(1);
        originale->scriviTesto(1, 1, "Supermercato");
        originale->scriviTesto(2, 1, "Cassa");
        // The arguments are the column, then the first and last row.
        const int prima = originale->larghezzaContenuto(1, 1, 2);
        const grid::Foglio copia = *originale;
        originale.reset();
        QCOMPARE(copia.larghezzaContenuto(1, 1, 2), prima);
    }

    // One string held by many cells (a name down a column) is measured once
    // per format: in a bold row it is as wide as bold, whatever the rows
    // before it measured; rows moved in whole replace what the rows held.
    void testoCondiviso() {
        F1Book g;
        const QString nome = QStringLiteral("Supermercato Centrale");
        // The second cell of each row stays empty, which matters for the old text in column 2.
        std::vector<std::vector<grid::Cella>> righe(3, std::vector<grid::Cella>(2));
        for (auto& r : righe) {
            r[0].tipo = grid::Cella::Testo;
            r[0].testo = nome;  // the same characters, shared
        }
        // Row 4 lies below the three rows moved in, so it must survive and keep the extent at 4.
        g.NumeroCella(4, 2, 7);
        // The row moved in has an empty cell here, so this text must vanish rather than shine
        // through.
        g.TestoCella(2, 2, "vecchio");
        g.SostituisciRighe(1, righe);
        QCOMPARE(g.UltimaRiga(), 4);
        QCOMPARE(g.TestoCella(2, 1), nome);
        QCOMPARE(g.TestoCella(2, 2), QString());
        QCOMPARE(g.NumeroCella(4, 2), 7.0);
        // A reference to the live sheet, so the later measures see the bold row.
        const grid::Foglio& f = g.Foglio();
        const int normale = f.larghezzaContenuto(1, 1, 3);
        g.SelezionaArea(3, 1, 3, 1);
        g.Grassetto(true);
        QVERIFY(f.larghezzaContenuto(1, 1, 3) > normale);
        // With rows 1 and 2 gone, the bold text stands alone in row 1 and is measured with nothing
        // before it. Both widths must agree, which they would not if a measure were remembered by
        // text alone.
        grid::Foglio solo = f;
        solo.eliminaRighe(1, 2);
        QCOMPARE(f.larghezzaContenuto(1, 1, 3), solo.larghezzaContenuto(1, 1, 1));
    }

    void formatiNumerici_data() {
        QTest::addColumn<double>("valore");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("atteso");
        // Formats are written with a comma for groups and a point for decimals; the shown text
        // uses the Italian signs the other way round.
        QTest::newRow("migliaia") << 1234.5 << "#,##0.00" << "1.234,50";
        QTest::newRow("negativo") << -1234.5 << "#,##0.00" << "-1.234,50";
        // The second section serves negative values and writes its own minus, so the number must
        // not add another. The colour mark does not show in the text.
        QTest::newRow("sezione negativa") << -1234.5 << "#,##0.00;[RED]-#,##0.00" << "-1.234,50";
        QTest::newRow("intero") << 1234567.0 << "#,##0" << "1.234.567";
        QTest::newRow("arrotonda") << 2.345 << "0.0" << "2,3";
        QTest::newRow("zero senza cifre") << 0.0 << "#,##0" << "0";
        // Rounds to zero at two decimals, and a zero must not keep the minus.
        QTest::newRow("meno zero") << -0.001 << "#,##0.00" << "0,00";
        // The last # is shown only when there is a digit for it, so 1.5 gives 1,5 and 1.25 gives
        // 1,25.
        QTest::newRow("decimali facoltativi") << 1.5 << "#,##0.0#" << "1,5";
        QTest::newRow("decimali facoltativi pieni") << 1.25 << "#,##0.0#" << "1,25";
        // # asks for no digit, so a whole part of 0 leaves just the comma.
        QTest::newRow("intero facoltativo") << 0.5 << "#.00" << ",50";
        QTest::newRow("zeri in testa") << 42.0 << "00000" << "00042";
        QTest::newRow("testo intorno") << 12.3 << "0.00 \"EUR\"" << "12,30 EUR";
        QTest::newRow("percento") << 0.125 << "0.0%" << "12,5%";
        // 0.125 is exact in binary, so this is a true tie at the second decimal, and it must go up
        // to ,13.
        QTest::newRow("miliardi") << 1234567890.125 << "#,##0.00" << "1.234.567.890,13";
        // The sum is 0.30000000000000004 as a double; the general format must hide the last
        // digits.
        QTest::newRow("generale") << 0.1 + 0.2 << "" << "0,3";
        QTest::newRow("generale grande") << 123456789012.0 << "" << "123456789012";
    }
    void formatiNumerici() {
        QFETCH(double, valore);
        QFETCH(QString, formato);
        QFETCH(QString, atteso);
        F1Book g;
        g.NumeroCella(1, 1, valore);
        g.SelezionaArea(1, 1, 1, 1);
        g.FormatoNumeroSelezione(formato);
        QCOMPARE(g.TestoCella(1, 1), atteso);
        // A format changes only what is shown; the stored number must keep its digits, as 2.345
        // does when shown as 2,3.
        QCOMPARE(g.NumeroCella(1, 1), valore);
    }

    void negativiRossi() {
        F1Book g;
        g.resize(300, 200);
        g.NumeroCella(1, 1, -5);
        g.NumeroCella(2, 1, 5);
        // Row -1 selects the whole of column 1, so one format covers both numbers.
        g.SelezionaArea(-1, 1, -1, 1);
        g.FormatoNumeroSelezione("#,##0.00;[RED]-#,##0.00");
        // No selection is painted, so its colours cannot mix with the ink that is counted.
        g.ModoSelezione(F1Book::Selezione::Nascosta);
        // At 400 % the strokes are thick enough to hold pixels of full colour, not just blended
        // edges.
        g.ZoomFoglio(400);
        QImage img(g.viewport()->size(), QImage::Format_RGB32);
        g.viewport()->render(&img);
        auto rossi = [&](int r) {
            long x, y, w, h;
            bool v;
            g.RettangoloSchermo(0, r - 1, 1, r, x, y, w, h, v);
            int n = 0;
            for (int i = x / 15; i < (x + w) / 15; ++i)
                for (int j = y / 15; j < (y + h) / 15; ++j) {
                    // i and j are grid pixels and the image shows only the viewport, hence the
                    // offset.
                    const QColor c = img.pixelColor(i - g.viewport()->x(), j - g.viewport()->y());
                    n += c.red() > 200 && c.green() < 80 && c.blue() < 80;
                }
            return n;
        };
        QVERIFY(rossi(1) > 0);
        // The first section has no colour, so the positive number must show no red at all.
        QCOMPARE(rossi(2), 0);
    }

    // The in-cell button takes its part of the cell: the active cell's text,
    // in a column fitted to it, is drawn whole beside the button. Red ink is
    // the text; at 400 % the glyphs stand apart, so each is one run of ink.
    void testoAccantoAlPulsante_data() {
        QTest::addColumn<QVariant>("valore");
        QTest::addColumn<double>("da");  // the button spans c - da to c - a
        QTest::addColumn<double>("a");
        // With c = 2 the button runs from 1.0 to 1.149, the left 15 percent of the cell.
        QTest::newRow("importo, pulsante a sinistra") << QVariant(660.0) << 1.0 << 0.851;
        QTest::newRow("gruppo, pulsante a destra")
            << QVariant("Trasporti e viaggi") << 0.15 << 0.001;
        QTest::newRow("descrizione") << QVariant("Bolletta luce e gas di marzo") << 0.05 << 0.001;
        // From 1.05 to 1.299: the button does not touch the left edge and leaves a thin strip of
        // cell beside it.
        QTest::newRow("giorno") << QVariant(15.0) << 0.95 << 0.701;
    }
    void testoAccantoAlPulsante() {
        QFETCH(QVariant, valore);
        QFETCH(double, da);
        QFETCH(double, a);
        F1Book g;
        g.resize(1600, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const int r = 1, c = 2;
        if (valore.typeId() == QMetaType::Double)
            g.NumeroCella(r, c, valore.toDouble());
        else
            g.TestoCella(r, c, valore.toString());
        // Both neighbours are filled, so the text has no empty cell to run into.
        g.TestoCella(r, c - 1, "prima");
        g.TestoCella(r, c + 1, "dopo");
        g.SelezionaArea(r, c, r, c);
        g.FormatoNumeroSelezione("#,##0.00");
        g.ColoreCarattere(255);
        g.ZoomFoglio(400);
        // Fitted before the button exists, so the width answers to the text alone.
        g.AdattaColonne(-1, c, -1, c, true);
        long id = 0;
        // Columns and rows are given as edges again, so r - 1 to r covers the full height of the
        // row.
        g.CreaOggetto(7, c - da, r - 1, c - a, r, id);
        g.TestoOggetto(id, " ");
        auto px = [&g](double x1, double x2) {  // a span of the row, in viewport pixels
            long x, y, w, h;
            bool v;
            g.RettangoloSchermo(x1, r - 1, x2, r, x, y, w, h, v);
            return QRect(int(x / 15) - g.viewport()->x(), int(y / 15) - g.viewport()->y(),
                         int(w / 15), int(h / 15));
        };
        const QRect cella = px(c - 1, c), pulsante = px(c - da, c - a);
        struct Inchiostro {
            // Starts turned inside out, so the first inked column sets both ends.
            int da = INT_MAX, a = -1, tratti = 0;
        };
        auto inchiostro = [&] {
            QImage img(g.viewport()->size(), QImage::Format_RGB32);
            g.viewport()->render(&img);
            Inchiostro i;
            bool prima = false;
            // Goes by pixel columns; one red pixel anywhere in the height makes the column inked.
            for (int x = cella.left(); x <= cella.right(); ++x) {
                bool rosso = false;
                for (int y = cella.top(); y <= cella.bottom() && !rosso; ++y) {
                    const QColor k = img.pixelColor(x, y);
                    // Wide limits on purpose, so that softened glyph edges still count as ink.
                    rosso = k.red() > 160 && k.green() < 110 && k.blue() < 110;
                }
                if (rosso) {
                    i.da = std::min(i.da, x);
                    i.a = x;
                }
                // Counts a run where ink follows a blank column: ink, ink, blank, ink makes 2.
                i.tratti += rosso && !prima;
                prima = rosso;
            }
            return i;
        };
        const Inchiostro col = inchiostro();
        // The same cell without its button is the measure of how many runs the whole text has.
        g.OggettoVisibile(id, false);
        const Inchiostro senza = inchiostro();
        // One run or none would make the comparison below say little about glyphs lost under the
        // button.
        QVERIFY(senza.tratti >= 2);
        QCOMPARE(col.tratti, senza.tratti);  // every glyph is drawn
        // The button's centre tells which side it is on, and so which end of the text has to keep
        // clear of it.
        if (pulsante.center().x() < cella.center().x())
            QVERIFY2(col.da > pulsante.right() + 2, "text under the button");
        else
            QVERIFY2(col.a < pulsante.left() - 2, "text under the button");
        QVERIFY(col.da > cella.left() + 2 && col.a < cella.right() - 2);  // none cut at the edges
    }

    void eliminaCancella() {
        F1Book g;
        for (int r = 1; r <= 5; ++r) g.TestoCella(r, 1, QString("riga %1").arg(r));
        // Column -1 takes the whole row, so the bold belongs to row 2 and must go when that row is
        // deleted.
        g.SelezionaArea(2, -1, 2, -1);
        g.Grassetto(true);
        g.SelezionaArea(3, 1, 3, 1);
        g.Corsivo(true);
        g.SelezionaArea(2, -1, 2, -1);
        g.EliminaArea(F1Book::Spostamento::RigheIntere);
        QCOMPARE(g.TestoCella(2, 1), QString("riga 3"));
        QCOMPARE(g.TestoCella(4, 1), QString("riga 5"));
        QCOMPARE(g.TestoCella(5, 1), QString());
        // Deleting a row moves the cells up but leaves the extent at 5, with an empty last row.
        QCOMPARE(g.UltimaRiga(), 5);
        g.SelezionaArea(2, 1, 2, 1);
        QVERIFY(g.Corsivo());  // the format moved with its row
        QVERIFY(!g.Grassetto());

        g.SelezionaArea(2, -1, 3, -1);
        // Clearing empties the cells and their formats in place; row 4 does not move up, unlike
        // with EliminaArea.
        g.CancellaArea(F1Book::Cancellazione::Tutto);
        QCOMPARE(g.TestoCella(2, 1), QString());
        QCOMPARE(g.TestoCella(3, 1), QString());
        QCOMPARE(g.TestoCella(4, 1), QString("riga 5"));
        g.SelezionaArea(2, 1, 2, 1);
        QVERIFY(!g.Corsivo());

        // The range is passed in directly, so the selection left on row 2 plays no part. Deleting
        // row 1 brings the text of row 4 to row 3.
        g.EliminaIntervallo(1, -1, 1, -1, F1Book::Spostamento::RigheIntere);
        QCOMPARE(g.TestoCella(3, 1), QString("riga 5"));
        g.UltimaRiga(2);
        g.UltimaRiga(5);
        QCOMPARE(g.TestoCella(3, 1), QString());  // beyond a smaller extent cells go
    }

    void formatiDiColonnaERiga() {
        F1Book g;
        g.UltimaColonna(3);
        g.UltimaRiga(3);
        g.SelezionaArea(-1, 2, -1, 2);
        g.FormatoNumeroSelezione("#,##0.00");
        g.NumeroCella(3, 2, 7);  // written after: takes the column's format
        QCOMPARE(g.TestoCella(3, 2), QString("7,00"));
        // A format on the whole row now crosses the one on column 2. In the shared cell the colour
        // comes from the row and the number format from the column.
        g.SelezionaArea(3, -1, 3, -1);
        g.ColoreCarattere(255);
        g.SelezionaArea(3, 2, 3, 2);
        QCOMPARE(g.ColoreCarattere(), 255L);
        QCOMPARE(g.FormatoNumeroSelezione(), QString("#,##0.00"));  // the column's stays
        // -1 for both rows and columns selects the whole sheet, so the bold must reach a cell that
        // was never written.
        g.SelezionaArea(-1, -1, -1, -1);
        g.Grassetto(true);
        g.SelezionaArea(1, 3, 1, 3);
        QVERIFY(g.Grassetto());

        // A column past the sheet's extent, formatted before it is written.
        F1Book vuoto;
        vuoto.SelezionaArea(-1, 2, -1, 2);
        vuoto.FormatoNumeroSelezione("#,##0.00");
        vuoto.NumeroCella(1, 2, -7100);
        QCOMPARE(vuoto.TestoCella(1, 2), QString("-7.100,00"));
    }

    void adattaNonTagliaITitoli() {
        F1Book g;
        g.UltimaRiga(3);
        g.UltimaColonna(2);
        // The same content in both columns, so a difference in width can come only from the
        // headings.
        g.TestoCella(1, 1, "7");
        g.TestoCella(1, 2, "7");
        g.TitoloColonna(1, "Giorno");
        g.AdattaColonne(-1, 1, -1, 2, true);
        QVERIFY(g.LarghezzaColonnaTwip(1) > g.LarghezzaColonnaTwip(2));
        // With the headings hidden they must no longer count, and both columns fit the same 7.
        g.MostraIntestazioniColonne(false);
        g.AdattaColonne(-1, 1, -1, 2, true);
        QCOMPARE(g.LarghezzaColonnaTwip(1), g.LarghezzaColonnaTwip(2));
    }

    // A column of numbers is as wide as its widest as shown: a number like
    // the one above it in sign or format may still be wider.
    void adattaColonnaNumeri() {
        F1Book g;
        g.MostraIntestazioniColonne(false);
        g.UltimaRiga(4);
        g.UltimaColonna(4);
        // Gives 5, 5 and -5: the last is wider by its minus, though the two before it are numbers
        // in the same format.
        for (int r = 1; r <= 3; ++r) g.NumeroCella(r, 1, r < 3 ? 5 : -5);
        // Column 2 holds nothing but the widest value of column 1 and so gives the width to expect
        // there. Column 4 does the same for column 3.
        g.NumeroCella(1, 2, -5);
        g.NumeroCella(1, 3, 1000);
        g.NumeroCella(4, 3, 1000);
        g.NumeroCella(4, 4, 1000);
        g.SelezionaArea(4, -1, 4, -1);
        // Row 4 now shows 1.000,00 while row 1 shows the same 1000 without decimals, so a width
        // kept by value alone would be too small.
        g.FormatoNumeroSelezione("#,##0.00");
        g.AdattaColonne(-1, 1, -1, 4, true);
        QCOMPARE(g.LarghezzaColonnaTwip(1), g.LarghezzaColonnaTwip(2));
        QCOMPARE(g.LarghezzaColonnaTwip(3), g.LarghezzaColonnaTwip(4));
        QVERIFY(g.LarghezzaColonnaTwip(4) > g.LarghezzaColonnaTwip(2));
    }

    // An empty column still shows its whole heading.
    void adattaColonnaVuota() {
        F1Book g;
        g.UltimaRiga(2);
        g.UltimaColonna(3);
        g.TestoCella(1, 1, "x");
        // The blanks at both ends are part of the heading and have to be allowed for.
        g.TitoloColonna(2, "  Versamento 2  ");
        g.TitoloColonna(3, "C");
        g.AdattaColonne(-1, 1, -1, 3, true);
        const grid::Foglio& f = g.Foglio();
        // 120 twips are 8 pixels of room beyond the text itself.
        QVERIFY(g.LarghezzaColonnaTwip(2) >=
                f.larghezzaTesto(grid::Formato(), "  Versamento 2  ") + 120);
        // A short heading must not pull an empty column below the standard width.
        QCOMPARE(g.LarghezzaColonnaTwip(3), grid::Foglio::LarghezzaStandard);
        // Without the heading shown, the standard width.
        g.MostraIntestazioniColonne(false);
        g.AdattaColonne(-1, 2, -1, 2, true);
        QCOMPARE(g.LarghezzaColonnaTwip(2), grid::Foglio::LarghezzaStandard);
    }

    // A grid whose cells are not edited is one control of its window: Tab
    // and Shift+Tab leave it, Escape and Enter reach the window, a letter
    // starts nothing; its handlers still see every key first.
    void grigliaDaLeggere() {
        QDialog d;
        // Qt's Tab order follows the order of creation: the line edit, the grid, the button.
        auto* prima = new QLineEdit(&d);
        auto* g = new F1Book(&d);
        auto* dopo = new QPushButton("Esci", &d);
        auto* l = new QVBoxLayout(&d);
        for (QWidget* w : {static_cast<QWidget*>(prima), static_cast<QWidget*>(g),
                           static_cast<QWidget*>(dopo)})
            l->addWidget(w);
        g->UltimaRiga(5);
        g->UltimaColonna(3);
        g->ModificaInCella(false);
        QStringList tasti;
        QObject::connect(g, &F1Book::KeyDown, [&](int& k, int) { tasti << QString::number(k); });
        int respinti = 0, accettati = 0;
        QObject::connect(&d, &QDialog::rejected, [&] { ++respinti; });
        QObject::connect(&d, &QDialog::accepted, [&] { ++accettati; });
        // Return reaches the dialog only if the grid lets it pass; the dialog then clicks its
        // default button, which accepts.
        dopo->setDefault(true);
        QObject::connect(dopo, &QPushButton::clicked, &d, &QDialog::accept);
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Right);
        // Arrows still move the active cell although nothing can be edited.
        QCOMPARE(g->ColonnaAttiva(), 2);
        QTest::keyClicks(g, "a");
        QTest::sendKeyEvent(QTest::Click, g, Qt::Key_Egrave, QString("è"), Qt::NoModifier);
        QVERIFY(!g->InModifica());
        QTest::keyClick(g, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dopo));
        // Tab went to the window, so the active cell must not have moved with it.
        QCOMPARE(g->ColonnaAttiva(), 2);
        QTest::keyClick(dopo, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
        QTest::keyClick(g, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(prima));
        // Right, a, è and Tab give 39, 65, 223 and 9. Qt Test presses Shift as a key of its own
        // before Backtab, hence 16 and then 9 again. The Shift+Tab sent to the button is not in
        // the list.
        QCOMPARE(tasti, (QStringList{"39", "65", "223", "9", "16", "9"}));
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(accettati, 1);
        // Accepting has closed the dialog, so it is shown again for the Escape part.
        d.show();
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Escape);
        QCOMPARE(respinti, 1);
        QVERIFY(!d.isVisible());
    }

    void estensioneETitoli() {
        F1Book g;
        g.TitoloColonna(2, "Dispon. in valuta \r\ndella risorsa");
        QCOMPARE(g.TitoloColonna(2), QString("Dispon. in valuta \r\ndella risorsa"));
        // A column with no title of its own shows its letter.
        QCOMPARE(g.TitoloColonna(1), QString("A"));
        // Writing past the extent enlarges it to just that cell, row 30 and column 4.
        g.TestoCella(30, 4, "x");
        QCOMPARE(g.UltimaRiga(), 30);
        QCOMPARE(g.UltimaColonna(), 4);
        g.LarghezzaColonna(1, 256 * 10);
        // The width may be rounded when it is stored, so it is not expected back exactly.
        QVERIFY(std::abs(g.LarghezzaColonna(1) - 2560) < 30);
        // A width of 0 hides the column; fitting it to its text further down brings it back.
        g.ImpostaLarghezzaColonne(3, 3, 0, false);
        QVERIFY(g.ColonnaNascosta(3));
        g.TestoCella(1, 3, "testo abbastanza lungo");
        g.AdattaColonne(-1, 3, -1, 3, false);
        QVERIFY(!g.ColonnaNascosta(3));
        QVERIFY(g.LarghezzaColonnaTwip(3) > g.LarghezzaColonnaTwip(1) / 2);
        QVERIFY_THROWS_EXCEPTION(Errore, g.ZoomFoglio(5));
        // The refused zoom must leave the old one in force.
        QCOMPARE(g.ZoomFoglio(), 100);
    }

    // Scripted keys and clicks, and what the handlers see.
    void eventi_data() {
        // Each name must match a branch in eventi: a row that matches none would pass without
        // checking anything.
        QTest::addColumn<QString>("caso");
        QTest::newRow("carattere avvia") << "carattere";
        QTest::newRow("start annullato") << "startAnnullato";
        QTest::newRow("end annullato") << "endAnnullato";
        QTest::newRow("end modificato") << "endModificato";
        QTest::newRow("non finito resta testo") << "nonFinito";
        QTest::newRow("escape") << "escape";
        QTest::newRow("keycode zero") << "keycodeZero";
        QTest::newRow("selchange freccia") << "freccia";
        QTest::newRow("selchange clic") << "clic";
        QTest::newRow("selchange codice") << "codice";
        QTest::newRow("modifica da codice") << "daCodice";
        QTest::newRow("freccia chiude editor") << "frecciaEditor";
        QTest::newRow("lettere accentate senza codice") << "accentate";
    }
    void eventi() {
        QFETCH(QString, caso);
        Banco b;
        F1Book& g = b.g;
        // The cases start from this text in row 2, column 2. Selecting from code raises no
        // SelChange, as the case codice checks, so the list of events is still empty.
        g.TestoCella(2, 2, "vecchio");
        g.SelezionaArea(2, 2, 2, 2);
        if (caso == "accentate") {
            // As some keyboards send è: a text and no key code.
            const QString testo = "è«€»";
            for (QChar c : testo)
                QTest::sendKeyEvent(QTest::Click, b.bersaglio(), Qt::Key(0), QString(c),
                                    Qt::NoModifier);
            // The order is KeyDown, KeyPress, StartEdit. The first è opens the editor, and the
            // other three characters go to it, as the target is looked up for each one.
            QCOMPARE(b.eventi.value(0).nome, QString("KeyDown"));
            QCOMPARE(b.eventi.value(1).nome, QString("KeyPress"));
            QCOMPARE(b.eventi.value(1).testo, QString("è"));
            QCOMPARE(b.eventi.value(2).testo, QString("è"));
            QCOMPARE(b.conta("KeyPress"), 4);
            QCOMPARE(g.Editor()->text(), testo);
            b.tasto(Qt::Key_Return);
            QCOMPARE(g.TestoCella(2, 2), testo);
        } else if (caso == "carattere") {
            b.tasto(Qt::Key_5);
            QCOMPARE(b.eventi.value(0).nome, QString("KeyDown"));
            QCOMPARE(b.eventi.value(1).nome, QString("KeyPress"));
            QCOMPARE(b.eventi.value(2).nome, QString("StartEdit"));
            // StartEdit gets the typed character and not the old text: typing replaces the cell.
            QCOMPARE(b.eventi.value(2).testo, QString("5"));
            QVERIFY(g.InModifica());
            b.scrivi("0");
            b.tasto(Qt::Key_Return);
            // The 0 went to the open editor, giving the text 50, which the cell stores as a
            // number.
            QCOMPARE(g.NumeroCella(2, 2), 50.0);
            QVERIFY(!g.InModifica());
        } else if (caso == "startAnnullato") {
            b.annullaStart = true;
            b.tasto(Qt::Key_5);
            QVERIFY(!g.InModifica());
            QCOMPARE(g.TestoCella(2, 2), QString("vecchio"));
        } else if (caso == "endAnnullato") {
            b.tasto(Qt::Key_A);
            b.annullaEnd = true;
            // Down first tries to end the edit. As that is refused, the editor, its text and the
            // active cell must stay as they were, with no SelChange.
            b.tasto(Qt::Key_Down);
            QVERIFY(g.InModifica());
            QCOMPARE(g.Editor()->text(), QString("a"));
            QCOMPARE(g.RigaAttiva(), 2);
            QCOMPARE(b.conta("SelChange"), 0);
            QCOMPARE(g.TestoCella(2, 2), QString("vecchio"));
        } else if (caso == "endModificato") {
            // The a typed next is replaced by the handler, so the cell must take the handler's
            // text.
            b.modificaEnd = "corretto";
            b.tasto(Qt::Key_A);
            b.tasto(Qt::Key_Return);
            QCOMPARE(g.TestoCella(2, 2), QString("corretto"));
        } else if (caso == "nonFinito") {
            // "nan" and "inf" are words, not the numbers a cell can add up.
            for (const char* t : {"nan", "inf", "-inf"}) {
                g.IniziaModifica();
                g.Editor()->setText(t);
                QVERIFY(g.TerminaModifica());
                QCOMPARE(g.TestoCella(2, 2), QString(t));
                // A cell holding text reads as 0 when asked for its number.
                QCOMPARE(g.NumeroCella(2, 2), 0.0);
            }
        } else if (caso == "escape") {
            b.tasto(Qt::Key_A);
            b.tasto(Qt::Key_Escape);
            QVERIFY(!g.InModifica());
            QCOMPARE(g.TestoCella(2, 2), QString("vecchio"));
            QCOMPARE(b.conta("CancelEdit"), 1);
            // Leaving with Escape is reported by CancelEdit alone, so a handler that checks input
            // in EndEdit is not called.
            QCOMPARE(b.conta("EndEdit"), 0);
        } else if (caso == "keycodeZero") {
            b.azzeraKeyDown = true;
            b.tasto(Qt::Key_A);
            b.tasto(Qt::Key_Down);
            // A key dropped in KeyDown goes no further: no KeyPress, no edit and, for Down, no
            // move.
            QCOMPARE(b.conta("KeyPress"), 0);
            QCOMPARE(b.conta("StartEdit"), 0);
            QCOMPARE(g.RigaAttiva(), 2);
        } else if (caso == "freccia") {
            b.tasto(Qt::Key_Down);
            QCOMPARE(b.conta("SelChange"), 1);
            QCOMPARE(b.eventi.last().riga, 3);
            // In a grid that can be edited Tab moves to the next column, unlike in
            // grigliaDaLeggere.
            b.tasto(Qt::Key_Tab);
            QCOMPARE(b.conta("SelChange"), 2);
            QCOMPARE(b.eventi.last().colonna, 3);
        } else if (caso == "clic") {
            QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, b.centroCella(4, 3));
            QCOMPARE(b.conta("SelChange"), 1);
            QCOMPARE(b.eventi.last().riga, 4);
            QCOMPARE(b.eventi.last().colonna, 3);
        } else if (caso == "codice") {
            g.SelezionaArea(1, 1, 3, 3);
            QCOMPARE(b.conta("SelChange"), 0);
            // Setting the active row does raise SelChange, while selecting an area from code does
            // not.
            g.RigaAttiva(5);
            QCOMPARE(b.conta("SelChange"), 1);
            QCOMPARE(b.eventi.last().riga, 5);
        } else if (caso == "daCodice") {
            g.IniziaModifica();
            // Started from code, the edit opens with the cell's present text, not an empty one.
            QCOMPARE(b.eventi.value(0).testo, QString("vecchio"));
            QVERIFY(g.InModifica());
            b.tasto(Qt::Key_Left);  // moves the caret, the editor stays
            QVERIFY(g.InModifica());
            g.Editor()->setText("nuovo");
            QVERIFY(g.TerminaModifica());
            QCOMPARE(g.TestoCella(2, 2), QString("nuovo"));
            g.IniziaModifica();
            // Giving up the edit from code leaves the cell as it was.
            g.AnnullaModifica();
            QCOMPARE(g.TestoCella(2, 2), QString("nuovo"));
        } else if (caso == "frecciaEditor") {
            b.tasto(Qt::Key_X);
            // This edit was opened by typing, so an arrow ends it and moves on; in one opened from
            // code the arrow only moves the caret.
            b.tasto(Qt::Key_Right);
            QCOMPARE(g.TestoCella(2, 2), QString("x"));
            QCOMPARE(g.ColonnaAttiva(), 3);
            QCOMPARE(b.conta("SelChange"), 1);
            QVERIFY(!g.InModifica());
        }
    }

    void zoomEBottoni() {
        Banco b;
        F1Book& g = b.g;
        long x, y, w100, h100, w150, h150;
        bool v;
        // Edges 1 to 2 both ways: the cell in row 2, column 2.
        g.RettangoloSchermo(1, 1, 2, 2, x, y, w100, h100, v);
        QVERIFY(v);
        g.ZoomFoglio(150);
        g.RettangoloSchermo(1, 1, 2, 2, x, y, w150, h150, v);
        QVERIFY(std::abs(w150 - w100 * 1.5) <= 2);
        QVERIFY(std::abs(h150 - h100 * 1.5) <= 2);
        g.ZoomFoglio(100);
        long yPrima, yDopo;
        g.RettangoloSchermo(1, 3, 2, 4, x, yPrima, w100, h100, v);
        g.PrimaRigaVisibile(2);
        g.RettangoloSchermo(1, 3, 2, 4, x, yDopo, w100, h100, v);
        // Scrolling by one row moves row 4 up by one row height, the rows being equally high.
        QCOMPARE(yPrima - yDopo, h100);  // follows scrolling
        g.PrimaRigaVisibile(1);

        const int r = 3, c = 4;
        long id = 0;
        // The button runs from 3.85 to 3.999, the right end of column 4 in row 3.
        g.CreaOggetto(7, c - 0.15, r - 1, c - 0.001, r, id);
        g.TestoOggetto(id, "...");
        QList<long> clic;
        QObject::connect(&g, &F1Book::ObjClick, [&](const QString&, long i) { clic << i; });
        g.RettangoloSchermo(c - 0.15, r - 1, c - 0.001, r, x, y, w100, h100, v);
        const QPoint dentro = QPoint(int((x + w100 / 2) / 15), int((y + h100 / 2) / 15)) -
                              g.viewport()->pos();
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, dentro);
        QCOMPARE(clic, QList<long>{id});
        // The click belongs to the button alone; the active cell must not follow it.
        QCOMPARE(b.conta("SelChange"), 0);
        // Hidden, the button no longer takes clicks, and the same point now selects the cell
        // beneath it.
        g.OggettoVisibile(id, false);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, dentro);
        QCOMPARE(clic.size(), 1);
        QCOMPARE(g.RigaAttiva(), r);
        QCOMPARE(g.ColonnaAttiva(), c);
    }

    // The grid follows the desktop's font as the rest of the window does:
    // at 14 points its cells are 14/9 of their size at 9, the zoom on top,
    // and the zoom the user set reads back unchanged.
    void seguitoIlCarattereDelDesktop() {
        Banco b;
        F1Book& g = b.g;
        QFont nove = g.font();
        // Sets a known base of 9 points first, whatever font the desktop gave.
        nove.setPointSize(9);
        g.setFont(nove);
        long x, y, w9, h9, w, h;
        bool v;
        g.RettangoloSchermo(1, 1, 2, 2, x, y, w9, h9, v);
        QFont quattordici = nove;
        quattordici.setPointSize(14);
        g.setFont(quattordici);
        g.RettangoloSchermo(1, 1, 2, 2, x, y, w, h, v);
        // A height of 300 twips at 9 points should become about 467 at 14. The 30 twips of
        // tolerance are 2 pixels.
        QVERIFY2(std::abs(w - w9 * 14 / 9) <= 30 && std::abs(h - h9 * 14 / 9) <= 30,
                 qPrintable(QString("%1x%2 da %3x%4").arg(w).arg(h).arg(w9).arg(h9)));
        g.ZoomFoglio(150);
        g.RettangoloSchermo(1, 1, 2, 2, x, y, w, h, v);
        // Both factors multiply: 14 / 9 for the font and 3 / 2 for the zoom, with 3 pixels
        // allowed.
        QVERIFY(std::abs(w - w9 * 14 / 9 * 3 / 2) <= 45);
        QCOMPARE(g.ZoomFoglio(), 150);
        g.ZoomFoglio(100);
    }

    void ridisegnoSospeso() {
        Banco b;
        F1Book& g = b.g;
        // Lets the paints still due from showing the grid finish, so they are not counted later.
        QTest::qWait(50);
        const int prima = g.NumeroDisegni();
        g.Ridisegno(false);
        g.UltimaRiga(3000);
        g.UltimaColonna(23);
        for (int r = 1; r <= 3000; ++r)
            for (int c = 1; c <= 23; ++c) g.NumeroCella(r, c, r * c);
        g.SelezionaArea(-1, 5, -1, 5);
        g.FormatoNumeroSelezione("#,##0.00");
        // Runs the event loop while redrawing is off: a repaint asked for by one of the 69000
        // cells would take place now and be counted.
        QTest::qWait(50);
        QCOMPARE(g.NumeroDisegni(), prima);
        g.Ridisegno(true);
        QTest::qWait(50);
        // All the changes must end in a single repaint, neither one per change nor none.
        QCOMPARE(g.NumeroDisegni(), prima + 1);
    }
};

ZOQ_TEST(tst_grid)
#include "tst_grid.moc"
