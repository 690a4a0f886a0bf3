/*
 * Lets the user step through the register's transactions that match a text, an amount or the
 * unsettled state. The four buttons differ in the direction they pass through Cerca to Ricerca,
 * which reads the criterion from the controls and the starting point from the register, leaves the
 * matching to CercaMovimento and has the main window show the result. No position is kept here
 * between searches: next and previous start from whatever row the register has active at that
 * moment. The index of cboTipo serves directly as the search mode.
 */
#include "tools/frmModTrova.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/win/CasellaMascherata.h"
#include "platform/win/Interfaccia.h"
#include "register/ColonneGriglia.h"
#include "register/OrdinamentoColonna.h"
#include "register/SalvaRec.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Guida.h"
#include "startup/PosizioneForm.h"
#include "startup/Pulsanti.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"
#include "tools/RicercaMovimenti.h"

namespace {

using Unica = win::IstanzaUnica<frmModTrova>;

// A search shows its progress bar once it has taken this long (ms), and lets
// the windows repaint at most this often.
constexpr qint64 kPrimaDellaBarra = 200;
constexpr qint64 kTraDuePitture = 50;

}  // namespace

frmModTrova& frmModTrova::Istanza() { return Unica::IstanzaCaricata(&frmMain::Istanza()); }

bool frmModTrova::Caricata() { return Unica::Caricata(); }

// Builds and wires the controls. The list of modes stays empty until Form_Load, which needs the
// signals to be connected already.
frmModTrova::frmModTrova(QWidget* proprietario) : QDialog(proprietario) {
    setObjectName(QStringLiteral("frmModTrova"));
    setWindowTitle(QStringLiteral("Trova"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing destroys the window, so a pointer or reference to it must not be kept past that;
    // Caricata tells whether it exists.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("HelpContextID", 39);
    AttivaAiutoF1(this);

    Label2 = new QLabel(QStringLiteral("Tipo ricerca"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    cboTipo = new QComboBox(this);
    cboTipo->setObjectName(QStringLiteral("cboTipo"));
    Label2->setBuddy(cboTipo);
    lblTrova = new QLabel(QStringLiteral("&Trova"), this);
    lblTrova->setObjectName(QStringLiteral("lblTrova"));
    txtTrova = new CasellaMascherata(this);
    txtTrova->setObjectName(QStringLiteral("txtTrova"));
    txtTrova->setMinimumWidth(240);
    lblTrova->setBuddy(txtTrova);
    // In the amounts mode only what an amount box takes.
    txtTrova->FiltroTasti = [this](int tasto) {
        // The mode is looked up at each key, so a change in the list takes effect without
        // installing another filter.
        return cboTipo->currentIndex() == RicercaImporti ? FiltroNumeri(tasto) : tasto;
    };

    cmdPrimo = PulsanteEditor(this, "cmdPrimo", QStringLiteral("&Primo    "));
    cmdPrec = PulsanteEditor(this, "cmdPrec", QStringLiteral("P&rec  "));
    cmdSucc = PulsanteEditor(this, "cmdSucc", QStringLiteral("  &Succ"));
    cmdUltimo = PulsanteEditor(this, "cmdUltimo", QStringLiteral("    &Ultimo"));
    cmdExit = PulsanteEditor(this, "cmdExit", QStringLiteral("Command1"));
    cmdExit->setVisible(false);
    // Enter on a button presses it; in the search box it searches the next.
    cmdSucc->setDefault(true);

    auto* campi = new QGridLayout;
    campi->addWidget(Label2, 0, 0);
    campi->addWidget(cboTipo, 0, 1);
    campi->addWidget(lblTrova, 1, 0);
    campi->addWidget(txtTrova, 1, 1);
    campi->setColumnStretch(1, 1);
    // The box's row keeps its height when the box is hidden.
    campi->setRowMinimumHeight(1, txtTrova->sizeHint().height());

    auto* pulsanti = new QHBoxLayout;
    for (QPushButton* p : {cmdPrimo, cmdPrec, cmdSucc, cmdUltimo}) pulsanti->addWidget(p);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addLayout(pulsanti);
    layout->addWidget(cmdExit);
    // The layout dictates the window's size and the user cannot drag it. Together with the minimum
    // row height above, switching modes does not make the window jump.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(cboTipo, txtTrova);
    setTabOrder(txtTrova, cmdPrimo);
    setTabOrder(cmdPrimo, cmdPrec);
    setTabOrder(cmdPrec, cmdSucc);
    setTabOrder(cmdSucc, cmdUltimo);

    connect(cboTipo, &QComboBox::currentIndexChanged, this, [this] { cboTipo_Click(); });
    connect(cmdPrimo, &QPushButton::clicked, this, [this] { cmdPrimo_Click(); });
    connect(cmdPrec, &QPushButton::clicked, this, [this] { cmdPrec_Click(); });
    connect(cmdSucc, &QPushButton::clicked, this, [this] { cmdSucc_Click(); });
    connect(cmdUltimo, &QPushButton::clicked, this, [this] { cmdUltimo_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

// Fills the modes and brings the controls into the state of the first one shown.
void frmModTrova::Form_Load() {
    // Clearing, filling and selecting would each be able to emit currentIndexChanged. The signal
    // is held back and cboTipo_Click is called once by hand below.
    const QSignalBlocker blocco(cboTipo);
    cboTipo->clear();
    // The order of the texts must match the Ricerca constants, because the index is compared with
    // them and passed on as the mode.
    cboTipo->addItems({QStringLiteral("In tutti i campi"), QStringLiteral("Nelle descrizioni"),
                       QStringLiteral("Negli importi"), QStringLiteral("Movimento non saldato")});
    cboTipo->setCurrentIndex(RicercaTuttiICampi);
    cboTipo_Click();
    // The size is settled first, since centring depends on it.
    adjustSize();
    CentraForm(this);
}

void frmModTrova::Form_Activate() {
    // isHidden tells whether the box was hidden on purpose. isVisible would also be false while
    // the window itself is not on screen yet.
    if (!txtTrova->isHidden() && txtTrova->isEnabled()) txtTrova->setFocus();
}

bool frmModTrova::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QDialog::event(e);
}

// The amounts mode starts with an empty box, as text typed in another mode may hold characters its
// filter refuses. The unsettled mode needs no text, so box and label disappear.
void frmModTrova::cboTipo_Click() {
    const int modo = cboTipo->currentIndex();
    if (modo == RicercaImporti) txtTrova->clear();
    txtTrova->setVisible(modo != RicercaNonSaldati);
    lblTrova->setVisible(modo != RicercaNonSaldati);
}

// Clicking a button takes the focus away; it goes back to the box so that typing can go on between
// searches.
void frmModTrova::Cerca(short direzione) {
    if (!txtTrova->isHidden()) txtTrova->setFocus();
    Ricerca(direzione);
}

void frmModTrova::cmdPrimo_Click() { Cerca(RicercaPrima); }
void frmModTrova::cmdPrec_Click() { Cerca(RicercaPrecedente); }
void frmModTrova::cmdSucc_Click() { Cerca(RicercaSuccessiva); }
void frmModTrova::cmdUltimo_Click() { Cerca(RicercaUltima); }

// The dialog's own close: a close() from here would come back through
// closeEvent into reject() and be refused.
void frmModTrova::cmdExit_Click() { QDialog::reject(); }

// Qt sends both Escape and the window's close box here, so the two end the dialog in the same way.
void frmModTrova::reject() { cmdExit_Click(); }

// Runs one search and shows its result in the register. An unsaved row or an empty text ends it
// silently, a miss with a beep, an error with a report.
void frmModTrova::Ricerca(short direzione) {
    try {
        // A register row that cannot be stored blocks the search: the
        // register's own save said why.
        SalvaRec();
        if (RigaInModifica != 0) return;

        CriterioRicerca criterio;
        criterio.modo = short(cboTipo->currentIndex());
        criterio.testo = txtTrova->text().toUpper().trimmed();
        // Blanks alone count as no text. With the box hidden, in the unsettled mode, an empty text
        // is allowed and the search goes on.
        if (criterio.testo.isEmpty() && !txtTrova->isHidden()) return;
        criterio.numero = ValoreNum(criterio.testo);

        win::Clessidra clessidra;
        frmMain& m = frmMain::Istanza();
        // The starting point follows what the register shows: its account, its sort order, its
        // month and its active transaction. First, next and previous are thus meant in the order
        // the user sees.
        PartenzaRicerca da;
        da.risorsa = Mostrato().Risorsa();
        da.ordine = OrdinamentoColonna(DatiArchivio().ColonnaOrdine);
        da.mese = Mostrato().Primo();
        da.movID = m.MovimentoAttivo();

        // A search that goes on past a moment shows how far it has gone in
        // the main window's bar, and the windows repaint meanwhile.
        QElapsedTimer tempo;
        tempo.start();
        qint64 dipinto = 0;
        bool barra = false;
        // The bar in the place of the status bar's texts, without letting
        // the user's input through meanwhile.
        const auto mostraBarra = [&m](bool mostra) { m.MostraAvanzamento(mostra); };
        // Called by CercaMovimento with the fraction done, which the bar shows on a scale of 1000:
        // 0.25 becomes 250. Before 200 ms it returns at once, so a quick search never flashes the
        // bar.
        const auto avanzamento = [&](double fatto) {
            if (!barra) {
                if (tempo.elapsed() < kPrimaDellaBarra) return;
                m.IntervalloAvanzamento(1000);
                mostraBarra(true);
                barra = true;
            }
            m.ValoreAvanzamento(int(fatto * 1000));
            // If the last repaint was at 210 ms, a call at 240 sets the value without repainting
            // and one at 260 repaints.
            if (tempo.elapsed() - dipinto < kTraDuePitture) return;
            // Keys and clicks are left waiting, so the user cannot start a second search or close
            // this window while the search is still running.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            dipinto = tempo.elapsed();
        };
        std::optional<MovimentoTrovato> trovato;
        // This inner block exists to take the bar down after an error; the exception then goes on
        // to the outer handler, which reports it.
        try {
            trovato = CercaMovimento(criterio, direzione, da, avanzamento);
        } catch (...) {
            if (barra) mostraBarra(false);
            throw;
        }
        if (barra) mostraBarra(false);
        if (!trovato) {
            clessidra.Fine();
            win::Interfaccia::Corrente().Beep();
            return;
        }
        // The month is changed only when needed, and before the row is activated. Both parts
        // count: from March 2024 to a match in March 2023 the months agree but the years do not.
        if (trovato->data.month() != Mostrato().Mese() || trovato->data.year() != Mostrato().Anno())
            m.MostraData(trovato->data);
        m.AttivaMovimento(trovato->movID);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmModTrova!Ricerca"));
    }
}
