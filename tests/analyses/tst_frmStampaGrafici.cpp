// The chart print dialog: no printer, a print at once, landscape, the
// margins as typed, the defaults at each opening and the chart as before.
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "analyses/frmStampaGrafici.h"
#include "platform/chart/VtChart.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/infopdf.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {
// The text of the last message box that the script recorded.
QString Avviso(Copione& c) { return c.Ultima("MsgBox").Argomenti["testo"].toString(); }
}  // namespace

// Every test gets its own chart, printer and output path from init(), so a file found at that path
// can only come from that test's print.
class tst_frmStampaGrafici : public QObject {
    Q_OBJECT
    VtChart* g = nullptr;
    // Handed to the script as a plain pointer. It is deleted in cleanup(), after the test's local
    // Copione has gone.
    QPrinter* pdf = nullptr;
    QString file;

    // Opens the dialog on the chart and runs azione on it while it is up.
    void Apri(Copione& c, const std::function<void(frmStampaGrafici&)>& azione) {
        // Queued before Mostra(), which holds the caller until the dialog closes, so azione runs
        // inside the dialog's own event loop. For the same reason azione has to end by clicking a
        // button that closes the dialog, as cmdStampa and cmdEsci do.
        QTimer::singleShot(0, [&] {
            QVERIFY(frmStampaGrafici::Caricata());
            azione(frmStampaGrafici::Istanza());
        });
        frmStampaGrafici::Istanza().Mostra(g);
        // Deletes the closed dialog now, so that the next Apri() builds a new one with its default
        // values.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Q_UNUSED(c);
    }

private slots:
    void init() {
        g = new VtChart;
        g->resize(600, 400);
        g->NumRigheGrafico(1);
        g->NumColonneGrafico(2);
        pdf = new QPrinter(QPrinter::HighResolution);
        pdf->setOutputFormat(QPrinter::PdfFormat);
        file = NuovoPercorso(".pdf");
        pdf->setOutputFileName(file);
    }
    void cleanup() {
        delete g;
        delete pdf;
    }

    // The script has no printer here, so Mostra() returns after the message without opening the
    // dialog. That is why it is called directly and not through Apri(), whose action would find no
    // dialog.
    void senzaStampante() {
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        frmStampaGrafici::Istanza().Mostra(g);
        QCOMPARE(Avviso(c), c.MotivoNessunaStampante + "\r\n" +
                                "E' probabile che non sia stata installata alcuna stampante "
                                "nel sistema!");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmStampaGrafici::Caricata());
        QVERIFY(!QFile::exists(file));
    }

    void stampa() {
        Copione c;
        c.Stampante = pdf;
        // Kept to check that printing leaves the chart's background fill as it was.
        const chart::Sfondo prima = g->SfondoGrafico();
        Apri(c, [](frmStampaGrafici& d) {
            QCOMPARE(d.windowTitle(), QString("Stampa grafico"));
            QCOMPARE(d.property("HelpContextID").toInt(), 21);
            QVERIFY(d.optVert->isChecked());
            // The box shows the margin with the decimal sign of the current locale, so the
            // expected text is built the same way.
            QCOMPARE(d.txtSuperiore->text(), QLocale().toString(1.5));
            d.cmdStampa->click();
        });
        QVERIFY(QFile::exists(file));
        QCOMPARE(pdf->pageLayout().orientation(), QPageLayout::Portrait);
        chart::InfoStampa info = g->InfoStampaGrafico();
        QVERIFY(!info.layoutForPrinter);
        QCOMPARE(info.leftMargin, 1.5);
        QVERIFY(info.centerHorizontally && info.centerVertically);
        QCOMPARE(g->SfondoGrafico().fill.style, prima.fill.style);

        // Landscape, margins typed either way; an empty or wrong box keeps
        // the margin of the earlier print.
        info.topMargin = info.bottomMargin = 3;
        // Stands in for an earlier print with margins of 3, a value different from the default
        // 1.5. The cleared box and "abc" must then leave 3, while "2.5" and "2,5" both give 2.5.
        g->InfoStampaGrafico(info);
        Apri(c, [](frmStampaGrafici& d) {
            d.optOrizz->setChecked(true);
            d.txtSinistro->setText("2.5");
            d.txtDestro->setText("2,5");
            d.txtSuperiore->clear();
            d.txtInferiore->setText("abc");
            d.cmdStampa->click();
        });
        QCOMPARE(pdf->pageLayout().orientation(), QPageLayout::Landscape);
        info = g->InfoStampaGrafico();
        QCOMPARE(info.leftMargin, 2.5);
        QCOMPARE(info.rightMargin, 2.5);
        QCOMPARE(info.topMargin, 3.0);
        QCOMPARE(info.bottomMargin, 3.0);
        // The next opening starts from the defaults; "Stampante ..." asks
        // with its own title.
        c.Rispondi("ImpostaStampante", false);
        Apri(c, [](frmStampaGrafici& d) {
            // Upright again although the last print was landscape, and 1.5 again although the
            // chart now holds a left margin of 2.5.
            QVERIFY(d.optVert->isChecked());
            QCOMPARE(d.txtSinistro->text(), QLocale().toString(1.5));
            d.cmdStampante->click();
            d.cmdEsci->click();
        });
        QCOMPARE(c.Ultima("ImpostaStampante").Argomenti["titolo"].toString(),
                 QString("Selezione stampante"));
    }

    // The print (its job, its PDF) is named by the chart's title, else by
    // the caption of the window that shows the chart.
    void nomeDellaStampa_data() {
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("nome");
        // The line break in the title becomes a space in the name. In the next row a title of one
        // blank counts as no title, and with no caption either the name is "Grafico".
        QTest::newRow("titolo") << "Ripartizione\ndelle uscite" << "Grafici"
                                << "Ripartizione delle uscite";
        QTest::newRow("finestra") << " " << "Grafici dei riepiloghi" << "Grafici dei riepiloghi";
        QTest::newRow("nessuno") << "" << "" << "Grafico";
    }
    void nomeDellaStampa() {
        QFETCH(QString, titolo);
        QFETCH(QString, finestra);
        QFETCH(QString, nome);
        Copione c;
        c.Stampante = pdf;
        QWidget w;
        w.setWindowTitle(finestra);
        // Without a caption the chart stays a window of its own, so neither source offers a name.
        if (!finestra.isEmpty()) g->setParent(&w);
        g->TitoloGrafico(titolo);
        Apri(c, [](frmStampaGrafici& d) { d.cmdStampa->click(); });
        // Takes the chart back before w goes out of scope; a parent deletes its children, and
        // cleanup() would then delete the chart a second time.
        g->setParent(nullptr);
        QCOMPARE(LeggiInfoPdf(file).titolo, nome);
    }

    // Point and comma both serve as the decimal sign, and blanks around the number are ignored.
    // Text with both signs, such as "1,000.5", is refused instead of being read with a thousands
    // separator.
    void margini_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<double>("cm");
        QTest::newRow("punto") << "2.5" << true << 2.5;
        QTest::newRow("virgola") << " 2,5 " << true << 2.5;
        QTest::newRow("intero") << "3" << true << 3.0;
        QTest::newRow("vuoto") << "" << false << 0.0;
        QTest::newRow("lettere") << "abc" << false << 0.0;
        QTest::newRow("due separatori") << "1,000.5" << false << 0.0;
    }
    void margini() {
        QFETCH(QString, testo);
        QFETCH(bool, valido);
        QFETCH(double, cm);
        // Starts at 0, the value the refused rows expect, so a refused text must not leave a
        // half-read number here.
        double m = 0;
        QCOMPARE(LeggiMargine(testo, m), valido);
        QCOMPARE(m, cm);
    }
};

ZOQ_TEST(tst_frmStampaGrafici)
#include "tst_frmStampaGrafici.moc"
