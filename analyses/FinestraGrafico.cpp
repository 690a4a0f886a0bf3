/*
 * Carries the parts shared by the chart windows: the controls, the click handling, the value label
 * and the closing. Mostra stores the source grid, lets the derived Carica draw from it and only
 * then runs the dialog. Clicks on the chart arrive as signals and end in MostraEtichettaPunto,
 * after NascondiEtichetta has removed the label shown before. The source grid is held by a
 * QPointer, so Sorgente() becomes null if that grid is destroyed.
 */
#include "analyses/FinestraGrafico.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "analyses/frmStampaGrafici.h"
#include "platform/chart/VtChart.h"
#include "platform/grid/F1Book.h"
#include "startup/DatiArchivio.h"
#include "startup/Grafici.h"
#include "startup/Guida.h"
#include "startup/PosizioneForm.h"

FinestraGrafico::FinestraGrafico(const Descrizione& d) : QDialog(nullptr), descrizione_(d) {
    setObjectName(d.nome);
    setWindowTitle(d.titolo);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setProperty("HelpContextID", d.argomentoGuida);
    AttivaAiutoF1(this);

    grf = new VtChart(this);
    grf->setObjectName(QStringLiteral("grf"));
    grf->setFocusPolicy(Qt::StrongFocus);
    grf->TipoGrafico(d.tipo);
    grf->LegendaGrafico(true);

    panControlli = new QWidget(this);
    panControlli->setObjectName(QStringLiteral("panControlli"));
    cmdStampa = new QPushButton(QStringLiteral("&Stampa"), panControlli);
    cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    cmdStampa->setToolTip(QStringLiteral("Stampa"));
    controlli = new QHBoxLayout(panControlli);
    controlli->setContentsMargins(0, 0, 0, 0);
    controlli->addWidget(cmdStampa);
    cmdAiuto = new QPushButton(QStringLiteral("?"), this);
    cmdAiuto->setObjectName(QStringLiteral("cmdAiuto"));
    cmdAiuto->setToolTip(QStringLiteral("Guida in linea"));
    cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));

    // The chart stretches both ways, the controls follow the bottom edge,
    // help and exit the right one too.
    riga = new QHBoxLayout;
    riga->addWidget(grf, 1);
    auto* fondo = new QHBoxLayout;
    fondo->addWidget(panControlli);
    fondo->addStretch();
    fondo->addWidget(cmdAiuto);
    fondo->addWidget(cmdEsci);
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(riga, 1);
    corpo->addLayout(fondo);
    resize(720, 480);

    connect(cmdStampa, &QPushButton::clicked, this, [this] { cmdStampa_Click(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { close(); });
    // No selection marks on the chart.
    for (auto segnale : {&VtChart::TitleSelected, &VtChart::FootnoteSelected,
                         &VtChart::LegendSelected, &VtChart::PlotSelected})
        connect(grf, segnale, this, [](bool& annulla) { annulla = true; });
    // Point and series clicks are not cancelled like the four selections above; they lead to the
    // value label.
    connect(grf, &VtChart::PointSelected, this,
            [this](int serie, int punto) { grf_PointSelected(serie, punto); });
    connect(grf, &VtChart::SeriesSelected, this, [this](int serie) { grf_SeriesSelected(serie); });

    // Form_Load.
    SfondoGraficoBianco(grf);
    CaricaPosizioneForm(this, QString(), !DatiArchivio().bWinRepos);
}

void FinestraGrafico::Mostra(F1Book* sorgente, QWidget* proprietario) {
    // Stored before Carica runs, since the derived window reaches the grid through Sorgente().
    sorgente_ = sorgente;
    if (!Carica()) {
        // The window has not been shown yet; closing it disposes of it through WA_DeleteOnClose.
        // It is also gone once exec() below returns, so the caller must not use it after Mostra
        // either way.
        close();
        return;
    }
    if (proprietario && proprietario != this) setParent(proprietario, windowFlags() | Qt::Dialog);
    exec();
}

void FinestraGrafico::NascondiEtichetta() { MostraEtichettaPunto(grf, false, 0, 0, 0); }

void FinestraGrafico::CambiaTipo(short tipo) {
    // The label goes before the type changes, while the chart still has the form in which the
    // label was placed.
    NascondiEtichetta();
    grf->TipoGrafico(tipo);
}

void FinestraGrafico::grf_PointSelected(int serie, int punto) {
    NascondiEtichetta();
    MostraEtichettaPunto(grf, true, descrizione_.contenutoPunto, serie, punto);
}

void FinestraGrafico::grf_SeriesSelected(int serie) {
    if (!descrizione_.etichettaSerie) return;
    NascondiEtichetta();
    // The contents value is 5 here whatever contenutoPunto says: that setting governs clicks on a
    // point only.
    MostraEtichettaPunto(grf, true, 5, serie, 1);
}

void FinestraGrafico::cmdStampa_Click() {
    NascondiEtichetta();
    frmStampaGrafici::Istanza().Mostra(grf);
}

void FinestraGrafico::done(int r) {
    // Form_Unload.
    SalvaPosizioneForm(this, QString());
    QDialog::done(r);
}
