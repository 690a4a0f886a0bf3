// The budget variance: layout of the months chosen, actual amounts (settled,
// in the main currency, of the chosen year and months) against budgets, the
// variance, totals and the two messages.
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QTest>

#include "analyses/frmAnaBudgetScostamento.h"
#include "platform/grid/F1Book.h"
#include "tests/analyses/Budget.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

long Colore(F1Book* g, int r, int c) { return g->Foglio().formatoCella(r, c).colore; }

}  // namespace

class tst_frmAnaBudgetScostamento : public QObject {
    Q_OBJECT
private slots:
    void primoTrimestre() {
        Copione c;
        ArchivioBudget a;
        Comparse comparse;
        bool visto = false;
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
            for (int r = 1; r <= 9; ++r)
                for (int col = 2; col <= 5; ++col) {
                    const double v = attesi[r - 1][col - 2];
                    QCOMPARE(g->NumeroCella(r, col), v);
                    QCOMPARE(Colore(g, r, col), v < 0 ? 255L : 0L);
                }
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
        QTRY_VERIFY(f.cboMeseDa->hasFocus());
        QCOMPARE(f.grd->UltimaRiga(), 9);
        QCOMPARE(f.grd->UltimaColonna(), 5);
        // Nothing budgeted: the message, headings and one empty row.
        a.db().Execute(
            "UPDATE T_Gruppi SET budget1=0, budget2=0, budget3=0, budget4=0, budget5=0, "
            "budget6=0, budget7=0, budget8=0, budget9=0, budget10=0, budget11=0, budget12=0");
        f.cboMeseDa->setCurrentIndex(0);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdRicalcola_Click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Nessun movimento trovato nell'intervallo specificato!"));
        QCOMPARE(f.grd->UltimaRiga(), 1);
        QCOMPARE(f.grd->TitoloColonna(1), QString("Anno 2024"));
        QCOMPARE(f.grd->TestoCella(1, 1), QString());
        QVERIFY(!f.grd->isHidden());
        f.close();
    }
};

ZOQ_TEST(tst_frmAnaBudgetScostamento)
#include "tst_frmAnaBudgetScostamento.moc"
