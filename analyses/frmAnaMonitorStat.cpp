// The statistics monitor: its options band, the defaults, the run of the
// computation and the percentage columns.
#include "analyses/frmAnaMonitorStat.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "analyses/Statistiche.h"
#include "platform/grid/F1Book.h"
#include "register/StatoRegistro.h"
#include "startup/CasellaData.h"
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

using Unica = win::IstanzaUnica<frmAnaMonitorStat>;

// The ribbon from left to right: index and caption.
const std::pair<int, const char*> kRibbon[] = {
    {statistiche::Gruppo, "Gruppo"},        {statistiche::Sottogruppo, "Sottogr."},
    {statistiche::Risorsa, "Risorsa"},      {statistiche::Destinazione, "Destinaz."},
    {statistiche::Soggetto, "Soggetto"},    {statistiche::Mese, "Mese"},
    {statistiche::Valore, "Valore"}};

// Grid columns that hold percentages. ColonnePercentuali shows or hides them together, and
// DisposizioneStampa skips them when they are hidden.
constexpr int kPercentuali[] = {3, 5, 7, 9};

}  // namespace

frmAnaMonitorStat& frmAnaMonitorStat::Istanza() { return Unica::IstanzaCaricata(); }

bool frmAnaMonitorStat::Caricata() { return Unica::Caricata(); }

// The base class supplies the grid, the progress bar and the bottom row of buttons; the
// constructor adds the options band and rearranges those parts. It loads no data: the lists and
// default values come in Form_Load.
frmAnaMonitorStat::frmAnaMonitorStat()
    : FinestraAnalisi({.nome = QStringLiteral("frmAnaMonitorStat"),
                       .titolo = QStringLiteral("Monitor Statistiche"),
                       .argomentoGuida = 72,
                       .tipoStampa = QStringLiteral("MonStat"),
                       .sfondoBianco = true,
                       .elaboraAllaPrimaAttivazione = false,
                       .nomePannelloGriglia = QStringLiteral("panGrd")},
                      nullptr) {
    // The date boxes hand Enter back to cmdRicalcola once they are left.
    cmdRicalcola = PulsantePredefinito(this, "cmdRicalcola", QStringLiteral("&Elabora  "));
    // cmdRicalcola must already exist, because both date boxes take its pointer when they are
    // constructed. The call sets panOpz, which the next line places at the top of the body.
    CostruisciOpzioni();
    corpo->insertWidget(0, panOpz);

    // panCmd at the bottom left, the progress bar beside it, help and exit
    // at the bottom right.
    cmdStampa->setText(QStringLiteral("&Stampa  "));
    cmdStampa->setIcon(IconaStandard(QStyle::SP_FileDialogDetailedView));
    cmdEsci->setText(QStringLiteral("Esci   "));
    cmdEsci->setIcon(IconaStandard(QStyle::SP_DialogCloseButton));
    cmdAiuto->setIcon(IconaStandard(QStyle::SP_DialogHelpButton));
    cmdAiuto->setText(QString());
    chkPerc = Casella(this, "chkPerc", QStringLiteral("Mostra % "));
    panCmd = new QWidget(this);
    panCmd->setObjectName(QStringLiteral("panCmd"));
    // Both buttons leave the base row first, since they are about to be managed by the layout of
    // panCmd.
    pulsanti->removeWidget(cmdStampa);
    pulsanti->removeWidget(cmdToExcel);
    auto* lc = new QHBoxLayout(panCmd);
    lc->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(cmdRicalcola), static_cast<QWidget*>(cmdStampa),
                       static_cast<QWidget*>(cmdToExcel), static_cast<QWidget*>(chkPerc)}) {
        w->setParent(panCmd);
        lc->addWidget(w);
    }
    pulsanti->insertWidget(0, panCmd);
    // The bar moves from the body to the button row, where stretch 1 gives it the free width
    // between the commands and the help and exit buttons.
    corpo->removeWidget(Progress);
    pulsanti->insertWidget(1, Progress, 1);

    QList<QWidget*> ordine;
    for (const auto& [i, testo] : kRibbon) ordine << cmdRag[i];
    ordine << txt_Da << Command3D1 << txt_A << Command3D2 << cboRisorsa << grd << cmdRicalcola
           << cmdStampa << cmdToExcel << chkPerc << cmdAiuto << cmdEsci;
    // setTabOrder links two widgets at a time, so the chain is built pair by pair from the list.
    // The ribbon buttons enter it in the order they are displayed, not by index.
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    connect(cmdRicalcola, &QPushButton::clicked, this, [this] { cmdRicalcola_Click(); });
    // Ticking the box only changes column widths; the figures are already in the grid and nothing
    // is computed again.
    connect(chkPerc, &QCheckBox::toggled, this, [this] { ColonnePercentuali(); });
}

// Builds the band as two rows, the ribbon of groupings above and the period with the account
// below. Form_Load and Ricalcola use these controls, so it has to run in the constructor.
void frmAnaMonitorStat::CostruisciOpzioni() {
    auto* band = new QFrame(this);
    band->setFrameShape(QFrame::StyledPanel);
    panOpz = band;
    panOpz->setObjectName(QStringLiteral("panOpz"));

    // No label has index 1; the pointer is set to null so that the array holds no uninitialised
    // entry.
    Label1[1] = nullptr;
    Label1[2] = Etichetta(panOpz, "Label1(2)",
                          QStringLiteral("Statistiche sui movimenti raggruppati per:"));
    Label1[2]->setWordWrap(true);
    // The width fits only the first three words, so the caption wraps and takes less room beside
    // the buttons.
    Label1[2]->setFixedWidth(Label1[2]->fontMetrics().horizontalAdvance(
                                 QStringLiteral("Statistiche sui movimenti")) + 8);
    auto* gruppo = new QButtonGroup(this);
    // Pressing one button releases the others, which is what lets Raggruppamento stop at the first
    // one it finds pressed.
    gruppo->setExclusive(true);
    auto* ribbon = new QHBoxLayout;
    ribbon->setSpacing(2);
    ribbon->addWidget(Label1[2]);
    ribbon->addSpacing(8);
    for (const auto& [i, testo] : kRibbon) {
        auto* b = new QToolButton(panOpz);
        b->setObjectName(QStringLiteral("cmdRag(%1)").arg(i));
        b->setText(QString::fromLatin1(testo));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("Destinaz.")) + 20);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        gruppo->addButton(b, i);
        // Stored under the statistiche value, not the position on the ribbon, so the display order
        // can change without touching Raggruppamento.
        cmdRag[i] = b;
        ribbon->addWidget(b);
    }
    ribbon->addStretch();

    Label1[3] = Etichetta(panOpz, "Label1(3)", QStringLiteral("Compresi tra il"));
    txt_Da = new CasellaData(cmdRicalcola, panOpz);
    txt_Da->setObjectName(QStringLiteral("txt_Da"));
    txt_Da->ControllaEntrando = true;  // From: checked when the user comes back into it
    Command3D1 = PulsanteCalendario(txt_Da, panOpz);
    Label1[4] = Etichetta(panOpz, "Label1(4)", QStringLiteral("e il"));
    txt_A = new CasellaData(cmdRicalcola, panOpz);
    txt_A->setObjectName(QStringLiteral("txt_A"));
    Command3D2 = PulsanteCalendario(txt_A, panOpz);
    Command3D2->setObjectName(QStringLiteral("Command3D2"));
    for (CasellaData* t : {txt_Da, txt_A}) {
        t->RiscriviData = true;  // shown as "dd-mm-yyyy"
        t->setMaxLength(10);
        // Measured on eleven characters although ten are accepted, which leaves some room around a
        // full date.
        t->setFixedWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
    }
    Label1[3]->setBuddy(txt_Da);
    Label1[4]->setBuddy(txt_A);
    Label1[0] = Etichetta(panOpz, "Label1(0)", QStringLiteral("R&isorsa"));
    cboRisorsa = Elenco(panOpz, "cboRisorsa", false);
    Label1[0]->setBuddy(cboRisorsa);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(Label1[3]);
    periodo->addWidget(txt_Da);
    periodo->addWidget(Command3D1);
    periodo->addSpacing(6);
    periodo->addWidget(Label1[4]);
    periodo->addWidget(txt_A);
    periodo->addWidget(Command3D2);
    periodo->addSpacing(24);
    periodo->addWidget(Label1[0]);
    periodo->addWidget(cboRisorsa);
    periodo->addStretch();

    auto* l = new QVBoxLayout(panOpz);
    l->addLayout(ribbon);
    l->addLayout(periodo);
}

// Defaults: every account entry in the list, the whole year shown in the register, from 1 January
// to 31 December, and grouping by Gruppo. No computation is started here.
void frmAnaMonitorStat::Form_Load() {
    CaricaCTR(QStringLiteral("T_RISORSE"), cboRisorsa, QStringLiteral("<< Tutte >>"),
              QStringLiteral("InUso=-1"));
    SelezionaPrimo(cboRisorsa);
    txt_Da->ImpostaData(QDate(Mostrato().Anno(), 1, 1));
    txt_A->ImpostaData(QDate(Mostrato().Anno(), 12, 31));
    cmdRag[statistiche::Gruppo]->setChecked(true);
    // The grid is prepared first, then the percentage columns get their widths on top of that
    // according to chkPerc.
    statistiche::PreparaGriglia(grd);
    ColonnePercentuali();
    cmdRag[statistiche::Gruppo]->setFocus();
}

// Relies on cmdRag being indexed by the grouping values, so that the index found is itself the
// value Ricalcola passes on.
int frmAnaMonitorStat::Raggruppamento() const {
    for (int i = 0; i < statistiche::NumRaggruppamenti; ++i)
        if (cmdRag[i]->isChecked()) return i;
    return statistiche::Gruppo;
}

void frmAnaMonitorStat::ColonnePercentuali() {
    for (int c : kPercentuali) {
        // Fitted widths depend on the cells' contents, so Ricalcola calls this method again after
        // it has filled the grid.
        if (chkPerc->isChecked())
            grd->AdattaColonne(-1, c, -1, c, false);
        else
            grd->ImpostaLarghezzaColonne(c, c, 0, false);
    }
}

// Works on three blocks of columns, 2 to 5, 6 to 9 and 10 to 11, and ties each shown column to the
// next shown one in its block. With percentages the result is 2, 3, 4, 6, 7, 8, 10; without them
// it is 2, 6, 10.
grid::DisposizioneStampa frmAnaMonitorStat::DisposizioneStampa() const {
    grid::DisposizioneStampa d{.righeTitolo = {1, 2}};
    for (const auto& [prima, ultima] : {std::pair{2, 5}, std::pair{6, 9}, std::pair{10, 11}}) {
        std::vector<int> mostrate;
        for (int c = prima; c <= ultima; ++c)
            if (!grd->ColonnaNascosta(c)) mostrate.push_back(c);
        // The last shown column of a block is not tied to anything, so a page may break between
        // blocks. The test is needed because pop_back on an empty vector is undefined.
        if (!mostrate.empty()) mostrate.pop_back();
        d.colonneConLaSeguente.insert(d.colonneConLaSeguente.end(), mostrate.begin(),
                                      mostrate.end());
    }
    return d;
}

// Checks the dates, takes hold of the window, computes the table and then writes it to the grid.
// False means only that a date was refused: a run already in progress, an empty result and a
// handled error all return true.
bool frmAnaMonitorStat::Ricalcola() {
    if (InElaborazione()) return true;
    // Refused before the build holds the window, so the box can take the
    // keyboard back.
    const QVariant da = txt_Da->Data(), a = txt_A->Data();
    // When both dates are missing the first box is the one reported.
    if (da.isNull() || a.isNull())
        return RifiutaValore(QStringLiteral("Date non corrette!"), da.isNull() ? txt_Da : txt_A);
    // Declared outside the try block, so the window stays held while the empty-result message or
    // the error is being handled.
    Elaborazione guardia(this);
    if (!guardia) return true;
    try {
        statistiche::Criteri c{da.toDate(), a.toDate(), LeggiID(cboRisorsa), Raggruppamento()};
        const QString valuta = DescValutaRisorsa(c.risorsa);
        bool vuota = false;
        {
            // This inner block ends the hourglass and the redraw lock before Avviso opens;
            // otherwise the message would appear under a wait cursor and over a grid that is not
            // redrawn.
            Clessidra clessidra;
            SenzaRidisegno ridisegno(grd);
            // Emptied before the computation, so a result without transactions does not leave the
            // previous figures on show.
            statistiche::SvuotaGriglia(grd);
            // Calcola reports back through two callbacks: the first receives a row count to set up
            // the bar, the second moves it forward.
            const statistiche::Tabella t = statistiche::Calcola(
                c, [this](long righe) { ImpostaProgresso(Progress, righe); },
                [this] { AvanzaProgresso(Progress); });
            Progress->setVisible(false);
            vuota = t.Vuota();
            if (!vuota) {
                statistiche::ScriviGriglia(grd, t, c.raggruppamento, valuta);
                grd->SelezionaArea(1, 1, 1, 1);
                ColonnePercentuali();
            }
        }
        if (vuota) Avviso(QStringLiteral("Nessun movimento per i criteri di ricerca impostati!"));
    } catch (...) {
        // An exception can come while the bar is visible or the grid is half written, so both are
        // cleared before the error is reported.
        Progress->setVisible(false);
        statistiche::SvuotaGriglia(grd);
        GestioneErrore(QStringLiteral("frmAnaMonitorStat!Ricalcola"));
    }
    return true;
}

void frmAnaMonitorStat::cmdRicalcola_Click() {
    // Tested here as well, because Ricalcola returns true during a run and the focus would then
    // move to the grid.
    if (InElaborazione()) return;
    // After a refused date the focus must stay in the box that RifiutaValore chose, so the grid
    // takes it only on true.
    if (Ricalcola()) grd->setFocus();
}
