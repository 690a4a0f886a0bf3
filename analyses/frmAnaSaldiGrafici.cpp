/*
 * Copies the balance grid into a line or bar chart. Carica calls Ricalcola, which reads title,
 * headings, month labels and figures from the source grid's cells and computes nothing itself. The
 * two options change the chart's type without reading the grid again.
 */
#include "analyses/frmAnaSaldiGrafici.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QRadioButton>

#include "startup/Controlli.h"
#include "analyses/FinestraAnalisi.h"
#include "platform/chart/VtChart.h"
#include "platform/grid/F1Book.h"

namespace {
using Unica = win::IstanzaUnica<frmAnaSaldiGrafici>;
// Must stay one below the row of the opening balance in the balance window, which is therefore not
// drawn.
constexpr int PrimaRigaMese = 4;
}  // namespace

frmAnaSaldiGrafici& frmAnaSaldiGrafici::Istanza() { return Unica::Istanza(); }

bool frmAnaSaldiGrafici::Caricata() { return Unica::Caricata(); }

frmAnaSaldiGrafici::frmAnaSaldiGrafici()
    : FinestraGrafico({.nome = QStringLiteral("frmAnaSaldiGrafici"),
                       .titolo = QStringLiteral("Grafico andamento disponibilità risorse"),
                       .argomentoGuida = 65,
                       .tipo = chart::GraficoLinee,
                       .contenutoPunto = 1 + 4 + 8,
                       .etichettaSerie = false}) {
    optBarre = Opzione(panControlli, "optBarre", QStringLiteral("Grafico a barre"));
    optLinee = Opzione(panControlli, "optLinee", QStringLiteral("Grafico a linee"));
    controlli->addSpacing(12);
    controlli->addWidget(optBarre);
    controlli->addWidget(optLinee);
    // Matches the line type passed to the base class. setChecked emits no clicked signal, so
    // CambiaTipo is not called during construction.
    optLinee->setChecked(true);
    connect(optBarre, &QRadioButton::clicked, this, [this] { CambiaTipo(chart::GraficoBarre); });
    connect(optLinee, &QRadioButton::clicked, this, [this] { CambiaTipo(chart::GraficoLinee); });
}

bool frmAnaSaldiGrafici::Carica() {
    Ricalcola();
    return true;
}

void frmAnaSaldiGrafici::Ricalcola() {
    Clessidra clessidra;
    QCoreApplication::processEvents();
    F1Book* g = Sorgente();
    // A last row of 15 gives 12 months; a grid ending at row 3 or above gives 0. Without a source
    // it is 0 too, so the inner loop never uses a null g.
    const int mesi = g ? std::max(0, g->UltimaRiga() - PrimaRigaMese + 1) : 0;
    grf->RidisegnoGrafico(false);
    grf->NumColonneGrafico(4);
    grf->NumRigheGrafico(mesi);
    for (int c = 2; c <= 5; ++c) {
        // Grid columns 2 to 5 become chart columns 1 to 4.
        grf->ColonnaGrafico(c - 1);
        if (g) grf->EtichettaColonnaGrafico(g->TitoloColonna(c));
        for (int k = 1; k <= mesi; ++k) {
            const int r = PrimaRigaMese + k - 1;
            grf->RigaGrafico(k);
            grf->DatoGrafico(g->NumeroCella(r, c));
            grf->EtichettaRigaGrafico(g->TestoCella(r, 1));
        }
    }
    grf->TitoloGrafico(g ? g->TestoCella(1, 1) : QString());
    grf->RidisegnoGrafico(true);
}
