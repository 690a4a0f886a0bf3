/*
 * Fills a sheet with the budgets stored per category: one row each with twelve month columns and a
 * row total, then a closing row of column totals. The first activation hides the grid and calls
 * Ricalcola, which reads the query once, writes each row as it arrives and adds up the columns on
 * the way. Ricalcola shows the grid only at the end of a run that found rows, so an empty result
 * or an error on that first run leaves it hidden.
 */
#include "analyses/frmAnaBudgetProspetto.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>

#include "platform/grid/F1Book.h"
#include "platform/win/Clessidra.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Progresso.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmAnaBudgetProspetto>;

// One label column, twelve months and the row total: 1 + 12 + 1.
constexpr int Colonne = 14;

}  // namespace

frmAnaBudgetProspetto& frmAnaBudgetProspetto::Istanza() { return Unica::Istanza(); }

bool frmAnaBudgetProspetto::Caricata() { return Unica::Caricata(); }

frmAnaBudgetProspetto::frmAnaBudgetProspetto()
    : FinestraAnalisi({.nome = QStringLiteral("frmAnaBudgetProspetto"),
                       .titolo = QStringLiteral("Prospetto budget annuale"),
                       .argomentoGuida = 74,
                       .tipoStampa = QStringLiteral("ProspettoBudget"),
                       .sfondoBianco = true,
                       .elaboraAllaPrimaAttivazione = true},
                      nullptr) {}

void frmAnaBudgetProspetto::PrimaAttivazione() {
    // Lets pending events, painting among them, through before the long fill starts.
    QCoreApplication::processEvents();
    grd->setVisible(false);
    Ricalcola();
    grd->setFocus();
}

void frmAnaBudgetProspetto::Ricalcola() {
    using namespace colori_analisi;
    // Stands outside the try so that it still lives while the catch block runs. If it tests false,
    // the sheet is left as it was.
    Elaborazione occupata(this);
    if (!occupata) return;
    try {
        Clessidra clessidra;
        QStringList titoli{QStringLiteral("Gruppo")};
        for (short m = 1; m <= 12; ++m) titoli << NomeMese(m);
        titoli << QStringLiteral("Totale");
        AzzeraFoglio(titoli);

        jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
            QStringLiteral(
                "SELECT * FROM Q_AnaBudgetGruppiSoloBudget ORDER BY Desc COLLATE ITALIANO"),
            jet::dbOpenSnapshot);
        ImpostaProgresso(Progress, rs);
        // Indexed by sheet column: month m adds to somme[m + 1], so January goes to 2 and December
        // to 13. Slots 0, 1 and 14 stay at zero.
        double somme[Colonne + 1] = {};
        int r = 0;
        while (!rs->Eof()) {
            AvanzaProgresso(Progress);
            ++r;
            double totaleRiga = 0;
            LineaSopra(r, 1, GrigioLinea);
            Riempi(r, 1, r, 1, VerdeChiaro);
            ScriviCella(grd, NzStr(rs->Fields("Desc").Value()), r, 1, 2, {.rossoSeNegativo = true});
            for (int m = 12; m >= 1; --m) {
                const double v =
                    NzNum(rs->Fields(QStringLiteral("budget%1").arg(m)).Value()).toDouble();
                totaleRiga += v;
                somme[m + 1] += v;
                ScriviCella(grd, v, r, m + 1, 4, {.rossoSeNegativo = true});
            }
            ScriviCella(grd, totaleRiga, r, Colonne, 4, {.rossoSeNegativo = true});
            rs->MoveNext();
        }
        rs->Close();
        Progress->setVisible(false);
        clessidra.Fine();

        if (r == 0) {
            grd->setVisible(false);
            ImpostaAbilitato(cmdStampa, false);
            Avviso(QStringLiteral("Nessun gruppo con gestione budget trovato!"));
            return;
        }

        const int t = r + 1;
        Riempi(t, -1, t, -1, GrigioChiaro);
        LineaSopra(t, 2, Nero);
        ScriviCella(grd, QStringLiteral("Totale budget ") + DescValutaRisorsa(0), t, 1, 2,
                    {.grassetto = true, .rossoSeNegativo = true});
        // The grand total comes from the twelve column sums; the row totals are not kept.
        double totale = 0;
        for (int c = 2; c <= 13; ++c) {
            ScriviCella(grd, somme[c], t, c, 4, {.grassetto = true, .rossoSeNegativo = true});
            totale += somme[c];
        }
        ScriviCella(grd, totale, t, Colonne, 4, {.grassetto = true, .rossoSeNegativo = true});

        grd->UltimaRiga(t);
        RidimensionaGriglia();
        // An earlier run without rows may have switched printing off.
        ImpostaAbilitato(cmdStampa, true);
        grd->setVisible(true);
    } catch (...) {
        // An exception in the loop skips the normal hiding of the bar, so it is done here too.
        Progress->setVisible(false);
        win::TogliClessidra();
        GestioneErrore(NomeFinestra() + QStringLiteral("!Ricalcola"));
    }
}
