/*
 * Lists the accounts in use whose balance is not 0, one grid row each, and closes with a total in
 * the main currency. The first activation calls Ricalcola, which reads the accounts from the
 * archive and converts each balance with the rate in the shared currency recordset.
 * cmdGrafico_Click hands the finished grid to frmAnaDispGrafici, which reads it by row and column,
 * so the layout written here is a contract between the two windows.
 */
#include "analyses/frmAnaDisp.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>

#include "analyses/frmAnaDispGrafici.h"
#include "platform/grid/F1Book.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Pulsanti.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmAnaDisp>;

const QString CrLf = QStringLiteral("\r\n");

}  // namespace

frmAnaDisp& frmAnaDisp::Istanza() { return Unica::Istanza(); }

bool frmAnaDisp::Caricata() { return Unica::Caricata(); }

frmAnaDisp::frmAnaDisp()
    : FinestraAnalisi({.nome = QStringLiteral("frmAnaDisp"),
                       .titolo = QStringLiteral("Disponibilità correnti"),
                       .argomentoGuida = 210,
                       .tipoStampa = QStringLiteral("Disponibile"),
                       .sfondoBianco = true,
                       .elaboraAllaPrimaAttivazione = true,
                       .dimensioneFissa = true},
                      nullptr) {
    cmdStampa->setToolTip(QStringLiteral("Stampa"));
    cmdGrafico = PulsanteEditor(this, "cmdGrafico", QStringLiteral("&Grafico"));
    pulsanti->insertWidget(pulsanti->indexOf(cmdToExcel) + 1, cmdGrafico);
    // Qt's default tab order is the order of creation, which would leave cmdGrafico last; this
    // chain puts it between cmdToExcel and cmdAiuto, as on screen.
    setTabOrder(grd, cmdStampa);
    setTabOrder(cmdStampa, cmdToExcel);
    setTabOrder(cmdToExcel, cmdGrafico);
    setTabOrder(cmdGrafico, cmdAiuto);
    setTabOrder(cmdAiuto, cmdEsci);
    connect(cmdGrafico, &QPushButton::clicked, this, [this] { cmdGrafico_Click(); });
    // The columns fill the grid's width: no row numbers beside them.
    grd->MostraIntestazioniRighe(false);
    FissaDimensioni(600, 340);
}

void frmAnaDisp::PrimaAttivazione() {
    Ricalcola();
    grd->setFocus();
}

void frmAnaDisp::Ricalcola() {
    using namespace colori_analisi;
    grd->setVisible(false);
    QCoreApplication::processEvents();
    int n = 0;
    {
        Clessidra clessidra;
        QCoreApplication::processEvents();
        const QString valuta = NzStr(LeggiCampoID(
            DatiArchivio().rsValute, DatiArchivio().IDValutaPrincipale, QStringLiteral("Valuta")));
        AzzeraFoglio({QStringLiteral("Risorsa"), QStringLiteral(" "),
                      QStringLiteral("Dispon. in valuta ") + CrLf + QStringLiteral("della risorsa"),
                      QStringLiteral("Disponibilitá ") + CrLf + QStringLiteral("in ") + valuta});
        grd->SelezionaArea(-1, -1, -1, -1);
        grd->ImpostazioneFoglio(560);  // room for the two-line headings
        grd->Grassetto(false);
        grd->DimensioneCarattere(9);

        jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
            QStringLiteral(
                "SELECT * FROM T_Risorse WHERE InUso=-1 ORDER BY \"Desc\" COLLATE ITALIANO"),
            jet::dbOpenSnapshot);
        // This is the archive's shared recordset, not a copy: each search in the loop moves its
        // current row.
        const jet::RecordsetPtr& valute = DatiArchivio().rsValute;
        double totale = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            const double saldo = NzNum(rs->Fields("Saldo").Value()).toDouble();
            if (saldo == 0) continue;
            ++n;
            // The sheet grows before the row is written; n counts only the accounts kept, so
            // skipped ones leave no gaps.
            if (grd->UltimaRiga() < n) grd->UltimaRiga(n);
            ScriviCella(grd, NzStr(rs->Fields("Desc").Value()), n, 1, 2, {.rossoSeNegativo = true});
            double convertito = 0;
            QString simbolo;
            // An account whose currency is missing counts nothing in the main currency.
            if (TrovaID(valute, rs->Fields("ValutaID").Value())) {
                // Both fields are read from the row TrovaID has just found. A balance of 200 at a
                // cambio of 0.5 gives 100 in column 4, while column 3 keeps 200.
                simbolo = NzStr(valute->Fields("Valuta").Value());
                convertito = saldo * NzNum(valute->Fields("cambio").Value()).toDouble();
            }
            ScriviCella(grd, simbolo, n, 2, 2, {.rossoSeNegativo = true});
            ScriviCella(grd, saldo, n, 3, 4, {.rossoSeNegativo = true});
            ScriviCella(grd, convertito, n, 4, 4, {.rossoSeNegativo = true});
            totale += convertito;
        }
        rs->Close();

        if (n > 0) {
            // The border goes under the last account and the total takes row n + 1. Column 3 of
            // the total stays empty because its balances may be in different currencies. The chart
            // counts on this row being last and on the symbol in column 2.
            grd->SelezionaArea(n, 1, n, grd->UltimaColonna());
            grd->ImpostaBordi({.sotto = {2, Nero}});
            const int t = n + 1;
            grd->UltimaRiga(t);
            ScriviCella(grd, QStringLiteral("TOTALE"), t, 1, 2,
                        {.grassetto = true, .rossoSeNegativo = true});
            ScriviCella(grd, valuta, t, 2, 2, {.grassetto = true, .rossoSeNegativo = true});
            ScriviCella(grd, totale, t, 4, 4, {.grassetto = true, .rossoSeNegativo = true});
            AutoLarghezzaColonne(grd);
            RiempiLarghezza(1, 255, true);
            grd->RigaAttiva(1);
            grd->ColonnaAttiva(1);
            grd->SelezionaArea(1, 1, 1, 1);
        } else {
            // With no account there is no total row either; the chart takes a last row of 0 as
            // nothing to draw.
            grd->UltimaRiga(0);
        }
    }
    // Shown after the inner block, so the Clessidra has ended before the message waits for the
    // user.
    if (n == 0) Avviso(QStringLiteral("Risorse senza alcuna disponibilità!"));
    grd->setVisible(true);
}

void frmAnaDisp::cmdGrafico_Click() { frmAnaDispGrafici::Istanza().Mostra(grd, this); }
