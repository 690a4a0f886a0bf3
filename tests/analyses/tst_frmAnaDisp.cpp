// Current availability: the accounts listed, their conversion and total, the
// looks of the table, a missing currency, nothing to list, the chart over
// the table and the print key.
#include <QAction>
#include <QDir>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include "analyses/AperturaDisponibilita.h"
#include "analyses/frmAnaDisp.h"
#include "analyses/frmAnaDispGrafici.h"
#include "platform/chart/VtChart.h"
#include "platform/grid/F1Book.h"
#include "register/Aperture.h"
#include "register/frmMain.h"
#include "startup/Grafici.h"
#include "startup/frmStampaGrid.h"
#include "tests/analyses/Disponibilita.h"
#include "tests/support/copione.h"
#include "tests/support/mese.h"
#include "tests/support/modali.h"
#include "tests/support/paginestampate.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

const grid::Formato& Fmt(F1Book* g, int r, int c) { return g->Foglio().formatoCella(r, c); }
constexpr long Rosso = 255;

// "Cassa" EUR 150.5, "Conto USA" USD -100; "Zero" and "Vecchio" (not in
// use) are never listed.
struct ArchivioCorrenti : ArchivioDisponibilita {
    qint32 cassa, usa;
    ArchivioCorrenti() {
        Risorsa("Zero", eur, 0);
        usa = Risorsa("Conto USA", usd, -100);
        cassa = Risorsa("Cassa", eur, 150.5);
        Risorsa("Vecchio", eur, 999, false);
    }
};

// The window shown and built.
frmAnaDisp& Aperta() {
    frmAnaDisp& f = frmAnaDisp::Istanza();
    f.show();
    // A window that never builds fails the checks that follow.
    (void)QTest::qWaitFor([&] { return !f.grd->isHidden(); });
    return f;
}

}  // namespace

class tst_frmAnaDisp : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        if (frmAnaDisp::Caricata()) delete &frmAnaDisp::Istanza();
    }

    void tabella() {
        Copione c;
        ArchivioCorrenti a;
        QPointer<frmAnaDisp> f = &frmAnaDisp::Istanza();
        QCOMPARE(f->windowTitle(), QString("Disponibilità correnti"));
        QCOMPARE(f->property("HelpContextID").toInt(), 210);
        QCOMPARE(f->minimumSize(), f->maximumSize());  // fixed size
        f->show();
        QVERIFY(f->grd->isHidden());  // built on the first activation
        QTRY_VERIFY(!f->grd->isHidden());
        F1Book* g = f->grd;
        QCOMPARE(g->UltimaRiga(), 3);
        QCOMPARE(g->UltimaColonna(), 4);
        QCOMPARE(g->TitoloColonna(1), QString("Risorsa"));
        QCOMPARE(g->TitoloColonna(3), QString("Dispon. in valuta \r\ndella risorsa"));
        QCOMPARE(g->TitoloColonna(4), QString("Disponibilitá \r\nin EUR"));
        const QStringList righe[] = {{"Cassa", "EUR", "150,50", "150,50"},
                                     {"Conto USA", "USD", "-100,00", "-90,00"},
                                     {"TOTALE", "EUR", "", "60,50"}};
        for (int r = 1; r <= 3; ++r)
            for (int col = 1; col <= 4; ++col)
                QCOMPARE(g->TestoCella(r, col), righe[r - 1][col - 1]);
        QCOMPARE(Fmt(g, 2, 3).colore, Rosso);
        QCOMPARE(Fmt(g, 2, 4).colore, Rosso);
        QCOMPARE(Fmt(g, 1, 4).colore, 0L);
        QCOMPARE(Fmt(g, 1, 1).orizzontale, short(2));
        QCOMPARE(Fmt(g, 1, 3).orizzontale, short(4));
        for (int col = 1; col <= 4; ++col) {
            QCOMPARE(Fmt(g, 2, col).sotto.stile, short(2));
            QCOMPARE(Fmt(g, 1, col).sotto.stile, short(0));
            QVERIFY(Fmt(g, 3, col).grassetto == (col != 3));
            QVERIFY(!Fmt(g, 2, col).grassetto);
        }
        QCOMPARE(c.Conta("MsgBox"), 0);

        // The chart reads the table and changes nothing of it; coming back
        // recomputes nothing, though a balance changed meanwhile.
        a.db().Execute("UPDATE T_Risorse SET Saldo=7 WHERE RisorsaID=?", {a.cassa});
        f->hide();  // the modal windows' answers expect none shown
        {
        Modali m;
        m.Quando("frmAnaDispGrafici", [&](QWidget* w) {
            auto* d = static_cast<frmAnaDispGrafici*>(w);
            QCOMPARE(d->windowTitle(), QString("Grafico delle disponibilita' correnti"));
            QCOMPARE(d->grf->TipoGrafico(), short(1));
            QCOMPARE(d->grf->TitoloGrafico(), QString("Disponibilità correnti in EUR"));
            using S = QList<QPair<QString, QList<double>>>;
            QCOMPARE(SerieGrafico(d->grf), (S{{"Cassa", {150.5}}, {"Conto USA", {-90}}}));
            // One label at a time, with value and series; a legend click
            // shows the series' point 1.
            emit d->grf->PointSelected(2, 1);
            QCOMPARE(d->grf->EtichettaDatoPunto(2, 1).Componenti, 5);
            emit d->grf->SeriesSelected(1);
            QCOMPARE(d->grf->EtichettaDatoPunto(2, 1).Componenti, 0);
            QCOMPARE(d->grf->EtichettaDatoPunto(1, 1).Componenti, 5);
            d->cmdEsci->click();
        });
        f->cmdGrafico->click();
        QCOMPARE(m.Rimaste(), 0);
        }
        QCOMPARE(g->TestoCella(1, 4), QString("150,50"));
        QCOMPARE(g->UltimaRiga(), 3);
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
        // Opened again, it shows the balance of now.
        QCOMPARE(Aperta().grd->TestoCella(1, 4), QString("7,00"));
    }

    void valutaMancante() {
        Copione c;
        ArchivioCorrenti a;
        {
            // A currency row gone from an older archive.
            jet::SenzaRelazioni senza(a.db());
            a.Risorsa("Orfana", 9999, 40);
        }
        F1Book* g = Aperta().grd;
        QCOMPARE(g->UltimaRiga(), 4);
        QCOMPARE(Colonna(g, 1, 1, 4), (QStringList{"Cassa", "Conto USA", "Orfana", "TOTALE"}));
        QCOMPARE(g->TestoCella(3, 2), QString());
        QCOMPARE(g->TestoCella(3, 3), QString("40,00"));
        QCOMPARE(g->TestoCella(3, 4), QString("0,00"));
        QCOMPARE(g->TestoCella(4, 4), QString("60,50"));
    }

    void nessunaDisponibilita() {
        Copione c;
        ArchivioDisponibilita a;
        a.Risorsa("Zero", a.eur, 0);
        a.Risorsa("Vecchio", a.eur, 999, false);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        frmAnaDisp& f = Aperta();
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Risorse senza alcuna disponibilità!"));
        QCOMPARE(f.grd->UltimaRiga(), 0);
        QVERIFY(f.isVisible());
        f.hide();
        // Its chart is empty, titled with the main currency.
        frmAnaDispGrafici& d = frmAnaDispGrafici::Istanza();
        Modali m;
        m.Quando("frmAnaDispGrafici", [](QWidget* w) {
            auto* d = static_cast<frmAnaDispGrafici*>(w);
            QCOMPARE(d->grf->NumColonneGrafico(), 0);
            QCOMPARE(d->grf->TitoloGrafico(), QString("Disponibilità correnti in EUR"));
            d->close();
        });
        d.Mostra(f.grd, &f);
        QCOMPARE(m.Rimaste(), 0);
        QCOMPARE(c.Conta("MsgBox"), 1);
    }

    // The table prints under "Disponibile"; the chart hides its label and
    // opens "Stampa grafico" on its own chart.
    void stampe() {
        Copione c;
        ArchivioCorrenti a;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(QDir::temp().filePath("disp-stampa.pdf"));
        c.Stampante = &pdf;
        frmAnaDisp& f = Aperta();
        f.hide();
        Modali m;
        m.Quando("frmStampaGrid", [](QWidget*) {
            frmStampaGrid& s = frmStampaGrid::Istanza();
            s.cmdSalva_Click();
            s.cmdEsci_Click();
        });
        f.cmdStampa->click();
        QCOMPARE(m.Rimaste(), 0);
        QVERIFY(a.Valore("SELECT count(*) FROM CFG WHERE dsc LIKE 'GRIDPRINT_DI_%'").toInt() > 0);

        m.Quando("frmAnaDispGrafici", [&](QWidget* w) {
            auto* d = static_cast<frmAnaDispGrafici*>(w);
            emit d->grf->PointSelected(1, 1);
            m.Quando("frmStampaGrafici", [d](QWidget* s) {
                QCOMPARE(d->grf->EtichettaDatoPunto(1, 1).Componenti, 0);
                QCOMPARE(UltimaEtichettaPunto(d->grf).serie, 0);
                s->close();
            });
            d->cmdStampa->click();
            d->close();
        });
        f.cmdGrafico->click();
        QCOMPARE(m.Rimaste(), 0);
    }

    // On paper the two-line headings show whole, as on screen, and no row
    // numbers stand beside the accounts.
    void intestazioniStampate() {
        Copione c;
        ArchivioCorrenti a;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        c.Stampante = &pdf;
        frmAnaDisp& f = Aperta();
        Modali m;
        const auto pagine = PagineDellaStampa(m, *f.grd, [&] { f.cmdStampa->click(); });
        QCOMPARE(int(pagine.size()), 1);
        QCOMPARE(pagine[0].Tagliati(), QStringList());
        for (const char* t :
             {"Risorsa", "Dispon. in valuta", "della risorsa", "Disponibilitá", "in EUR", "TOTALE"})
            QVERIFY2(pagine[0].Trova(t), t);
        QVERIFY(!pagine[0].Testi().contains("1"));
    }

    // Filled at start-up, the slots enable what opens the windows, the
    // register's day-by-day button included.
    void slot() {
        Copione c;
        RiempiApertureDisponibilita();
        Mese m;
        frmMain& f = frmMain::Istanza();
        for (const char* voce : {"mnuAnaDisp", "mnuAnaAndamentoDisp", "mnuAnaProiDisp"})
            QVERIFY2(f.findChild<QAction*>(voce)->isEnabled(), voce);
        QVERIFY(f.cmdRisorsa->isEnabled());
        QVERIFY(f.cmdDisp->isEnabled());
        QVERIFY(aperture::frmAnaRiepiloghiGrafici.Disponibile());
    }
};

ZOQ_TEST(tst_frmAnaDisp)
#include "tst_frmAnaDisp.moc"
