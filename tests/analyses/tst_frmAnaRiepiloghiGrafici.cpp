// The summaries chart over a small summaries grid: the list of rows, the
// bars of a row, a row without periods, a grid without rows, the labels and
// the summaries' button that opens it.
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "analyses/frmAnaRiepiloghiGrafici.h"
#include "platform/chart/VtChart.h"
#include "platform/grid/F1Book.h"
#include "startup/Grafici.h"
#include "tests/analyses/Disponibilita.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Rows "Casa", "  Affitto", "  Luce", "Tot. gruppo ", ""; periods "Gen",
// "Feb" and one left out, then "Somma" and "Media".
void Riempi(F1Book& g, const QStringList& etichette = {"Casa", "  Affitto", "  Luce",
                                                       "Tot. gruppo ", ""}) {
    const QStringList titoli{"", "Gen", "Feb", " ", "Somma", "Media"};
    g.UltimaColonna(int(titoli.size()));
    g.UltimaRiga(int(etichette.size()));
    for (int c = 1; c <= titoli.size(); ++c) g.TitoloColonna(c, titoli[c - 1]);
    for (int r = 1; r <= etichette.size(); ++r) {
        g.TestoCella(r, 1, etichette[r - 1]);
        if (etichette[r - 1].trimmed().isEmpty()) continue;
        const double v[] = {100.0 * r, 200.0 * r, 0, 300.0 * r, 150.0 * r};
        for (int c = 2; c <= 6; ++c) g.NumeroCella(r, c, v[c - 2]);
    }
}

using Serie = QList<QPair<QString, QList<double>>>;

}  // namespace

class tst_frmAnaRiepiloghiGrafici : public QObject {
    Q_OBJECT
private slots:
    void righe() {
        Copione c;
        ArchivioAperto a;
        F1Book g;
        Riempi(g);
        const QString somma = g.TestoCella(1, 5);
        Modali m;
        m.Quando("frmAnaRiepiloghiGrafici", [&](QWidget* w) {
            auto* f = static_cast<frmAnaRiepiloghiGrafici*>(w);
            QCOMPARE(f->windowTitle(), QString("Grafici dei riepiloghi"));
            QCOMPARE(f->property("HelpContextID").toInt(), 70);
            QStringList voci;
            QList<int> dati;
            for (int i = 0; i < f->lst->count(); ++i) {
                voci << f->lst->item(i)->text();
                dati << f->lst->item(i)->data(Qt::UserRole).toInt();
            }
            QCOMPARE(voci, (QStringList{"Casa", "  Affitto", "  Luce", "Tot. gruppo Casa", ""}));
            QCOMPARE(dati, (QList<int>{1, 2, 3, 4, 0}));
            // The first row is drawn at once: its periods, never the sum or
            // the average.
            QCOMPARE(f->grf->TipoGrafico(), short(1));
            QCOMPARE(SerieGrafico(f->grf), (Serie{{"Gen", {100}}, {"Feb", {200}}}));
            QCOMPARE(f->grf->TitoloGrafico(), QString("Casa"));
            QCOMPARE(f->grf->NotaGrafico(), QString("Totale 300,00"));
            f->lst->setCurrentRow(2);
            QCOMPARE(SerieGrafico(f->grf), (Serie{{"Gen", {300}}, {"Feb", {600}}}));
            QCOMPARE(f->grf->TitoloGrafico(), QString("Luce"));
            // Point and legend labels with value and series, one at a time.
            emit f->grf->PointSelected(2, 1);
            QCOMPARE(f->grf->EtichettaDatoPunto(2, 1).Componenti, 5);
            emit f->grf->SeriesSelected(1);
            QCOMPARE(f->grf->EtichettaDatoPunto(2, 1).Componenti, 0);
            QCOMPARE(f->grf->EtichettaDatoPunto(1, 1).Componenti, 5);
            // A new row hides the label; the empty entry draws nothing.
            f->lst->setCurrentRow(3);
            QCOMPARE(UltimaEtichettaPunto(f->grf).serie, 0);
            QCOMPARE(f->grf->TitoloGrafico(), QString("Tot. gruppo Casa"));
            f->lst->setCurrentRow(4);
            QCOMPARE(f->grf->TitoloGrafico(), QString("Tot. gruppo Casa"));
            QCOMPARE(f->grf->NotaGrafico(), QString("Totale 1.200,00"));
            f->cmdEsci->click();
        });
        frmAnaRiepiloghiGrafici::Istanza().Mostra(&g, nullptr);
        QCOMPARE(m.Rimaste(), 0);
        QCOMPARE(g.TestoCella(1, 5), somma);  // the grid is only read
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // A category whose amounts all lie in its sub-categories leaves its own
    // cells empty: the chart opens on the first row with an amount.
    void apreSuUnaRigaConDati() {
        Copione c;
        ArchivioAperto a;
        F1Book g;
        Riempi(g);
        g.SelezionaArea(1, 2, 1, 6);
        g.EliminaArea(F1Book::Spostamento::Sinistra);
        Modali m;
        m.Quando("frmAnaRiepiloghiGrafici", [&](QWidget* w) {
            auto* f = static_cast<frmAnaRiepiloghiGrafici*>(w);
            QCOMPARE(f->lst->currentRow(), 1);
            QCOMPARE(SerieGrafico(f->grf), (Serie{{"Gen", {200}}, {"Feb", {400}}}));
            QCOMPARE(f->grf->TitoloGrafico(), QString("Affitto"));
            QCOMPARE(f->grf->NotaGrafico(), QString("Totale 600,00"));
            f->cmdEsci->click();
        });
        frmAnaRiepiloghiGrafici::Istanza().Mostra(&g, nullptr);
        QCOMPARE(m.Rimaste(), 0);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // A row under blank headings only: the message and an empty chart,
    // without the earlier row's title and total.
    void senzaPeriodi() {
        Copione c;
        ArchivioAperto a;
        F1Book g;
        Riempi(g);
        for (int col = 2; col <= 4; ++col) g.TitoloColonna(col, " ");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Modali m;
        m.Quando("frmAnaRiepiloghiGrafici", [&](QWidget* w) {
            auto* f = static_cast<frmAnaRiepiloghiGrafici*>(w);
            QCOMPARE(c.Conta("MsgBox"), 1);
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                     QString("Nessun dato trovato!"));
            QCOMPARE(f->grf->NumColonneGrafico(), 0);
            QCOMPARE(f->grf->TitoloGrafico(), QString());
            QCOMPARE(f->grf->NotaGrafico(), QString());
            QVERIFY(f->lst->isEnabled());
            f->close();
        });
        frmAnaRiepiloghiGrafici::Istanza().Mostra(&g, nullptr);
        QCOMPARE(m.Rimaste(), 0);
    }

    void nienteDaMostrare() {
        Copione c;
        ArchivioAperto a;
        F1Book g;
        Riempi(g, {"", " ", ""});
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Modali m;  // no window comes up
        QPointer<frmAnaRiepiloghiGrafici> f = &frmAnaRiepiloghiGrafici::Istanza();
        f->Mostra(&g, nullptr);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Nessun dato elaborato nei riepiloghi!"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
    }
};

ZOQ_TEST(tst_frmAnaRiepiloghiGrafici)
#include "tst_frmAnaRiepiloghiGrafici.moc"
