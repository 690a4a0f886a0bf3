// The tape window: its rows and the bold entry row, copy, clear, the last
// 1000 lines, the keys, and the print (lines, bold last line, pages, the
// dialog cancelled) read back from a recording paint device and a PDF.

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPaintEngine>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextItem>

#include "calculator/A_DBStringGrid.h"
#include "calculator/FCalcolatriceNastro.h"
#include "calculator/Servizi.h"
#include "tests/calculator/Calcolatrice.h"
#include "tests/calculator/Messaggi.h"
#include "tests/calculator/Prova.h"

using namespace calctest;

namespace {

// A page that records the text drawn on it: each line with its boldness,
// and where a new page began.
class Pagina_Registrata : public QPaintDevice {
public:
    // One piece of text as it reached the paint engine, with the page that was current at that
    // moment.
    struct Riga {
        QString testo;
        bool grassetto;
        int pagina;
    };
    QList<Riga> Righe;
    // Counts from 1. The device has no pages of its own: whoever prints on it must raise this at
    // each page break, as stampaRighe does in its callback.
    int Pagina = 1;

    QPaintEngine* paintEngine() const override { return &motore; }

protected:
    // A small page, 800 by 400 at 96 dpi, so that a few dozen lines already need more than one.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return 800;
            case PdmHeight: return 400;
            case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
            case PdmDepth: return 32;
            case PdmDevicePixelRatio: return 1;
            // Qt divides this metric by the same scale to get the pixel ratio, so the scale itself
            // stands for a ratio of 1; the default of 1 would give a ratio close to zero.
            case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
            default: return 1;
        }
    }

private:
    // Does the least QPainter asks of an engine: begin() must return true or the painter stays
    // inactive, and whatever is not text is dropped.
    class Motore : public QPaintEngine {
    public:
        explicit Motore(Pagina_Registrata* p) : pagina(p) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        // Called for each run of text the painter lays out. The tests count on a printed line
        // arriving as one run, so one entry here is one line.
        void drawTextItem(const QPointF&, const QTextItem& t) override {
            pagina->Righe.append({t.text(), t.font().bold(), pagina->Pagina});
        }
        Type type() const override { return User; }

    private:
        Pagina_Registrata* pagina;
    };
    // Mutable because paintEngine() is const but must hand out a pointer that can be changed. The
    // engine points back to the page that contains it.
    mutable Motore motore{this};
};

// A running calculator with its tape window open. The order counts: settings are reset before the
// start, and the keys are pressed before the window is made, so it opens on a tape already filled.
struct Nastro {
    explicit Nastro(const QString& tasti = {}) {
        Azzera_Impostazioni();
        avvio = Avvia();
        Premi(&f(), tasti);
        n = new TfrmCalcolatriceNastro(&f());
        n->show();
        if (!QTest::qWaitForWindowExposed(n)) qWarning("tape not exposed");
        QApplication::setActiveWindow(n);
    }
    TfrmCalcolatrice& f() { return *avvio->Finestra; }
    TA_DBStringGrid* griglia() { return n->findChild<TA_DBStringGrid*>("dbsgOper"); }
    // Each row as "value|operator", the entry row at the bottom included.
    QStringList righe() {
        QStringList r;
        for (int i = 0; i < griglia()->rowCount(); ++i)
            r << griglia()->Cella(0, i) + "|" + griglia()->Cella(1, i);
        return r;
    }
    std::unique_ptr<TAvvio> avvio;
    TfrmCalcolatriceNastro* n;
};

}  // namespace

class tst_Nastro : public QObject {
    Q_OBJECT
private slots:
    // The last row is the entry row: it shows a number as typed ("5", not "5,00"), the running
    // result after an operator (10 + 20 gives 30,00), or nothing after a total. A number typed
    // after a total leaves a blank row in between.
    void righe_data() {
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QStringList>("righe");
        QTest::newRow("in inserimento") << "1 0 0 + 5" << QStringList{"100,00|+", "5|"};
        QTest::newRow("nastro vuoto") << "4 2" << QStringList{"42|"};
        QTest::newRow("risultato") << "2 x 3 =" << QStringList{"2,00|x", "3,00|=", "6,00|T", "|"};
        QTest::newRow("operatore in sospeso")
            << "1 0 + 2 0 +" << QStringList{"10,00|+", "20,00|+", "30,00|"};
        QTest::newRow("riga vuota") << "1 = 2"
                                    << QStringList{"1,00|=", "1,00|T", "|", "2|"};
    }
    void righe() {
        QFETCH(QString, tasti);
        QFETCH(QStringList, righe);
        Nastro t(tasti);
        QCOMPARE(t.righe(), righe);
        QCOMPARE(t.griglia()->currentRow(), righe.size() - 1);
        QCOMPARE(t.n->windowTitle(), "Nastro");
    }

    void ultimaRigaInGrassetto() {
        Nastro t("1 0 0 + 5");
        // The same text painted in the last row and in a row above it.
        TA_DBStringGrid* g = t.griglia();
        g->Imposta_Cella(0, 0, "888");
        g->Imposta_Cella(0, 1, "888");
        // Adds up how dark each pixel is, from 0 for white to 255 for black. Bold strokes cover
        // more pixels, so the same digits must weigh over a quarter more in the last row.
        auto inchiostro = [&](int riga) {
            const QImage img =
                g->viewport()->grab(g->visualRect(g->model()->index(riga, 0))).toImage();
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) n += 255 - img.pixelColor(x, y).lightness();
            return n;
        };
        QVERIFY(inchiostro(1) > inchiostro(0) * 5 / 4);
    }

    // Values are aligned right in 20 columns, then come a space and the operator. A blank row is
    // therefore 21 spaces, and the last row has no line break after it.
    void copia() {
        {
            Nastro t("1 0 0 + 5");
            QTest::mouseClick(t.n->findChild<QPushButton*>("btnCopia"), Qt::LeftButton);
            QCOMPARE(QGuiApplication::clipboard()->text(),
                     "              100,00 +\r\n                   5 ");
        }
        // Emptied so that the text left by the button cannot pass for the one Ctrl+C should put
        // there.
        QGuiApplication::clipboard()->clear();
        Nastro u("3 = 4");
        Premi(u.n, "Ctrl+C");
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 "                3,00 =\r\n                3,00 T\r\n" + QString(21, ' ') +
                     "\r\n                   4 ");
    }

    void pulisci() {
        Nastro t("1 0 + 2");
        QTest::mouseClick(t.n->findChild<QPushButton*>("btnPulisci"), Qt::LeftButton);
        // The entry row stays, but empty: the 2 being typed goes together with the tape, and the
        // main window falls back to 0,00.
        QCOMPARE(t.righe(), QStringList{"|"});
        QVERIFY(t.f().Motore.Nastro.isEmpty());
        QCOMPARE(t.f().findChild<QLabel*>("lblRisultato")->text(), "0,00");
    }

    void milleRighe() {
        Azzera_Impostazioni();
        auto avvio = Avvia();
        TfrmCalcolatrice& f = *avvio->Finestra;
        // Keys go straight to the engine, without window events. A plus with no new number still
        // writes a row, so 1200 of them go past the limit of 1000.
        for (int i = 0; i < 1200; ++i) f.Motore.Elabora_Tasto('+', 0);  // a line each
        QCOMPARE(f.Motore.Nastro.size(), 1000);
        Messaggi m;
        QTemporaryDir cartella;
        m.File_Stampa = cartella.filePath("nastro.pdf");
        // Must be set before F2 is sent: the function runs while the tape is open, before Premi
        // returns.
        Quando_Aperta([&](QDialog* d) {
            auto* g = d->findChild<TA_DBStringGrid*>("dbsgOper");
            // The 1000 tape rows plus the entry row, which is therefore at index 1000.
            QCOMPARE(g->rowCount(), 1001);
            QCOMPARE(g->Cella(0, 1000), "0,00");  // the running result
            QTest::mouseClick(d->findChild<QPushButton*>("btnStampa"), Qt::LeftButton);
        });
        Premi(&f, "F2");
        QCOMPARE(m.Dialoghi_Stampa, 1);
        QFile pdf(m.File_Stampa);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray contenuto = pdf.readAll();
        QVERIFY(contenuto.startsWith("%PDF"));
        // The character after "/Page" keeps the "/Type /Pages" tree nodes out of the count.
        QVERIFY(contenuto.count("/Type /Page\n") + contenuto.count("/Type /Page\r") +
                    contenuto.count("/Type /Page ") > 10);
        QVERIFY(contenuto.contains("Bold"));  // the last line's font
    }

    void stampaRighe() {
        QStringList righe;
        for (int i = 0; i < 40; ++i) righe << Allinea_Destra(30, QString::number(i)) + " +";
        Pagina_Registrata pagina;
        QPainter p(&pagina);
        // The callback stands for the printer's new page: raising the number here makes the lines
        // drawn afterwards count as the next page's.
        Stampa_Righe(p, QRect(0, 0, 800, 400), righe, [&] { ++pagina.Pagina; });
        p.end();
        QCOMPARE(pagina.Righe.size(), 40);
        for (int i = 0; i < 40; ++i) {
            QCOMPARE(pagina.Righe[i].testo, righe[i]);
            QCOMPARE(pagina.Righe[i].grassetto, i == 39);
        }
        QVERIFY(pagina.Pagina > 1);
        // Pages follow one another and each holds as many lines as fit.
        const int per_pagina = int(std::count_if(pagina.Righe.begin(), pagina.Righe.end(),
                                                 [](const auto& r) { return r.pagina == 1; }));
        QVERIFY(per_pagina > 5 && per_pagina < 40);
        QCOMPARE(pagina.Righe[per_pagina].pagina, 2);
    }

    // No output file is given to Messaggi, so the print dialog counts as cancelled: it is asked
    // for once and the tape stays open.
    void stampaAnnullata() {
        Nastro t("5");
        Messaggi m;
        QTest::mouseClick(t.n->findChild<QPushButton*>("btnStampa"), Qt::LeftButton);
        QCOMPARE(m.Dialoghi_Stampa, 1);
        QVERIFY(t.n->isVisible());
    }

    void tastiEChiusura() {
        Azzera_Impostazioni();
        auto avvio = Avvia();
        TfrmCalcolatrice& f = *avvio->Finestra;
        Premi(&f, "1 + 2 =");
        for (const char* tasto : {"Esc", "Invio"}) {
            // Shows that the function really ran. If the tape did not open, the checks inside it
            // would be skipped without a failure.
            bool aperta = false;
            Quando_Aperta([&](QDialog* d) {
                aperta = true;
                d->findChild<QPushButton*>("btnPulisci")->click();
                Premi(d, tasto);
                QVERIFY(!d->isVisible());
            });
            Premi(&f, "F2");
            QVERIFY(aperta);
        }
        // The register follows the cleared tape.
        QCOMPARE(f.findChild<TA_DBStringGrid*>("dbsgRegInt")->Cella(0, 3), "");
    }

    void inglese() {
        // The language is stored before the calculator starts, so its windows are built with the
        // English texts.
        Azzera_Impostazioni({{"Lingua_attuale", LINGUA_INGLESE}});
        auto avvio = Avvia();
        auto* n = new TfrmCalcolatriceNastro(avvio->Finestra.get());
        n->show();
        QCOMPARE(n->windowTitle(), "Ribbon");
        QStringList testi;
        for (const char* nome : {"btnPulisci", "btnCopia", "btnStampa", "btnChiudi"})
            testi << n->findChild<QPushButton*>(nome)->text() + "|" +
                         n->findChild<QPushButton*>(nome)->toolTip();
        // Caption and tooltip are joined, so one comparison covers all eight texts. The outer
        // parentheses keep the commas in the braces from splitting the macro's arguments.
        QCOMPARE(testi, (QStringList{"&Clear|Clears the ribbon", "C&opy|Copy to the clipboard",
                                     "&Print|Print the ribbon", "&Close|Close this window"}));
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in this source and
// not in a header.
CALC_TEST(tst_Nastro)
#include "tst_Nastro.moc"
