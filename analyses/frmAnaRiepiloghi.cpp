// The summaries window: its two faces, the lists and their defaults, the
// forming of the period lists, the computation and the buttons.
#include "analyses/frmAnaRiepiloghi.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <optional>

#include "analyses/frmAnaRiepiloghiSimple.h"
#include "platform/grid/F1Book.h"
#include "register/Aperture.h"
#include "register/StatoRegistro.h"
#include "startup/CaricaMesi.h"
#include "startup/Controlli.h"
#include "startup/Griglie.h"
#include "startup/Icone.h"
#include "startup/Liste.h"
#include "startup/Progresso.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/modGenerale.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmAnaRiepiloghi>;

// Two wordings of the same "no restriction" entry, because the lists' names differ in gender:
// groups, payees and groupings take kTutti, accounts and destinations kTutte.
const QString kTutti = QStringLiteral("- < Tutti > -");
const QString kTutte = QStringLiteral("- < Tutte > -");

}  // namespace

frmAnaRiepiloghi& frmAnaRiepiloghi::Istanza() { return Unica::IstanzaCaricata(); }

bool frmAnaRiepiloghi::Caricata() { return Unica::Caricata(); }

// FinestraAnalisi is constructed first, so cmdStampa, cmdToExcel, cmdAiuto, cmdEsci and the row
// "pulsanti" can be used at once. CostruisciImpostazioni has to run before ImpostaFacce, the tab
// order and the connections, which all use the pointers it fills. The lists get their entries
// later, in Form_Load.
frmAnaRiepiloghi::frmAnaRiepiloghi()
    : FinestraAnalisi({.nome = QStringLiteral("frmAnaRiepiloghi"),
                       .titolo = QStringLiteral("Analisi Riepiloghi"),
                       .argomentoGuida = 70,
                       .tipoStampa = QStringLiteral("Riepiloghi"),
                       .sfondoBianco = true,
                       .elaboraAllaPrimaAttivazione = false,
                       .nomePannelloGriglia = QStringLiteral("frmElaborazione")},
                      nullptr) {
    cmdRicalcola = PulsantePredefinito(this, "cmdRicalcola", QStringLiteral("Visualizza riepilogo"));
    cmdImpostazioni =
        PulsanteEditor(this, "cmdImpostazioni", QStringLiteral("Impostazioni riepilogo"));
    cmdGrafici = PulsanteEditor(this, "cmdGrafici", QStringLiteral("&Grafici"));
    cmdSimple = PulsanteEditor(this, "cmdSimple", QStringLiteral("Predefiniti"),
                               QStringLiteral("Riepiloghi predefiniti"));
    cmdStampa->setToolTip(QStringLiteral("Stampa"));
    cmdStampa->setIcon(IconaStandard(QStyle::SP_FileDialogDetailedView));
    cmdAiuto->setIcon(IconaStandard(QStyle::SP_DialogHelpButton));
    cmdAiuto->setText(QString());
    cmdEsci->setIcon(IconaStandard(QStyle::SP_DialogCloseButton));
    CostruisciImpostazioni();

    // cmdImpostazioni stands where cmdRicalcola does: one of them is shown.
    pulsanti->insertWidget(0, cmdSimple);
    // Each insertion at 0 pushes the earlier ones to the right, so the calls run in the reverse of
    // the order on screen: cmdRicalcola, cmdImpostazioni, cmdGrafici, cmdSimple.
    pulsanti->insertWidget(0, cmdGrafici);
    pulsanti->insertWidget(0, cmdImpostazioni);
    pulsanti->insertWidget(0, cmdRicalcola);
    // removeWidget takes a button out of the layout without deleting it. Each one then goes in at
    // the place of cmdSimple, which moves one step right each time, so the row reads cmdGrafici,
    // cmdStampa, cmdToExcel, cmdSimple.
    pulsanti->removeWidget(cmdStampa);
    pulsanti->removeWidget(cmdToExcel);
    pulsanti->insertWidget(pulsanti->indexOf(cmdSimple), cmdStampa);
    pulsanti->insertWidget(pulsanti->indexOf(cmdSimple), cmdToExcel);
    // The first list belongs to the settings face, the second to the result face. cmdSimple is in
    // neither, which keeps it available on both.
    ImpostaFacce(frmImpostazioni, {cmdRicalcola},
                 {cmdImpostazioni, cmdGrafici, cmdStampa, cmdToExcel});
    // The summaries chart comes with its own window; until it exists the
    // button stays disabled.
    cmdGrafici->setEnabled(false);
    // Wide enough for three periods, "Somma" and "Media" beside names of 30
    // characters and amounts in the millions.
    resize(820, 440);

    const QList<QWidget*> ordine{cboTipo,    opt12Mes,   opt3Per,    cboRisorsa, cboGruppo,
                                 cboSoggetto, cboDestinazione, cboRaggruppamento, cboTipoPer,
                                 cboPer[0],  cboAnno[0], cboPer[1],  cboAnno[1], cboPer[2],
                                 cboAnno[2], cboDaMese,  cboDaAnno,  cmdRicalcola,
                                 cmdImpostazioni, grd, cmdGrafici, cmdStampa, cmdToExcel,
                                 cmdSimple,  cmdAiuto,   cmdEsci};
    // setTabOrder links only two widgets at a time, so the whole chain is built from neighbouring
    // pairs. A control added to the window needs its place in "ordine" as well.
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    connect(cmdRicalcola, &QPushButton::clicked, this, [this] { cmdRicalcola_Click(); });
    connect(cmdImpostazioni, &QPushButton::clicked, this, [this] { cmdImpostazioni_Click(); });
    connect(cmdGrafici, &QPushButton::clicked, this, [this] { cmdGrafici_Click(); });
    connect(cmdSimple, &QPushButton::clicked, this, [this] { cmdSimple_Click(); });
    // These follow every change of their selection, made by code too: the
    // guided chooser's presets rely on it.
    connect(cboTipoPer, &QComboBox::currentIndexChanged, this, [this] { CaricaPeriodi(); });
    // Both halves of the start date lead to the same refresh, since moving either the month or the
    // year moves the end of the twelve months.
    connect(cboDaMese, &QComboBox::currentIndexChanged, this, [this] { AggiornaFineMesi(); });
    connect(cboDaAnno, &QComboBox::currentIndexChanged, this, [this] { AggiornaFineMesi(); });
    // Choosing one option fires toggled on both buttons, once with false and once with true. Only
    // the button switched on acts, and it hides the other panel before showing its own, so the two
    // are never visible together.
    connect(opt12Mes, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        panPeriodi->setVisible(false);
        panMesi->setVisible(true);
    });
    connect(opt3Per, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        panMesi->setVisible(false);
        panPeriodi->setVisible(true);
    });
}

// Builds the settings face without any data. No signal is connected yet while this runs, so the
// starting state of options and panels has to be set by hand and must agree.
void frmAnaRiepiloghi::CostruisciImpostazioni() {
    frmImpostazioni = new QWidget(this);
    frmImpostazioni->setObjectName(QStringLiteral("frmImpostazioni"));
    QWidget* p = frmImpostazioni;

    lblTipo = Etichetta(p, "lblTipo", QStringLiteral("Riepilogo per:"));
    cboTipo = Elenco(p, "cboTipo", false);
    lblTipo->setBuddy(cboTipo);
    opt12Mes = Opzione(p, "opt12Mes", QStringLiteral("Analisi 12 mesi"));
    opt3Per = Opzione(p, "opt3Per", QStringLiteral("Analisi 3 periodi"));
    // This fires no handler, as the toggled connections come later in the constructor. It is the
    // hiding of panMesi further down that makes the panels match this choice.
    opt3Per->setChecked(true);
    auto* testa = new QHBoxLayout;
    testa->addWidget(lblTipo);
    testa->addWidget(cboTipo);
    testa->addSpacing(24);
    testa->addWidget(opt12Mes);
    testa->addWidget(opt3Per);
    testa->addStretch();

    Frame3 = new QGroupBox(
        QStringLiteral(" Elabora solo i movimenti con le seguenti caratteristiche: "), p);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    cboRisorsa = Elenco(Frame3, "cboRisorsa", false);
    cboGruppo = Elenco(Frame3, "cboGruppo", false);
    cboSoggetto = Elenco(Frame3, "cboSoggetto", false);
    cboDestinazione = Elenco(Frame3, "cboDestinazione", false);
    cboRaggruppamento = Elenco(Frame3, "cboRaggruppamento", false);
    auto* filtri = new QGridLayout(Frame3);
    filtri->setColumnStretch(1, 1);
    filtri->setColumnStretch(3, 1);
    // Puts a label in column c and its list in column c + 1. With c equal to 0 or 2 the lists land
    // in columns 1 and 3, the two that stretch. The label's buddy is the list, so a mnemonic or a
    // click path through the label leads there.
    const auto filtro = [&](const char* nome, const QString& testo, QComboBox* lista, int r,
                            int c) {
        QLabel* l = Etichetta(Frame3, nome, testo);
        l->setBuddy(lista);
        filtri->addWidget(l, r, c);
        filtri->addWidget(lista, r, c + 1);
    };
    filtro("lblRisorsa", QStringLiteral("Risorsa"), cboRisorsa, 0, 0);
    filtro("lblGruppo", QStringLiteral("Gruppo"), cboGruppo, 0, 2);
    filtro("lblSoggetto", QStringLiteral("Sogg."), cboSoggetto, 1, 0);
    filtro("lblDestinazione", QStringLiteral("Dest."), cboDestinazione, 1, 2);
    filtro("lblRaggruppamento", QStringLiteral("Raggrupp."), cboRaggruppamento, 2, 0);

    panPeriodi = new QGroupBox(QStringLiteral(" Scelta dei 3 periodi da analizzare "), p);
    panPeriodi->setObjectName(QStringLiteral("panPeriodi"));
    cboTipoPer = Elenco(panPeriodi, "cboTipoPer", false);
    auto* periodi = new QGridLayout(panPeriodi);
    QLabel* lblTipoPer = Etichetta(panPeriodi, "lblTipoPer", QStringLiteral("Tipo periodo"));
    lblTipoPer->setBuddy(cboTipoPer);
    periodi->addWidget(lblTipoPer, 0, 0);
    periodi->addWidget(cboTipoPer, 0, 1);
    // The names carry the index, such as "cboPer(0)", so they are set after creation and the
    // helpers get an empty name. Row 0 of the grid holds the period type, hence i + 1 for the
    // rows.
    for (int i = 0; i < 3; ++i) {
        cboPer[i] = Elenco(panPeriodi, "", false);
        cboPer[i]->setObjectName(QStringLiteral("cboPer(%1)").arg(i));
        cboAnno[i] = Elenco(panPeriodi, "", false);
        cboAnno[i]->setObjectName(QStringLiteral("cboAnno(%1)").arg(i));
        cboAnno[i]->setMinimumContentsLength(6);
        QLabel* l = Etichetta(panPeriodi, "", QStringLiteral("%1° periodo").arg(i + 1));
        l->setObjectName(QStringLiteral("lblPer(%1)").arg(i));
        l->setBuddy(cboPer[i]);
        periodi->addWidget(l, i + 1, 0);
        periodi->addWidget(cboPer[i], i + 1, 1);
        periodi->addWidget(cboAnno[i], i + 1, 2);
    }
    // Column 3 is empty and takes all the spare width, which keeps the lists together on the left.
    periodi->setColumnStretch(3, 1);

    panMesi = new QGroupBox(QStringLiteral(" Analisi 12 mesi a partire da: "), p);
    panMesi->setObjectName(QStringLiteral("panMesi"));
    cboDaMese = Elenco(panMesi, "cboDaMese", false);
    cboDaMese->setMinimumContentsLength(10);
    cboDaAnno = Elenco(panMesi, "cboDaAnno", false);
    cboDaAnno->setMinimumContentsLength(6);
    lblAData = Etichetta(panMesi, "lblAData", QString());
    auto* mesi = new QHBoxLayout(panMesi);
    mesi->addWidget(cboDaMese);
    mesi->addWidget(cboDaAnno);
    mesi->addSpacing(12);
    mesi->addWidget(Etichetta(panMesi, "lblFinoA", QStringLiteral("fino a")));
    mesi->addWidget(lblAData);
    mesi->addStretch();
    panMesi->setVisible(false);

    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(testa);
    l->addSpacing(6);
    l->addWidget(Frame3);
    l->addWidget(panPeriodi);
    l->addWidget(panMesi);
    l->addStretch();
}

// The order matters: the period type is filled and its lists are formed before the three default
// periods are chosen, because CaricaPeriodi throws away any selection in cboPer. The controls keep
// these values until the user or the guided chooser changes them.
void frmAnaRiepiloghi::Form_Load() {
    CaricaCTR(QStringLiteral("T_RISORSE"), cboRisorsa, kTutte, QStringLiteral("InUso=-1"));
    CaricaCTR(QStringLiteral("T_GRUPPI"), cboGruppo, kTutti, QStringLiteral("InUso=-1"));
    CaricaCTR(QStringLiteral("T_SOGGETTI"), cboSoggetto, kTutti, QStringLiteral("InUso=-1"));
    CaricaCTR(QStringLiteral("T_DESTINAZIONI"), cboDestinazione, kTutte,
              QStringLiteral("InUso=-1"));
    // Unlike the four lists above, this one is loaded with no condition on InUso.
    CaricaCTR(QStringLiteral("T_RAGGRUPPAMENTI"), cboRaggruppamento, kTutti, QString());
    for (QComboBox* c : {cboRisorsa, cboGruppo, cboSoggetto, cboDestinazione, cboRaggruppamento})
        SelezionaPrimo(c);

    cboTipoPer->addItems(riepilogo::TipiPeriodo());
    cboTipoPer->setCurrentIndex(0);
    // Called outright, so that the lists are formed even if selecting index 0 changed nothing and
    // gave no signal.
    CaricaPeriodi();

    // The three periods default to the register's month and the two before it.
    QDate d(Mostrato().Anno(), Mostrato().Mese(), 1);
    // Runs backwards from the third period, so the periods end up oldest first. With the register
    // on January 2024, cboPer[2] gets January 2024, cboPer[1] December 2023 and cboPer[0] November
    // 2023. The month number serves directly as the index because entry 0 is riepilogo::Nessuno.
    // Starting from day 1 keeps addMonths from having to shorten a date.
    for (int i = 2; i >= 0; --i) {
        CaricaAnni(cboAnno[i]);
        SelezionaAnno(cboAnno[i], short(d.year()));
        cboPer[i]->setCurrentIndex(d.month());
        d = d.addMonths(-1);
    }

    CaricaAnni(cboDaAnno);
    CaricaMesi(cboDaMese);
    // Index 0 is month 1, so the twelve months start out as the calendar year of the register.
    cboDaMese->setCurrentIndex(0);
    SelezionaAnno(cboDaAnno, Mostrato().Anno());
    // Sets the end label whatever signals the lists gave while they were being filled.
    AggiornaFineMesi();

    cboTipo->addItems(riepilogo::VociTipo());
    cboTipo->setCurrentIndex(1);  // "Sottogruppo"
    cboTipo->setFocus();
}

// Entry 0 of each list stands for a period left out, so the n-th span of the year sits at index n;
// Form_Load and the guided chooser both count on this. Whoever sets type and periods must set the
// type first, since a change of type refills all three lists. The years in cboAnno are not
// touched.
void frmAnaRiepiloghi::CaricaPeriodi() {
    const QStringList voci = riepilogo::VociPeriodo(cboTipoPer->currentText());
    for (QComboBox* c : cboPer) {
        c->clear();
        c->addItem(riepilogo::Nessuno);
        c->addItems(voci);
        c->setCurrentIndex(0);
    }
    cboPer[0]->setCurrentIndex(1);
}

void frmAnaRiepiloghi::AggiornaFineMesi() {
    // A list without entries has index -1. Form_Load fills the years before the months, so a
    // signal from the year list can arrive while there is no month to read.
    if (cboDaMese->currentIndex() < 0 || cboDaAnno->currentIndex() < 0) return;
    lblAData->setText(riepilogo::FineDodiciMesi(cboDaMese->currentIndex() + 1,
                                                cboDaAnno->currentText().toInt()));
}

// Reads the controls afresh at each call and changes none of them, so presets made by code count
// the same as choices made by hand. The lists must already be loaded.
riepilogo::Criteri frmAnaRiepiloghi::Criteri() const {
    // An entry that TipoDaVoce does not recognise falls back to "Sottogruppo". The fallback itself
    // is dereferenced at every call, so that word must stay one that TipoDaVoce knows.
    riepilogo::Criteri c{riepilogo::TipoDaVoce(cboTipo->currentText())
                             .value_or(*riepilogo::TipoDaVoce(QStringLiteral("Sottogruppo"))),
                         {}};
    if (opt3Per->isChecked()) {
        // All three periods are passed on, including one set to riepilogo::Nessuno, so each keeps
        // its position.
        for (int i = 0; i < 3; ++i)
            c.periodi.push_back(riepilogo::PeriodoTre(
                cboTipoPer->currentText(), cboPer[i]->currentText(), cboAnno[i]->currentText()));
    } else {
        // p is the distance from the start month: 0 for the start month itself, 11 for the last
        // one.
        for (int p = 0; p < 12; ++p)
            c.periodi.push_back(riepilogo::PeriodoDodiciMesi(
                cboDaMese->currentIndex() + 1, cboDaAnno->currentText().toInt(), p));
    }
    c.raggruppamento = LeggiID(cboRaggruppamento);
    c.gruppo = LeggiID(cboGruppo);
    c.risorsa = LeggiID(cboRisorsa);
    c.destinazione = LeggiID(cboDestinazione);
    c.soggetto = LeggiID(cboSoggetto);
    return c;
}

// Works in two steps, computing into t and then writing t to the grid, with the messages in
// between. Both steps sit in their own block so that the redraw lock and the hourglass end before
// a message or the change of face. Buttons and the guided chooser both come through here; the
// guard is held for the whole call, and without it nothing is done.
void frmAnaRiepiloghi::Ricalcola() {
    Elaborazione guardia(this);
    if (!guardia) return;
    try {
        const riepilogo::Criteri c = Criteri();
        riepilogo::Tabella t;
        {
            SenzaRidisegno ridisegno(grd);
            Clessidra clessidra;
            riepilogo::PreparaGriglia(grd, c);
            // The first callback receives the recordset to set up the bar, the second moves it on.
            // Calcola itself thus needs no knowledge of the window.
            t = riepilogo::Calcola(
                c, [this](const jet::RecordsetPtr& rs) { ImpostaProgresso(Progress, rs); },
                [this] { AvanzaProgresso(Progress); });
            Progress->setVisible(false);
            // With no items ScriviGriglia is not reached, so the grid is cut to a single row here.
            if (t.voci.empty()) grd->UltimaRiga(1);
        }
        // Each capacity message once, after the read.
        if (t.troppeVoci)
            Avviso(QStringLiteral("Troppe voci trovate: vengono supportate al massimo %1 voci!")
                       .arg(riepilogo::MaxVoci));
        if (t.troppeSottovoci)
            Avviso(QStringLiteral("Troppe sottovoci: vengono supportato al massimo %1 voci.")
                       .arg(riepilogo::MaxSottovoci));
        // Printing and charts follow the latest computation: a run that finds nothing disables
        // them again. The chart also needs its window to be available.
        trovato_ = !t.voci.empty();
        ImpostaAbilitato(cmdStampa, trovato_);
        ImpostaAbilitato(cmdGrafici, trovato_ && aperture::frmAnaRiepiloghiGrafici.Disponibile());
        if (!trovato_) {
            Avviso(QStringLiteral("Nessun movimento con i criteri impostati è stato trovato!"));
            return;
        }
        {
            SenzaRidisegno ridisegno(grd);
            Clessidra clessidra;
            // The currency description comes from the account chosen as filter, the same c that
            // the figures were computed with.
            riepilogo::ScriviGriglia(grd, c, t, DescValutaRisorsa(c.risorsa));
            RidimensionaGriglia();
        }
        MostraElaborazione(true);
    } catch (...) {
        // An exception from Calcola skips the hiding above, so the bar is hidden here too. By now
        // the redraw lock, the hourglass and, at the end of the call, the guard are released by
        // their destructors.
        Progress->setVisible(false);
        GestioneErrore(QStringLiteral("frmAnaRiepiloghi!Ricalcola"));
    }
}

void frmAnaRiepiloghi::cmdRicalcola_Click() {
    // Checked before the bar is touched: a click during a running computation would otherwise show
    // and then hide the bar that computation is using.
    if (InElaborazione()) return;
    Progress->setVisible(true);
    Ricalcola();
    Progress->setVisible(false);
    // The grid is visible only when the result face is up. If nothing was found on the settings
    // face, the focus stays where it was.
    if (grd->isVisible()) grd->setFocus();
}

void frmAnaRiepiloghi::cmdImpostazioni_Click() { MostraElaborazione(false); }

void frmAnaRiepiloghi::cmdGrafici_Click() {
    if (!aperture::frmAnaRiepiloghiGrafici.Disponibile()) return;
    try {
        aperture::frmAnaRiepiloghiGrafici(grd, this);
    } catch (...) {
        // The chart window's own errors leave this window as it was.
    }
}

void frmAnaRiepiloghi::cmdSimple_Click() {
    // The chooser writes into this window's controls, so it does not open during a computation.
    if (InElaborazione()) return;
    frmAnaRiepiloghiSimple::Mostra(*this);
}

// Mostra returns only after the choice has been made and computed, so the modal window opens with
// its result ready. It opens even when the computation found nothing. The QPointer is needed
// because the chooser runs an event loop in which the window could be destroyed.
void frmAnaRiepiloghi::Zumbo() {
    QPointer<frmAnaRiepiloghi> f = &Istanza();
    frmAnaRiepiloghiSimple::Mostra(*f);
    if (f && frmAnaRiepiloghiSimple::Confermato) f->MostraModale();
}
