/*
 * Lists the rows of the source grid and draws the chosen one as a bar chart. Carica stores each
 * grid row number in its list item, then selects the opening item; that change of selection calls
 * lst_Click, which reads the number back and fills the chart from the grid. ColonnePeriodi picks
 * the columns for both the drawing and the search for the opening row, so the two agree. The
 * figures are read from the grid at each selection and are not copied beforehand.
 */
#include "analyses/frmAnaRiepiloghiGrafici.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "analyses/FinestraAnalisi.h"
#include "platform/chart/VtChart.h"
#include "platform/grid/F1Book.h"
#include "startup/Griglie.h"
#include "startup/Liste.h"
#include "startup/modGenerale.h"

namespace {
using Unica = win::IstanzaUnica<frmAnaRiepiloghiGrafici>;
}

frmAnaRiepiloghiGrafici& frmAnaRiepiloghiGrafici::Istanza() { return Unica::Istanza(); }

bool frmAnaRiepiloghiGrafici::Caricata() { return Unica::Caricata(); }

frmAnaRiepiloghiGrafici::frmAnaRiepiloghiGrafici()
    : FinestraGrafico({.nome = QStringLiteral("frmAnaRiepiloghiGrafici"),
                       .titolo = QStringLiteral("Grafici dei riepiloghi"),
                       .argomentoGuida = 70,
                       .tipo = chart::GraficoBarre,
                       .contenutoPunto = 5,
                       .etichettaSerie = true}) {
    lst = new QListWidget(this);
    lst->setObjectName(QStringLiteral("lst"));
    lst->setFixedWidth(220);
    Label1 = new QLabel(QStringLiteral("Grafico relativo a:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(lst);
    // The list stands left of the chart and stretches down only.
    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(Label1);
    sinistra->addWidget(lst, 1);
    riga->insertLayout(0, sinistra);
    resize(860, 500);
    setTabOrder(lst, grf);
    setTabOrder(grf, cmdStampa);
    setTabOrder(cmdStampa, cmdAiuto);
    setTabOrder(cmdAiuto, cmdEsci);
    // While Carica rebuilds the list bCambioLista is set, and changes of row in a half-filled list
    // draw nothing.
    connect(lst, &QListWidget::currentRowChanged, this, [this] {
        if (!bCambioLista) lst_Click();
    });
}

bool frmAnaRiepiloghiGrafici::Carica() {
    F1Book* g = Sorgente();
    bCambioLista = true;
    lst->clear();
    bool qualcosa = false;
    QString gruppo;
    // The chart opens on the first row with an amount in a period: a
    // category whose amounts all lie in its sub-categories leaves its own
    // cells empty, and its chart would be empty.
    int prima = -1;
    // Every grid row gets an item, empty ones too, so item n always stands for grid row n + 1.
    for (int r = 1; g && r <= g->UltimaRiga(); ++r) {
        QString testo = g->TestoCella(r, 1);
        // A category's total row is named after the category above it.
        if (testo.trimmed().toUpper() == QLatin1String("TOT. GRUPPO"))
            testo = testo.trimmed() + QLatin1Char(' ') + gruppo;
        // Text without leading or trailing blanks is taken as a category, indented text as
        // something below it. After "Casa" and "  Affitto", a row "Tot. gruppo" is therefore
        // listed as "Tot. gruppo Casa".
        if (testo == testo.trimmed()) gruppo = testo;
        auto* voce = new QListWidgetItem(testo, lst);
        const bool pieno = !testo.trimmed().isEmpty();
        voce->setData(Qt::UserRole, pieno ? r : 0);
        qualcosa = qualcosa || pieno;
        if (pieno && prima < 0 && ConImporti(r)) prima = lst->count() - 1;
    }
    // Lowered before the selection below, whose signal has to reach lst_Click for the first chart
    // to appear.
    bCambioLista = false;
    if (!qualcosa) {
        Avviso(QStringLiteral("Nessun dato elaborato nei riepiloghi!"));
        return false;
    }
    lst->setCurrentRow(std::max(prima, 0));  // draws it
    lst->setFocus();
    return true;
}

// Column 1 holds the names and the last two the sum and the average. With three periods the grid
// has six columns and 2 to 4 are examined; with twelve months it has fifteen and 2 to 13 are.
QList<int> frmAnaRiepiloghiGrafici::ColonnePeriodi() const {
    QList<int> colonne;
    F1Book* g = Sorgente();
    for (int c = 2; g && c <= g->UltimaColonna() - 2; ++c)
        if (!g->TitoloColonna(c).trimmed().isEmpty()) colonne << c;  // else a period left out
    return colonne;
}

// Looks at each period and not at their sum, so a row with 100 and -100 counts as having amounts.
// Without a source grid ColonnePeriodi is empty and Sorgente() is not dereferenced.
bool frmAnaRiepiloghiGrafici::ConImporti(int riga) const {
    for (int c : ColonnePeriodi())
        if (Sorgente()->NumeroCella(riga, c) != 0) return true;
    return false;
}

void frmAnaRiepiloghiGrafici::lst_Click() {
    const qint32 r = LeggiID(lst);
    F1Book* g = Sorgente();
    // Row 0 marks an empty line of the list; the chart then stays as it was.
    if (r == 0 || !g) return;
    NascondiEtichetta();
    double totale = 0;
    {
        Clessidra clessidra;
        grf->RidisegnoGrafico(false);
        grf->NumColonneGrafico(0);
        grf->NumRigheGrafico(1);
        grf->NumColonneGrafico(0);
        // The chart grows by one column per period found, so a period left out leaves no gap
        // between the bars. Its columns are numbered from 1, independently of the grid's.
        for (int c : ColonnePeriodi()) {
            const double valore = g->NumeroCella(r, c);
            const qint32 colonna = grf->NumColonneGrafico() + 1;
            grf->NumColonneGrafico(colonna);
            grf->ColonnaGrafico(colonna);
            grf->EtichettaColonnaGrafico(g->TitoloColonna(c).trimmed());
            grf->RigaGrafico(1);
            grf->DatoGrafico(valore);
            totale += valore;
        }
        if (grf->NumColonneGrafico() == 0) {
            // The title and footnote of an earlier row do not stay over an
            // empty chart.
            grf->TitoloGrafico(QString());
            grf->NotaGrafico(QString());
        } else {
            grf->NotaGrafico(QStringLiteral("Totale ") + FormattaNumero(totale));
            grf->TitoloGrafico(lst->currentItem()->text().trimmed());
        }
        grf->RidisegnoGrafico(true);
    }
    // Given after the block, when drawing is on again and the hourglass is gone.
    if (grf->NumColonneGrafico() == 0) Avviso(QStringLiteral("Nessun dato trovato!"));
}
