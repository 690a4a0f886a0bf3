// The balance trend: the default year, the period check, a period across the
// year end, real and projected balance, transfers for one and all accounts,
// the looks of the table, and its chart in lines and bars.
#include <QComboBox>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

#include "analyses/frmAnaSaldi.h"
#include "analyses/frmAnaSaldiGrafici.h"
#include "platform/chart/VtChart.h"
#include "platform/grid/F1Book.h"
#include "register/LettoriSaldi.h"
#include "register/StatoRegistro.h"
#include "startup/Grafici.h"
#include "startup/Liste.h"
#include "startup/frmStampaGrid.h"
#include "startup/modUtil.h"
#include "tests/analyses/Disponibilita.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/paginestampate.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

const grid::Formato& Fmt(F1Book* g, int r, int c) { return g->Foglio().formatoCella(r, c); }

// "Cassa" (EUR, 1000 to start) and "Altro" (EUR): settled income and
// expense in 2024, a transfer Cassa -> Altro in February, unsettled rows
// before and inside the year, one of them stored without a transfer number.
struct ArchivioSaldi : ArchivioDisponibilita {
    qint32 cassa, altro;
    ArchivioSaldi() {
        cassa = Risorsa("Cassa", eur, 1000);
        altro = Risorsa("Altro", eur, 0);
        Mov(QDate(2024, 1, 10), cassa, 500);
        Mov(QDate(2024, 3, 15), cassa, -200);
        Mov(QDate(2024, 2, 5), cassa, -100, true, 3);
        Mov(QDate(2024, 2, 5), altro, 100, true, 3);
        Mov(QDate(2023, 12, 15), cassa, -50, false);
        Mov(QDate(2024, 6, 20), cassa, 30, false, QVariant());
        Riorganizza();
    }
};

frmAnaSaldi& Aperta(short anno = 2024) {
    Mostrato().ImpostaAnno(anno);
    frmAnaSaldi& f = frmAnaSaldi::Istanza();
    f.show();
    // A window that never builds fails the checks that follow.
    (void)QTest::qWaitFor([&] { return !f.grd->isHidden(); });
    return f;
}

void Periodo(frmAnaSaldi& f, int mese0, int anno0, int mese1, int anno1) {
    f.cboMese[0]->setCurrentIndex(mese0 - 1);
    f.cboAnno[0]->setCurrentIndex(anno0 - 1980);
    f.cboMese[1]->setCurrentIndex(mese1 - 1);
    f.cboAnno[1]->setCurrentIndex(anno1 - 1980);
}

}  // namespace

class tst_frmAnaSaldi : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        if (frmAnaSaldi::Caricata()) delete &frmAnaSaldi::Istanza();
    }

    void annoPredefinito() {
        Copione c;
        ArchivioSaldi a;
        frmAnaSaldi& f = Aperta();
        QCOMPARE(f.windowTitle(), QString("Andamento disponibilità risorse"));
        QCOMPARE(f.property("HelpContextID").toInt(), 211);
        QVERIFY(f.optReale->isChecked());
        F1Book* g = f.grd;
        QCOMPARE(g->UltimaRiga(), 15);
        QCOMPARE(g->TestoCella(1, 1),
                 QString("Disponibilità << Tutte >> da Gennaio 2024 a Dicembre 2024"));
        QCOMPARE(g->TestoCella(3, 1), QString("Saldo precedente"));
        QCOMPARE(g->TestoCella(3, 5), QString("1.000,00"));
        QCOMPARE(g->TitoloColonna(5), QString("Disponibilità EUR"));
        QCOMPARE(Colonna(g, 1, 4, 6),
                 (QStringList{"31 Gennaio 2024", "29 Febbraio 2024", "31 Marzo 2024"}));
        QCOMPARE(g->TestoCella(15, 1), QString("31 Dicembre 2024"));
        // The same-currency transfer moves nothing over all accounts; the
        // unsettled rows do not count.
        QCOMPARE(Colonna(g, 2, 4, 6), (QStringList{"500,00", "0,00", "0,00"}));
        QCOMPARE(Colonna(g, 3, 4, 6), (QStringList{"0,00", "0,00", "-200,00"}));
        QCOMPARE(Fmt(g, 6, 3).colore, 255L);
        double somma = 0;
        for (int r = 4; r <= 15; ++r) somma += g->NumeroCella(r, 4);
        QCOMPARE(g->NumeroCella(15, 5), g->NumeroCella(3, 5) + somma);
        QVERIFY(Fmt(g, 15, 5).grassetto);
        QVERIFY(Fmt(g, 1, 1).grassetto);
        // Looks: a white head, a light grey line under "Saldo precedente",
        // white lines between the months, the grid's own under the last.
        for (int r = 1; r <= 3; ++r) {
            QCOMPARE(Fmt(g, r, 2).motivo, short(1));
            QCOMPARE(Fmt(g, r, 2).coloreMotivo, 16777215L);
        }
        QCOMPARE(Fmt(g, 3, 1).sotto.stile, short(1));
        QCOMPARE(Fmt(g, 3, 1).sotto.colore, 13684944L);
        QCOMPARE(Fmt(g, 4, 3).sotto.colore, 16777215L);
        QCOMPARE(Fmt(g, 14, 3).sotto.colore, 16777215L);
        QCOMPARE(Fmt(g, 15, 3).sotto.stile, short(0));
    }

    // The first column fills the window on screen; on paper it is as wide
    // as its months, and the table prints on one page wide, its title whole.
    void stampa() {
        Copione c;
        ArchivioSaldi a;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        c.Stampante = &pdf;
        frmAnaSaldi& f = Aperta();
        f.cmdRicalcola->click();
        Modali m;
        const auto pagine = PagineDellaStampa(m, *f.grd, [&] { f.cmdStampa->click(); });
        QCOMPARE(int(pagine.size()), 1);
        QCOMPARE(pagine[0].Tagliati(), QStringList());
        QVERIFY(pagine[0].Trova("Disponibilità << Tutte >> da Gennaio 2024 a Dicembre 2024"));
        QVERIFY(pagine[0].Accanto(*pagine[0].Trova("31 Gennaio 2024")).contains("500,00"));
    }

    // Real and projected, upright and turned, over four years: the headings
    // top every page and every month prints whole beside its figures.
    void stampaLunga_data() {
        QTest::addColumn<bool>("proiezione");
        QTest::addColumn<bool>("orizzontale");
        for (bool p : {false, true})
            for (bool o : {false, true})
                QTest::addRow("%s %s", p ? "proiezione" : "reale", o ? "orizzontale" : "verticale")
                    << p << o;
    }
    void stampaLunga() {
        QFETCH(bool, proiezione);
        QFETCH(bool, orizzontale);
        Copione c;
        ArchivioSaldi a;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        c.Stampante = &pdf;
        frmAnaSaldi& f = Aperta();
        Periodo(f, 1, 2021, 12, 2024);
        (proiezione ? f.optProiezione : f.optReale)->setChecked(true);
        f.cmdRicalcola->click();
        Modali m;
        const auto pagine = PagineDellaStampa(
            m, *f.grd, [&] { f.cmdStampa->click(); },
            [&](frmStampaGrid& s) { (orizzontale ? s.optOrizz : s.optVert)->setChecked(true); });
        QVERIFY(!pagine.empty());
        int mesi = 0;
        for (const PaginaStampata& p : pagine) {
            QCOMPARE(p.Tagliati(), QStringList());
            QCOMPARE(p.Sovrapposti(), QStringList());
            QVERIFY(p.Trova("Entrate") && p.Trova("Disponibilità EUR"));
            for (const TestoStampato& t : p.testi)
                if (t.intero && t.testo.contains(QRegularExpression("^\\d+ \\w+ 202\\d$"))) {
                    ++mesi;
                    QVERIFY2(p.Accanto(t).size() >= 5, qPrintable(p.Accanto(t).join('|')));
                }
        }
        QCOMPARE(mesi, 48);
    }

    void periodi() {
        Copione c;
        ArchivioSaldi a;
        frmAnaSaldi& f = Aperta();
        Periodo(f, 3, 2024, 3, 2024);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdRicalcola->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("La Data di inizio elaborazione deve essere inferiore alla data finale!"));
        QCOMPARE(f.grd->UltimaRiga(), 15);
        QCOMPARE(f.grd->TestoCella(1, 1),
                 QString("Disponibilità << Tutte >> da Gennaio 2024 a Dicembre 2024"));
        Periodo(f, 11, 2024, 2, 2025);
        f.cmdRicalcola->click();
        QCOMPARE(f.grd->UltimaRiga(), 7);
        QCOMPARE(Colonna(f.grd, 1, 4, 7), (QStringList{"30 Novembre 2024", "31 Dicembre 2024",
                                                       "31 Gennaio 2025", "28 Febbraio 2025"}));
        QCOMPARE(f.grd->TestoCella(1, 1),
                 QString("Disponibilità << Tutte >> da Novembre 2024 a Febbraio 2025"));
        QCOMPARE(c.Conta("MsgBox"), 1);
    }

    // The projection adds the unsettled rows, before the period and in its
    // months (one stored without a transfer number counts as ordinary).
    void proiezione() {
        Copione c;
        ArchivioSaldi a;
        frmAnaSaldi& f = Aperta();
        f.optProiezione->setChecked(true);
        f.cmdRicalcola->click();
        F1Book* g = f.grd;
        QVERIFY(g->TestoCella(1, 1).startsWith("Proiezione disponibilità << Tutte >> da Gennaio"));
        QCOMPARE(g->TestoCella(3, 5), QString("950,00"));
        QCOMPARE(g->TestoCella(9, 2), QString("30,00"));
        QCOMPARE(g->TestoCella(15, 5), QString("1.280,00"));
        f.optReale->setChecked(true);
        f.cmdRicalcola->click();
        QCOMPARE(g->TestoCella(3, 5), QString("1.000,00"));
        QCOMPARE(g->TestoCella(15, 5), QString("1.300,00"));
    }

    // The projection over more than a year gives what the month-by-month
    // reading of the unsettled rows gave: two currencies, a transfer left
    // unsettled, unsettled rows on the first and last day of months, on the
    // day before the period and before 1980; for all accounts and one.
    void proiezioneComeMeseAMese_data() {
        QTest::addColumn<bool>("tutte");
        QTest::newRow("tutte") << true;
        QTest::newRow("una") << false;
    }
    void proiezioneComeMeseAMese() {
        QFETCH(bool, tutte);
        Copione c;
        ArchivioSaldi a;
        const qint32 dollari = a.Risorsa("Dollari", a.usd, 10);
        a.Mov(QDate(1979, 12, 31), a.cassa, -11, false);
        a.Mov(QDate(2022, 12, 31), a.cassa, -13.5, false);
        a.Mov(QDate(2023, 1, 1), dollari, 21.25, false);
        a.Mov(QDate(2023, 1, 31), a.cassa, 7, false);
        a.Mov(QDate(2023, 2, 1), dollari, -4, false);
        a.Mov(QDate(2023, 6, 30), a.cassa, -8.75, false, 9);
        a.Mov(QDate(2023, 6, 30), dollari, 10, false, 9);
        a.Mov(QDate(2024, 12, 31), dollari, 3, false);
        a.Mov(QDate(2025, 1, 1), a.cassa, 1000, false);
        a.Riorganizza();
        frmAnaSaldi& f = Aperta();
        Periodo(f, 1, 2023, 12, 2024);
        SelezionaID(f.cboRisorsa, tutte ? 0 : a.cassa);
        f.optProiezione->setChecked(true);
        f.cmdRicalcola->click();
        const qint32 risorsa = tutte ? 0 : a.cassa;
        double saldo = SaldiRead(QDate(2022, 12, 31), risorsa), e = 0, u = 0;
        TotaliNonSaldati(QDate(1980, 1, 1), QDate(2022, 12, 31), risorsa, e, u);
        saldo += e - u;
        QCOMPARE(f.grd->NumeroCella(3, 5), saldo);
        int r = 4;
        for (QDate d(2023, 1, 1); d <= QDate(2024, 12, 1); d = d.addMonths(1), ++r) {
            double entrate = 0, uscite = 0, ge = 0, gu = 0;
            TotaliRead(d, risorsa, PeriodoTotali::Mese, TotaliDi::Movimenti, entrate, uscite);
            if (tutte) {
                TotaliRead(d, 0, PeriodoTotali::Mese, TotaliDi::SoloGiroconti, ge, gu);
                if (ge - gu > 0)
                    entrate += ge - gu;
                else
                    uscite -= ge - gu;
            }
            TotaliNonSaldati(d, FineMese(d), risorsa, e, u);
            entrate += e;
            uscite += u;
            saldo += entrate - uscite;
            QVERIFY2(std::abs(f.grd->NumeroCella(r, 2) - entrate) < 1e-9, qPrintable(d.toString()));
            QVERIFY2(std::abs(f.grd->NumeroCella(r, 3) + uscite) < 1e-9, qPrintable(d.toString()));
            QVERIFY2(std::abs(f.grd->NumeroCella(r, 5) - saldo) < 1e-9, qPrintable(d.toString()));
        }
        QCOMPARE(r - 1, f.grd->UltimaRiga());
    }

    void unaRisorsaContaIGiroconti() {
        Copione c;
        ArchivioSaldi a;
        frmAnaSaldi& f = Aperta();
        f.cboRisorsa->setCurrentIndex(f.cboRisorsa->findText("Cassa"));
        f.cmdRicalcola->click();
        QCOMPARE(f.grd->TestoCella(1, 1),
                 QString("Disponibilità Cassa da Gennaio 2024 a Dicembre 2024"));
        QCOMPARE(f.grd->TestoCella(5, 3), QString("-100,00"));
        QCOMPARE(f.grd->TestoCella(15, 5), QString("1.200,00"));
        f.optProiezione->setChecked(true);
        f.cmdRicalcola->click();
        QCOMPARE(f.grd->TestoCella(3, 5), QString("950,00"));
        QCOMPARE(f.grd->TestoCella(15, 5), QString("1.180,00"));
    }

    void grafico() {
        Copione c;
        ArchivioSaldi a;
        frmAnaSaldi& f = Aperta();
        f.hide();
        Modali m;
        m.Quando("frmAnaSaldiGrafici", [&](QWidget* w) {
            auto* d = static_cast<frmAnaSaldiGrafici*>(w);
            QCOMPARE(d->windowTitle(), QString("Grafico andamento disponibilità risorse"));
            QCOMPARE(d->property("HelpContextID").toInt(), 65);
            VtChart* grf = d->grf;
            QCOMPARE(grf->TipoGrafico(), short(3));
            QVERIFY(d->optLinee->isChecked());
            QCOMPARE(grf->NumRigheGrafico(), 12);
            QCOMPARE(grf->TitoloGrafico(), f.grd->TestoCella(1, 1));
            grf->RigaGrafico(1);
            QCOMPARE(grf->EtichettaRigaGrafico(), QString("31 Gennaio 2024"));
            const auto serie = SerieGrafico(grf);
            QStringList nomi;
            for (const auto& s : serie) nomi << s.first;
            QCOMPARE(nomi, (QStringList{"Entrate", "Uscite", "Saldo", "Disponibilità EUR"}));
            QCOMPARE(serie[1].second[2], -200.0);
            QCOMPARE(serie[3].second[11], 1300.0);
            // A point shows value, series and point; a legend click nothing;
            // a change of type hides the label and keeps the data.
            emit grf->PointSelected(4, 3);
            QCOMPARE(grf->EtichettaDatoPunto(4, 3).Componenti, 13);
            emit grf->SeriesSelected(2);
            QCOMPARE(grf->EtichettaDatoPunto(2, 1).Componenti, 0);
            d->optBarre->click();
            QCOMPARE(grf->TipoGrafico(), short(1));
            QCOMPARE(grf->EtichettaDatoPunto(4, 3).Componenti, 0);
            d->optLinee->click();
            QCOMPARE(grf->TipoGrafico(), short(3));
            QCOMPARE(SerieGrafico(grf), serie);
            d->close();
        });
        f.cmdGrafico->click();
        QCOMPARE(m.Rimaste(), 0);
        QCOMPARE(f.grd->UltimaRiga(), 15);
    }
};

ZOQ_TEST(tst_frmAnaSaldi)
#include "tst_frmAnaSaldi.moc"
