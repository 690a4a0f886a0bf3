/*
 * Draws the converted balances of a source grid as bars, one per account. Carica and later
 * rebuilds both go through Ricalcola, which reads the cells afresh each time from the grid given
 * by Sorgente, and never queries the archive.
 */
#include "analyses/frmAnaDispGrafici.h"

#include <QCoreApplication>

#include "analyses/FinestraAnalisi.h"
#include "platform/chart/VtChart.h"
#include "platform/grid/F1Book.h"
#include "startup/modUtilKTV.h"

namespace {
using Unica = win::IstanzaUnica<frmAnaDispGrafici>;
}

frmAnaDispGrafici& frmAnaDispGrafici::Istanza() { return Unica::Istanza(); }

bool frmAnaDispGrafici::Caricata() { return Unica::Caricata(); }

frmAnaDispGrafici::frmAnaDispGrafici()
    : FinestraGrafico({.nome = QStringLiteral("frmAnaDispGrafici"),
                       .titolo = QStringLiteral("Grafico delle disponibilita' correnti"),
                       .argomentoGuida = 210,
                       .tipo = chart::GraficoBarre,
                       .contenutoPunto = 5,
                       .etichettaSerie = true}) {}

bool frmAnaDispGrafici::Carica() {
    Ricalcola();
    return true;
}

void frmAnaDispGrafici::Ricalcola() {
    Clessidra clessidra;
    QCoreApplication::processEvents();
    F1Book* g = Sorgente();
    // A grid without account rows (nothing listed) draws an empty chart.
    const int n = g ? g->UltimaRiga() - 1 : 0;
    grf->RidisegnoGrafico(false);
    grf->NumRigheGrafico(1);
    grf->RigaGrafico(1);
    // Three accounts and a total make 4 rows, so n is 3; an empty sheet has a last row of 0, so n
    // is -1 and max keeps the column count at 0.
    grf->NumColonneGrafico(std::max(0, n));
    for (int i = 1; i <= n; ++i) {
        grf->ColonnaGrafico(i);
        grf->DatoGrafico(g->NumeroCella(i, 4));
        grf->EtichettaColonnaGrafico(g->TestoCella(i, 1));
    }
    // The symbol comes from the total row, just below the last account; without that row it is
    // looked up as the currency of account 0, meaning all accounts.
    grf->TitoloGrafico(QStringLiteral("Disponibilità correnti in ") +
                       (n > 0 ? g->TestoCella(n + 1, 2) : DescValutaRisorsa(0)));
    grf->RidisegnoGrafico(true);
}
