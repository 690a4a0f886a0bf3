// The chart window: its controls, opening, enabling rules, the 3D view and
// data view buttons, the point labels and the buttons of both faces.
#include "analyses/frmAnaGrafici.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "analyses/frmAnaGraficiSimple.h"
#include "analyses/frmStampaGrafici.h"
#include "platform/chart/VtChart.h"
#include "platform/grid/F1Book.h"
#include "register/StatoRegistro.h"
#include "startup/CasellaData.h"
#include "startup/Grafici.h"
#include "startup/Griglie.h"
#include "startup/Icone.h"
#include "startup/Liste.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmAnaGrafici>;

// The parent goes last to T's constructor, after the optional arguments, so one helper serves both
// T(parent) and T(text, parent). The parent owns the widget, which is why the pointers kept in the
// members are not deleted here.
template <class T, class... A>
T* Crea(QWidget* genitore, const char* nome, A&&... argomenti) {
    auto* w = new T(std::forward<A>(argomenti)..., genitore);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// The label components of a clicked point: value and series name on bars,
// with the share on a pie, value and point name on the availability chart.
constexpr qint32 EtichettaBarre = 1 + 4, EtichettaTorta = 1 + 2 + 4, EtichettaDisponibilita = 1 + 8;

}  // namespace

frmAnaGrafici& frmAnaGrafici::Istanza() { return Unica::IstanzaCaricata(); }

bool frmAnaGrafici::Caricata() { return Unica::Caricata(); }

// The order of the steps matters: the widget members have no initial value, so each must be
// created before the layout, tab order and connections below use it. The lists are not filled here
// but in Form_Load.
frmAnaGrafici::frmAnaGrafici()
    : FinestraAnalisi({.nome = QStringLiteral("frmAnaGrafici"),
                       .titolo = QStringLiteral("Grafici"),
                       .argomentoGuida = 71,
                       .tipoStampa = QString(),
                       .sfondoBianco = false,
                       .elaboraAllaPrimaAttivazione = false,
                       .nomePannelloGriglia = QStringLiteral("panGrf")},
                      nullptr) {
    // Must come before CostruisciOpzioni, which hands this pointer to both date boxes.
    cmdRicalcola = PulsantePredefinito(this, "cmdRicalcola", QStringLiteral("&Elabora"));
    cmdImpostazioni = PulsanteEditor(this, "cmdImpostazioni", QStringLiteral("Impostazioni"));
    CostruisciOpzioni();
    CostruisciGrafico();

    cmdStampa->setText(QStringLiteral("&Stampa  "));
    cmdEsci->setText(QStringLiteral("Esci   "));
    cmdEsci->setIcon(IconaStandard(QStyle::SP_DialogCloseButton));
    cmdAiuto->setIcon(IconaStandard(QStyle::SP_DialogHelpButton));
    cmdAiuto->setText(QString());
    // The view buttons stand first in the chart face's row.
    cmd2D = PulsanteEditor(this, "cmd2D", QStringLiteral("2D"));
    cmd3D = PulsanteEditor(this, "cmd3D", QStringLiteral("3D"));
    cmdDati = PulsanteEditor(this, "cmdDati", QStringLiteral("Dati"));
    auto* vista = new QButtonGroup(this);
    // With an exclusive group, clicking the view already checked leaves it checked, so the row
    // goes on showing which view is active.
    vista->setExclusive(true);
    int posto = 0;
    for (QPushButton* b : {cmd2D, cmd3D, cmdDati}) {
        b->setCheckable(true);
        vista->addButton(b);
        pulsanti->insertWidget(posto++, b);
    }
    // Positions so far: the view buttons took 0 to 2, the gap takes 3 and cmdRicalcola 4. That
    // leaves posto at 5, the place of cmdStampa, so cmdImpostazioni goes to 6.
    pulsanti->insertSpacing(posto++, 12);
    pulsanti->insertWidget(posto++, cmdRicalcola);
    pulsanti->insertWidget(posto + 1, cmdImpostazioni);  // after cmdStampa
    ImpostaFacce(panOpz, {cmdRicalcola},
                 {cmd2D, cmd3D, cmdDati, cmdStampa, cmdImpostazioni, cmdToExcel});
    resize(780, 540);

    QList<QWidget*> ordine{cboTipo,   cboRisorsa, cboGruppo, txt_Da,     Command3D1,
                           txt_A,     Command3D2, optEntUsc, optEnt,     optUsc,
                           optBarre,  optTorta,   chkLegenda, cmdSimple, cmdRicalcola,
                           grf,       grd,        cmdUp,     cmdDown,    cmdLeft,
                           cmdRight,  cmd2D,      cmd3D,     cmdDati,    cmdStampa,
                           cmdImpostazioni,       cmdToExcel, cmdAiuto,  cmdEsci};
    // Each call places one widget right after the previous one, so the chain has to be built from
    // first to last. A new control needs a place in the list above to be reached in a sensible
    // order.
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    connect(cmdRicalcola, &QPushButton::clicked, this, [this] { cmdRicalcola_Click(); });
    connect(cmdImpostazioni, &QPushButton::clicked, this, [this] { MostraElab(false); });
    connect(cmdSimple, &QPushButton::clicked, this, [this] { cmdSimple_click(); });
    // This signal also fires when code changes the index, for instance while Form_Load fills the
    // list; bCambioLista makes the handler return at once in that case.
    connect(cboTipo, &QComboBox::currentIndexChanged, this, [this] { AbilitaOpzioni(); });
    // clicked reports the user's action but not setChecked, so AbilitaOpzioni can move these
    // buttons itself without being called again from within.
    connect(optBarre, &QRadioButton::clicked, this, [this] { AbilitaOpzioni(); });
    connect(optTorta, &QRadioButton::clicked, this, [this] { AbilitaOpzioni(); });
    connect(cboGruppo, &QComboBox::currentIndexChanged, this, [this] { cboGruppo_Click(); });
    connect(chkLegenda, &QCheckBox::clicked, this, [this] {
        if (!bCambioLista) grf->LegendaGrafico(chkLegenda->isChecked());
    });
    connect(cmd2D, &QPushButton::clicked, this, [this] {
        if (bCambioLista) return;
        MostraDati(false);
        // b3D has to be set before DimGrafico, which reads it. Switching view changes the chart
        // type only; the figures are not computed again.
        b3D = false;
        DimGrafico();
    });
    connect(cmd3D, &QPushButton::clicked, this, [this] {
        if (bCambioLista) return;
        MostraDati(false);
        b3D = true;
        DimGrafico();
    });
    connect(cmdDati, &QPushButton::clicked, this, [this] {
        if (!bCambioLista) MostraDati(true);
    });
    for (QPushButton* b : {cmdUp, cmdDown, cmdLeft, cmdRight})
        connect(b, &QPushButton::clicked, this, [this, b] { cmdRuota_Click(b); });
    // No selection marks on the chart: every element's selection is cancelled.
    for (auto segnale : {&VtChart::TitleSelected, &VtChart::FootnoteSelected,
                         &VtChart::LegendSelected, &VtChart::PlotSelected})
        connect(grf, segnale, this, [](bool& annulla) { annulla = true; });
    connect(grf, &VtChart::PointSelected, this,
            [this](int serie, int punto) { grf_PointSelected(serie, punto); });
    // A breakdown has one chart row and a column for each slice, so point 1 is the series' single
    // value. On the availability chart, which is one series with many rows, this labels the first
    // point.
    connect(grf, &VtChart::SeriesSelected, this,
            [this](int serie) { grf_PointSelected(serie, 1); });
}

// Builds the settings face inside panOpz. It relies on cmdRicalcola already existing and leaves
// both the values and the enabling to Form_Load and AbilitaOpzioni.
void frmAnaGrafici::CostruisciOpzioni() {
    panOpz = Crea<QWidget>(this, "panOpz");
    QWidget* p = panOpz;
    cboTipo = Crea<QComboBox>(p, "cboTipo");
    cboRisorsa = Crea<QComboBox>(p, "cboRisorsa");
    cboGruppo = Crea<QComboBox>(p, "cboGruppo");
    for (QComboBox* c : {cboTipo, cboRisorsa, cboGruppo}) {
        c->setMinimumContentsLength(24);
        // The width comes from the 24 characters set above and not from the entries, so a long
        // name in the archive cannot widen the window.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    cboRisorsa->setProperty("Sorted", true);
    auto* lblTipo = Crea<QLabel>(p, "lblTipo", QStringLiteral("Tipo grafico "));
    auto* lblRisorsa = Crea<QLabel>(p, "lblRisorsa", QStringLiteral("R&isorsa"));
    lblGruppo = Crea<QLabel>(p, "lblGruppo", QStringLiteral("Gruppo"));
    lblTipo->setBuddy(cboTipo);
    lblRisorsa->setBuddy(cboRisorsa);
    lblGruppo->setBuddy(cboGruppo);

    // The member is declared as a plain QLineEdit, yet the static_casts here and in Form_Load need
    // a CasellaData. Creating another kind of box here would make those casts invalid.
    txt_Da = new CasellaData(cmdRicalcola, p);
    txt_Da->setObjectName(QStringLiteral("txt_Da"));
    Command3D1 = PulsanteCalendario(static_cast<CasellaData*>(txt_Da), p);
    txt_A = new CasellaData(cmdRicalcola, p);
    txt_A->setObjectName(QStringLiteral("txt_A"));
    Command3D2 = PulsanteCalendario(static_cast<CasellaData*>(txt_A), p);
    Command3D2->setObjectName(QStringLiteral("Command3D2"));
    for (QLineEdit* t : {txt_Da, txt_A}) {
        static_cast<CasellaData*>(t)->RiscriviData = true;  // "dd-MM-yyyy"
        t->setMaxLength(10);
        // The sample text has 11 characters against the 10 allowed, so a full date fits with one
        // digit's width and 12 pixels to spare.
        t->setFixedWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
    }
    auto* lblDa = Crea<QLabel>(p, "lblDa", QStringLiteral("Da data"));
    auto* lblA = Crea<QLabel>(p, "lblA", QStringLiteral("A data"));
    lblDa->setBuddy(txt_Da);
    lblA->setBuddy(txt_A);

    // Radio buttons exclude one another within the same parent. The two group boxes therefore keep
    // income or expense and bars or pie as independent choices; under a single parent, choosing
    // the pie would clear the other choice.
    Frame1 = Crea<QGroupBox>(p, "Frame1");
    optEntUsc = Crea<QRadioButton>(Frame1, "optEntUsc", QStringLiteral("Entrate ed uscite"));
    optEnt = Crea<QRadioButton>(Frame1, "optEnt", QStringLiteral("Entrate"));
    optUsc = Crea<QRadioButton>(Frame1, "optUsc", QStringLiteral("Uscite"));
    auto* l1 = new QVBoxLayout(Frame1);
    for (QRadioButton* o : {optEntUsc, optEnt, optUsc}) l1->addWidget(o);
    auto* forma = Crea<QGroupBox>(p, "Frame2");
    optBarre = Crea<QRadioButton>(forma, "optBarre", QStringLiteral("Barre"));
    optTorta = Crea<QRadioButton>(forma, "optTorta", QStringLiteral("Torta"));
    auto* l2 = new QVBoxLayout(forma);
    l2->addWidget(optBarre);
    l2->addWidget(optTorta);
    l2->addStretch();
    chkLegenda = Crea<QCheckBox>(p, "chkLegenda", QStringLiteral("Legenda"));
    cmdSimple = PulsanteEditor(p, "cmdSimple", QStringLiteral(" Zumbo"));

    auto* g = new QGridLayout(p);
    g->addWidget(lblTipo, 0, 0);
    g->addWidget(cboTipo, 0, 1, 1, 4);
    g->addWidget(lblRisorsa, 1, 0);
    g->addWidget(cboRisorsa, 1, 1, 1, 4);
    g->addWidget(lblGruppo, 2, 0);
    g->addWidget(cboGruppo, 2, 1, 1, 4);
    g->addWidget(lblDa, 3, 0);
    g->addWidget(txt_Da, 3, 1);
    g->addWidget(Command3D1, 3, 2);
    g->addWidget(lblA, 4, 0);
    g->addWidget(txt_A, 4, 1);
    g->addWidget(Command3D2, 4, 2);
    auto* opzioni = new QHBoxLayout;
    opzioni->addWidget(Frame1);
    opzioni->addWidget(forma);
    opzioni->addStretch();
    g->addLayout(opzioni, 5, 0, 1, 5);
    g->addWidget(chkLegenda, 6, 0, 1, 2);
    g->addWidget(cmdSimple, 6, 3, 1, 2, Qt::AlignRight);
    // Column 4 and the empty row 7 take the spare space: the lists, which span columns 1 to 4,
    // grow with the window, while the date boxes keep their width and the controls stay at the
    // top.
    g->setColumnStretch(4, 1);
    g->setRowStretch(7, 1);
}

// Adds the chart to the panel that already holds the data grid grd. The cast below requires that
// panel's layout to be a QVBoxLayout.
void frmAnaGrafici::CostruisciGrafico() {
    panGrid->setObjectName(QStringLiteral("panGrf"));
    grf = Crea<VtChart>(panGrid, "grf");
    grf->setFocusPolicy(Qt::StrongFocus);
    pan3D = Crea<QWidget>(panGrid, "pan3D");
    cmdUp = PulsanteEditor(pan3D, "cmdUp", QString(), QStringLiteral("Elevazione +"));
    cmdDown = PulsanteEditor(pan3D, "cmdDown", QString(), QStringLiteral("Elevazione -"));
    cmdLeft = PulsanteEditor(pan3D, "cmdLeft", QString(), QStringLiteral("Rotazione -"));
    cmdRight = PulsanteEditor(pan3D, "cmdRight", QString(), QStringLiteral("Rotazione +"));
    cmdUp->setIcon(IconaStandard(QStyle::SP_ArrowUp));
    cmdDown->setIcon(IconaStandard(QStyle::SP_ArrowDown));
    cmdLeft->setIcon(IconaStandard(QStyle::SP_ArrowLeft));
    cmdRight->setIcon(IconaStandard(QStyle::SP_ArrowRight));
    auto* l3 = new QGridLayout(pan3D);
    l3->setContentsMargins(0, 0, 0, 0);
    // The arrows form a cross with an empty centre. DimGrafico hides single buttons, while
    // MostraDati hides the whole of pan3D.
    l3->addWidget(cmdUp, 0, 1);
    l3->addWidget(cmdLeft, 1, 0);
    l3->addWidget(cmdRight, 1, 2);
    l3->addWidget(cmdDown, 2, 1);
    // The chart and the data view take the same place; the 3D view buttons
    // stand at the chart's top right. Neither row has a stretch of its own:
    // the one shown takes the panel whole (a row of hidden controls given a
    // stretch would keep its share of the height, empty).
    auto* lg = static_cast<QVBoxLayout*>(panGrid->layout());
    auto* riga = new QHBoxLayout;
    riga->addWidget(grf, 1);
    riga->addWidget(pan3D, 0, Qt::AlignTop);
    lg->insertLayout(0, riga);
    // The chart is the starting view, the same state that MostraDati(false) sets.
    grd->setVisible(false);
    // The backdrop turns white when the archive asks for it.
    SfondoGraficoBianco(grf);
}

void frmAnaGrafici::Form_Load() {
    win::Clessidra clessidra;
    {
        const QString inUso = QStringLiteral("InUso=-1");
        // Filling the lists and selecting their first entries emits index changes. The flag keeps
        // AbilitaOpzioni and cboGruppo_Click from acting on lists and buttons that are only half
        // set up.
        bCambioLista = true;
        CaricaCTR(QStringLiteral("T_RISORSE"), cboRisorsa, QStringLiteral("<< Tutte >>"), inUso);
        CaricaCTR(QStringLiteral("T_GRUPPI"), cboGruppo, QString(), inUso);
        SelezionaPrimo(cboRisorsa);
        SelezionaPrimo(cboGruppo);
        const std::pair<const char*, Tipo> tipi[] = {
            {"Disponibilità risorse", Disponibilita}, {"Gruppi", Gruppi},
            {"Sottogruppi", Sottogruppi},           {"Soggetti", Soggetti},
            {"Destinazioni", Destinazioni},         {"Risorse", Risorse}};
        // The enum value is stored as the entry's data and read back with LeggiID, so the code
        // depends on it and not on the position: "Gruppi" is at index 1 but has the value 2.
        for (const auto& [testo, tipo] : tipi) AggiungiVoce(cboTipo, QString::fromUtf8(testo), tipo);
        optBarre->setChecked(true);
        optEntUsc->setChecked(true);
        chkLegenda->setChecked(true);
        bCambioLista = false;
    }
    cboTipo->setCurrentIndex(1);  // "Gruppi", with its enabling
    // The index change above is signalled only if the index really moves; this call applies the
    // rules in either case. As the type is not Sottogruppi, it also clears the category selected
    // above.
    AbilitaOpzioni();
    // The period starts as one whole calendar year. From 1 January to 31 December there are 364
    // days, or 365 in a leap year, below the 366 beyond which SommePerVoce reads the table in
    // ranges.
    static_cast<CasellaData*>(txt_Da)->ImpostaData(QDate(Mostrato().Anno(), 1, 1));
    static_cast<CasellaData*>(txt_A)->ImpostaData(QDate(Mostrato().Anno(), 12, 31));
}

// Closing is refused during a computation because the availability chart lets events run while it
// reads, and the window must outlast that loop. The instance is forgotten before the base class
// closes, so the next Istanza() makes a new window.
void frmAnaGrafici::done(int r) {
    if (InElaborazione()) return;
    Unica::Dimentica(this);
    FinestraAnalisi::done(r);
}

// The chart is computed before the window appears. Ricalcola handles its own errors, so after a
// failure the window still opens, but without the switch to the chart face.
void frmAnaGrafici::Mostra(QWidget* proprietario) {
    Ricalcola();
    MostraModale(proprietario);
}

// When the chooser is confirmed, cmdSimple_click has already started the computation, so only
// showing the window is left. Otherwise done() is called although the window was never shown,
// because that is what makes the loaded instance be forgotten.
void frmAnaGrafici::Zumbo(QWidget* proprietario) {
    cmdSimple_click();
    if (frmAnaGraficiSimple::Confermato)
        MostraModale(proprietario);
    else
        done(QDialog::Rejected);
}

// Confermato is read as soon as Mostra returns, so the chooser must have been answered by then.
// Going through cmdRicalcola_Click gives the dates the same checks as the button does.
void frmAnaGrafici::cmdSimple_click() {
    frmAnaGraficiSimple::Mostra(this);
    if (frmAnaGraficiSimple::Confermato) cmdRicalcola_Click();
}

// Enables everything first and then restricts, so nothing stays disabled from the previous type.
// The order of the blocks counts: with a pie of expenses on screen, choosing the availability
// checks "both" and bars, and the pie rule further down then no longer applies.
void frmAnaGrafici::AbilitaOpzioni() {
    if (bCambioLista) return;
    for (QWidget* w : std::initializer_list<QWidget*>{optEnt, optUsc, optEntUsc, optBarre,
                                                      optTorta, cboGruppo})
        ImpostaAbilitato(w, true);
    const qint32 tipo = LeggiID(cboTipo);
    if (tipo == Disponibilita) {
        ImpostaAbilitato(optEnt, false);
        ImpostaAbilitato(optUsc, false);
        optEntUsc->setChecked(true);
        ImpostaAbilitato(optTorta, false);
        optBarre->setChecked(true);
    }
    if (tipo == Sottogruppi) {
        // A category already chosen is kept. Selecting the first one runs cboGruppo_Click, which
        // may check "both"; if the pie is chosen, the block below then turns that into expenses.
        if (cboGruppo->currentIndex() < 0) SelezionaPrimo(cboGruppo);
    } else {
        ImpostaAbilitato(cboGruppo, false);
        // Clearing the list signals a change that must not touch the income and expense choice.
        // Resetting the flag to false is correct because the method returns at the top when it is
        // already raised.
        bCambioLista = true;
        cboGruppo->setCurrentIndex(-1);
        bCambioLista = false;
    }
    // A pie never mixes income and expense.
    if (optTorta->isChecked()) {
        if (optEntUsc->isChecked()) optUsc->setChecked(true);
        ImpostaAbilitato(optEntUsc, false);
    }
    lblGruppo->setEnabled(tipo == Sottogruppi);
}

// Choosing a category sets the matching direction: type 0 checks income, type 1 expense, any other
// both. An index of -1, left when the list is cleared, changes nothing.
void frmAnaGrafici::cboGruppo_Click() {
    if (bCambioLista || cboGruppo->currentIndex() < 0) return;
    switch (TipoGruppo(LeggiID(cboGruppo))) {
        case 0:
            optEnt->setChecked(true);
            break;
        case 1:
            optUsc->setChecked(true);
            break;
        default:
            // "Both" is disabled while the pie is chosen; the current choice then stays, so a pie
            // of income remains one of income.
            if (optEntUsc->isEnabled()) optEntUsc->setChecked(true);
    }
}

// Works from bTorta as the last computation left it, not from optTorta, so changing the option
// does not alter the chart on screen until the next computation. A 3D pie keeps the up and down
// arrows but loses left and right, which the loop has just shown.
void frmAnaGrafici::DimGrafico() {
    for (QPushButton* b : {cmdUp, cmdDown, cmdLeft, cmdRight}) b->setVisible(b3D);
    if (bTorta == 1) {
        cmdLeft->setVisible(false);
        cmdRight->setVisible(false);
        grf->TipoGrafico(b3D ? chart::GraficoTorta3D : chart::GraficoTorta);
    } else {
        grf->TipoGrafico(b3D ? chart::GraficoBarre3D : chart::GraficoBarre);
    }
}

// The references point into the local copy t, so nothing changes on the chart until the last line
// writes it back. Values stop at their limits and do not wrap: an elevation of 85 plus 10 becomes
// 90, and a rotation of 10 minus 18 becomes 0.
void frmAnaGrafici::cmdRuota_Click(QPushButton* b) {
    chart::Tracciato t = grf->AreaTracciato();
    double& elevazione = t.View3d.Elevation;
    double& rotazione = t.View3d.Rotation;
    if (b == cmdUp) elevazione = std::min(90.0, elevazione + 10);
    if (b == cmdDown) elevazione = std::max(0.0, elevazione - 10);
    if (b == cmdRight) rotazione = std::min(360.0, rotazione + 18);
    if (b == cmdLeft) rotazione = std::max(0.0, rotazione - 18);
    grf->AreaTracciato(t);
}

// Shows either the chart or the grid, never both, and allows the export only with the grid in
// view. Arrows hidden by DimGrafico stay hidden when pan3D is shown again, since Qt remembers a
// child's own hidden state.
void frmAnaGrafici::MostraDati(bool mostra) {
    grd->setVisible(mostra);
    grf->setVisible(!mostra);
    pan3D->setVisible(!mostra);
    ImpostaAbilitato(cmdToExcel, mostra);
}

// True shows the chart face, false the settings. The default button follows, so Enter goes back to
// the settings from the chart and computes from the settings.
void frmAnaGrafici::MostraElab(bool mostra) {
    MostraElaborazione(mostra);
    QPushButton* predefinito = mostra ? cmdImpostazioni : cmdRicalcola;
    (mostra ? cmdRicalcola : cmdImpostazioni)->setDefault(false);
    predefinito->setDefault(true);
    // When Mostra computes before the window is on screen, isVisible() is still false and the
    // focus is left alone.
    if (predefinito->isVisible() && predefinito->isEnabled()) predefinito->setFocus();
}

// Removes the previous label before adding the new one. The components follow TipoAnalisi and
// bTorta, which describe the chart drawn, not the current choices on the settings face: 9 for
// availability, 7 for a pie, 5 for bars.
void frmAnaGrafici::grf_PointSelected(int serie, int punto) {
    MostraEtichettaPunto(grf, false, 0, 0, 0);
    const qint32 componenti = TipoAnalisi == Disponibilita ? EtichettaDisponibilita
                              : bTorta == 1                ? EtichettaTorta
                                                           : EtichettaBarre;
    MostraEtichettaPunto(grf, true, componenti, serie, punto);
}

// The print window is given this same chart object, so a clicked point's label is taken off first.
void frmAnaGrafici::cmdStampa_Click() {
    MostraEtichettaPunto(grf, false, 0, 0, 0);
    frmStampaGrafici::Istanza().Mostra(grf);
}
