/*
 * Shows the page setup dialog of a grid and carries out its preview, its print and the saving of
 * its settings. Mostra turns the print type into a caption and a prefix for the configuration
 * keys, fills the controls from the saved values and runs the dialog modally. From then on the
 * controls hold the settings. Preview and print both go through PreparaStampa, which sets the
 * print area and has ApplicaImpostazioni copy the controls to the grid, while cmdSalva_Click
 * writes the keys that carica reads. The grid is the caller's: it is used here and not deleted.
 */
#include "startup/frmStampaGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "platform/grid/F1Book.h"
#include "platform/win/CasellaMascherata.h"
#include "platform/win/Interfaccia.h"
#include "startup/Guida.h"
#include "startup/RigaStampante.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"
#include "startup/modUtilKTV.h"

namespace {

// One kind of print. Mostra compares chiave with the upper-cased type it is given, so chiave must
// be in capitals; codice becomes part of the configuration keys and titolo the window's caption.
struct TipoStampa {
    const char* chiave;
    const char* codice;
    const char* titolo;
    // The print's name (its job's in the printer's queue, its PDF's title)
    // when the caller gives none of its own.
    const char* lavoro;
};

// The codes must stay unique and unchanged, since the saved settings are found through them:
// "SCADENZE" has the code SC, so its top margin is kept under GRIDPRINT_SC_MARSUP. A changed code
// would lose what users saved, and a repeated one would make two prints share their settings.
// Titles and names hold accented letters and are read as UTF-8.
const TipoStampa Tipi[] = {
    {"RIEPILOGHI", "RI", "Impostazioni di pagina per stampa riepiloghi", "Riepiloghi"},
    {"SCADENZE", "SC", "Impostazioni di pagina per stampa scadenze", "Scadenze del mese"},
    {"MESE", "ME", "Impostazioni di pagina per stampa mese corrente", "Registro"},
    {"GRIGLIAVUOTA", "GV", "Impostazioni di pagina per stampa griglia vuota", "Griglia vuota"},
    {"SALDI", "SA", "Impostazioni di pagina per stampa analisi risorse", "Analisi risorse"},
    {"SCHEDE", "SL", "Impostazioni di pagina per stampa schede libere", "Scheda libera"},
    {"MONSTAT", "MS", "Impostazioni di pagina per stampa monitor statistiche",
     "Monitor statistiche"},
    {"DISPONIBILE", "DI", "Impostazioni di pagina per stampa disponibilità correnti",
     "Disponibilità correnti"},
    {"SELEZIONI", "SE", "Impostazioni di pagina per stampa elenco movimenti", "Elenco movimenti"},
    {"GRUPPI", "GR", "Impostazioni di pagina per stampa elenco movimenti", "Elenco gruppi"},
    {"RUBRICA1", "R1", "Impostazioni di pagina per stampa rubrica completa", "Rubrica"},
    {"RUBRICA2", "R2", "Impostazioni di pagina per stampa rubrica ridotta", "Rubrica ridotta"},
    {"RUBRICA3", "R3", "Impostazioni di pagina per stampa minirubrica telefonica",
     "Minirubrica telefonica"},
    {"AGENDA", "AG", "Impostazioni di pagina per stampa agenda", "Agenda"},
    {"ELENCOSCAD", "ES", "Impostazioni di pagina per elenco scadenze", "Scadenza"},
    {"AVVISIGIORNO", "AV", "Impostazioni di pagina per avvisi del giorno", "Avvisi del giorno"},
    {"SCOSTAMENTIBUDGET", "SB", "Impostazioni di pagina per analisi scostamenti budget",
     "Scostamenti budget"},
    {"PROSPETTOBUDGET", "PB", "Impostazioni di pagina per prospetto budget", "Prospetto budget"},
    {"GIROCONTI", "GC", "Impostazioni di pagina per stampa giroconti", "Giroconti"},
    {"DISPGIO", "DG", "Impostazioni di pagina per stampa disponibilità giornaliera",
     "Disponibilità giornaliera"},
};

// Used for a print with no header saved under its INTEST key. The & codes are passed on to the
// grid as they are; nothing here expands them.
const QString IntestazioneStandard = QStringLiteral("&LVobra Fintello&R&D &T");
const QString PiedeStandard = QStringLiteral("&C Pagina &P/&N");

using Unica = win::IstanzaUnica<frmStampaGrid>;

// The number in a box, written with the locale's decimal separator.
bool numeroDi(const QLineEdit* t, double& v) {
    // An empty box or one with other text gives false, and so does a value that is infinite or not
    // a number. The callers must test the result before using v.
    bool ok = false;
    v = QLocale().toDouble(t->text().trimmed(), &ok);
    return ok && std::isfinite(v);
}

// A box's whole number, or altrimenti when it holds none.
int interoDi(const QLineEdit* t, int altrimenti) {
    double v;
    if (!numeroDi(t, v)) return altrimenti;
    // The limits are applied before the cast, because converting a double outside int's range is
    // undefined. The fraction is dropped, not rounded: 12,9 gives 12, and 100000 gives 32767.
    return int(std::clamp(std::trunc(v), -32768.0, 32767.0));
}

// Whether a shown column of the sheet has a title of its own (the grid
// names the others by their letters).
bool HaTitoliColonne(const F1Book& g) {
    // Columns count from 1. The test against colonne() has to come before colonna(c) is read, as
    // the grid's last column may lie beyond those the sheet holds.
    for (int c = 1; c <= g.UltimaColonna(); ++c)
        if (!g.ColonnaNascosta(c) && c <= g.Foglio().colonne() &&
            !g.Foglio().colonna(c).titolo.trimmed().isEmpty())
            return true;
    return false;
}

// The box is made without a parent; it gets one, and with it an owner, from the layout of the page
// it is put on.
QLineEdit* casella(const char* nome) {
    auto* t = new QLineEdit;
    t->setObjectName(nome);
    return t;
}

}  // namespace

frmStampaGrid& frmStampaGrid::Istanza() { return Unica::Istanza(); }

bool frmStampaGrid::Caricata() { return Unica::Caricata(); }

// The page functions and RigaPulsanti do more than lay things out: they create the controls the
// members point to. They must therefore run before the default choices and CollegaComandi, which
// use those members.
frmStampaGrid::frmStampaGrid(QWidget* parent) : QDialog(parent) {
    setObjectName("frmStampaGrid");
    // Closing destroys the window, so settings changed but not saved go with it. The early exits
    // of Mostra count on this too, to be rid of a window that was not shown.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", 22);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    SSTab1->addTab(PaginaOpzioni(), "Opzioni di stampa");
    SSTab1->addTab(PaginaFormato(), "Formato");
    SSTab1->addTab(PaginaTestata(), "Intestazione e pie' di pagina");
    lblPrinter = new QLabel;
    lblPrinter->setObjectName("lblPrinter");
    QHBoxLayout* bottoni = RigaPulsanti();
    auto* l = new QVBoxLayout(this);
    l->addWidget(SSTab1);
    l->addWidget(lblPrinter);
    l->addLayout(bottoni);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // These two choices stand when nothing is saved, since carica touches the radio buttons only
    // for keys it finds. They are made before the signals are connected, so ControlliProporzioni
    // does not run yet; Mostra calls it after loading.
    optPropImposta->setChecked(true);
    optVert->setChecked(true);
    CollegaComandi();
}

QWidget* frmStampaGrid::PaginaOpzioni() {
    auto* opzioni = new QWidget;
    chkCentraVert = new QCheckBox("Centra verticale");
    chkCentraVert->setObjectName("chkCentraVert");
    chkCentraOrizz = new QCheckBox("Centra orizzontale");
    chkCentraOrizz->setObjectName("chkCentraOrizz");
    chkLineeGriglia = new QCheckBox("Linee griglia");
    chkLineeGriglia->setObjectName("chkLineeGriglia");
    chkBiancoNero = new QCheckBox("Bianco e nero");
    chkBiancoNero->setObjectName("chkBiancoNero");
    chkNumeriLettere = new QCheckBox("Numeri di riga e lettere di colonna");
    chkNumeriLettere->setObjectName("chkNumeriLettere");
    QGroupBox* proporzioni = GruppoProporzioni();
    auto* lo = new QGridLayout(opzioni);
    lo->addWidget(chkCentraVert, 0, 0);
    lo->addWidget(chkCentraOrizz, 0, 1);
    lo->addWidget(chkLineeGriglia, 1, 0);
    lo->addWidget(chkBiancoNero, 1, 1);
    lo->addWidget(chkNumeriLettere, 2, 0, 1, 2);
    lo->addWidget(proporzioni, 3, 0, 1, 2);
    return opzioni;
}

// The scale, or the pages to fit, each number with its arrows.
QGroupBox* frmStampaGrid::GruppoProporzioni() {
    auto* proporzioni = new QGroupBox(" Proporzioni ");
    optPropImposta = new QRadioButton("Imposta al");
    optPropImposta->setObjectName("optPropImposta");
    optPropAdatta = new QRadioButton("Adatta a");
    optPropAdatta->setObjectName("optPropAdatta");
    txtScala = casella("txtScala");
    txtNrPagLar = casella("txtNrPagLar");
    txtNrPagAlt = casella("txtNrPagAlt");
    // Pairs a text box with a spin box so narrow that it serves as a pair of arrows. The arrows
    // write their number into the text box, and typing moves the arrows' starting point; the text
    // box is the one that is read, saved and printed from.
    auto buddy = [](const char* nome, int min, int max, QLineEdit* t) {
        auto* s = new QSpinBox;
        s->setObjectName(nome);
        s->setRange(min, max);
        s->setSingleStep(1);
        s->setFixedWidth(18);
        QObject::connect(s, &QSpinBox::valueChanged, t,
                         [t](int v) { t->setText(QString::number(v)); });
        QObject::connect(t, &QLineEdit::textEdited, s, [s, t] {
            // Without the block, setValue would send the number back into the box during typing: a
            // 5 typed in the scale box, on the way to 50, would be raised to the minimum of 10 and
            // the text replaced by "10".
            const QSignalBlocker b(s);
            bool ok;
            const int v = t->text().toInt(&ok);
            // Text that is no whole number, such as an emptied box, leaves the arrows at their
            // last value.
            if (ok) s->setValue(v);
        });
        return s;
    };
    // The ranges bind the arrows and not the typed text: a typed 500 stays in the box and is saved
    // as 500, and ApplicaImpostazioni brings it down to 400 for the print.
    BuddyScala = buddy("BuddyScala", 10, 400, txtScala);
    BuddyAdatta[0] = buddy("BuddyAdatta(0)", 1, 1000, txtNrPagLar);
    BuddyAdatta[1] = buddy("BuddyAdatta(1)", 1, 1000, txtNrPagAlt);
    auto* gp = new QGridLayout(proporzioni);
    auto* riga1 = new QHBoxLayout;
    riga1->addWidget(optPropImposta);
    riga1->addWidget(txtScala);
    riga1->addWidget(BuddyScala);
    riga1->addWidget(new QLabel("% della dimensione reale"));
    riga1->addStretch();
    auto* riga2 = new QHBoxLayout;
    riga2->addWidget(optPropAdatta);
    riga2->addWidget(txtNrPagLar);
    riga2->addWidget(BuddyAdatta[0]);
    riga2->addWidget(new QLabel("pag. di larghezza per"));
    riga2->addWidget(txtNrPagAlt);
    riga2->addWidget(BuddyAdatta[1]);
    riga2->addWidget(new QLabel("di altezza"));
    riga2->addStretch();
    gp->addLayout(riga1, 0, 0);
    gp->addLayout(riga2, 1, 0);
    return proporzioni;
}

// The margins and the orientation.
QWidget* frmStampaGrid::PaginaFormato() {
    auto* formato = new QWidget;
    // The margins are typed in centimetres, like the distances on the header page;
    // ApplicaImpostazioni converts them.
    auto* margini = new QGroupBox(" Margini ");
    txtSuperiore = casella("txtSuperiore");
    txtInferiore = casella("txtInferiore");
    txtSinistro = casella("txtSinistro");
    txtDestro = casella("txtDestro");
    auto* lm = new QGridLayout(margini);
    lm->addWidget(new QLabel("Superiore"), 0, 0);
    lm->addWidget(txtSuperiore, 0, 1);
    lm->addWidget(new QLabel("Inferiore"), 1, 0);
    lm->addWidget(txtInferiore, 1, 1);
    lm->addWidget(new QLabel("Sinistro"), 2, 0);
    lm->addWidget(txtSinistro, 2, 1);
    lm->addWidget(new QLabel("Destro"), 3, 0);
    lm->addWidget(txtDestro, 3, 1);
    auto* orientamento = new QGroupBox(" Orientamento ");
    optOrizz = new QRadioButton("Orizzontale");
    optOrizz->setObjectName("optOrizz");
    optVert = new QRadioButton("Verticale");
    optVert->setObjectName("optVert");
    // The layout gives both buttons the group box as parent, and buttons with the same parent
    // exclude each other. That keeps this pair apart from the one under "Proporzioni" and lets
    // carica set a choice by checking a single button.
    auto* lor = new QVBoxLayout(orientamento);
    lor->addWidget(optOrizz);
    lor->addWidget(optVert);
    auto* lf = new QHBoxLayout(formato);
    lf->addWidget(margini);
    lf->addWidget(orientamento);
    return formato;
}

// The header and footer texts and their distances from the paper's edges.
QWidget* frmStampaGrid::PaginaTestata() {
    auto* testata = new QWidget;
    txtIntestazione = casella("txtIntestazione");
    txtPie = casella("txtPie");
    txtMargineIntestazione = casella("txtMargineIntestazione");
    txtMarginePie = casella("txtMarginePie");
    auto* lt = new QGridLayout(testata);
    lt->addWidget(new QLabel("Intestazione"), 0, 0, 1, 2);
    lt->addWidget(txtIntestazione, 1, 0, 1, 2);
    lt->addWidget(new QLabel("Pie' di pagina"), 2, 0, 1, 2);
    lt->addWidget(txtPie, 3, 0, 1, 2);
    lt->addWidget(new QLabel("Distanza bordo superiore cm."), 4, 0);
    lt->addWidget(txtMargineIntestazione, 4, 1);
    lt->addWidget(new QLabel("Distanza bordo inferiore cm."), 5, 0);
    lt->addWidget(txtMarginePie, 5, 1);
    return testata;
}

QHBoxLayout* frmStampaGrid::RigaPulsanti() {
    // A null tip leaves the button without a tooltip. Like the boxes, the buttons have no parent
    // until their row joins the dialog's layout.
    auto pulsante = [](const char* nome, const char* testo, const char* tip) {
        auto* b = new QPushButton(QString::fromUtf8(testo));
        b->setObjectName(nome);
        if (tip) b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    cmdStampante =
        pulsante("cmdStampante", "Stampante ...", "Selezione ed impostazione della stampante");
    cmdAnteprima = pulsante("cmdAnteprima", "&Anteprima  ", "Anteprima di stampa");
    cmdStampa = pulsante("cmdStampa", "&Stampa  ", "Stampa");
    cmdSalva = pulsante("cmdSalva", "Salva &impost.", "Memorizza le impostazioni correnti");
    cmdEsci = pulsante("cmdEsci", "Esci   ", nullptr);
    cmdAiuto = pulsante("cmdAiuto", "?", "Guida in linea");
    auto* bottoni = new QHBoxLayout;
    for (QPushButton* b : {cmdStampante, cmdAnteprima, cmdStampa, cmdSalva, cmdEsci, cmdAiuto})
        bottoni->addWidget(b);
    return bottoni;
}

void frmStampaGrid::CollegaComandi() {
    connect(cmdAnteprima, &QPushButton::clicked, this, &frmStampaGrid::cmdAnteprima_Click);
    connect(cmdStampa, &QPushButton::clicked, this, &frmStampaGrid::cmdStampa_Click);
    connect(cmdStampante, &QPushButton::clicked, this, &frmStampaGrid::cmdStampante_Click);
    connect(cmdSalva, &QPushButton::clicked, this, &frmStampaGrid::cmdSalva_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmStampaGrid::cmdEsci_Click);
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
    AttivaAiutoF1(this);
    // Changing the choice makes both buttons emit toggled, so the slot runs twice. It works out
    // everything from the state of both buttons each time, so the second run settles the result.
    connect(optPropAdatta, &QRadioButton::toggled, this, &frmStampaGrid::ControlliProporzioni);
    connect(optPropImposta, &QRadioButton::toggled, this, &frmStampaGrid::ControlliProporzioni);

    // The key filters of the number boxes see each key before the box.
    for (QLineEdit* t : {txtSuperiore, txtInferiore, txtSinistro, txtDestro, txtMargineIntestazione,
                         txtMarginePie, txtScala, txtNrPagLar, txtNrPagAlt})
        t->installEventFilter(this);
}

// Only key presses in a line edit are examined; other events go to the base class. A true result
// stops the key before it reaches the box. The header and footer texts have no filter installed
// and take any character.
bool frmStampaGrid::eventFilter(QObject* o, QEvent* e) {
    auto* t = qobject_cast<QLineEdit*>(o);
    if (e->type() != QEvent::KeyPress || !t) return QDialog::eventFilter(o, e);
    // The scale and the page counts are whole numbers; the remaining filtered boxes are measures
    // in centimetres and use the filter for numbers.
    const bool interi = t == txtScala || t == txtNrPagLar || t == txtNrPagAlt;
    return FiltraTastoCasella(t, static_cast<QKeyEvent*>(e), interi ? FiltroInteri : FiltroNumeri);
}

// Refreshes the printer line under the tabs. Mostra gives up opening the dialog when this returns
// false, while cmdStampante_Click ignores the result and leaves the dialog open.
bool frmStampaGrid::AggiornaStampante() { return AggiornaRigaStampante(lblPrinter); }

// Enables the boxes of the chosen mode and disables those of the other. The disabled ones keep
// their text, which cmdSalva_Click still saves, so going back to a mode finds its numbers again.
void frmStampaGrid::ControlliProporzioni() {
    const bool imposta = optPropImposta->isChecked(), adatta = optPropAdatta->isChecked();
    txtScala->setEnabled(imposta);
    BuddyScala->setEnabled(imposta);
    txtNrPagLar->setEnabled(adatta);
    txtNrPagAlt->setEnabled(adatta);
    BuddyAdatta[0]->setEnabled(adatta);
    BuddyAdatta[1]->setEnabled(adatta);
}

// Fills the controls from the configuration, with a standard value for each text or check box
// whose key is not found. prefisso_ must already be set, as it selects the print whose settings
// are read.
void frmStampaGrid::carica() {
    auto testo = [this](const char* nome, QLineEdit* t, const QString& standard) {
        QString s;
        t->setText(ConfReadStr(prefisso_ + nome, s) ? s : standard);
    };
    auto spunta = [this](const char* nome, QCheckBox* c, bool standard) {
        double v = 0;
        // Any number but 0 means checked. The same test serves the radio buttons below, which are
        // saved as -1 where the check boxes are saved as 1.
        c->setChecked(ConfReadNum(prefisso_ + nome, v) ? v != 0 : standard);
    };
    testo("MARSUP", txtSuperiore, "2,5");
    testo("MARINF", txtInferiore, "2,5");
    testo("MARSIN", txtSinistro, "2,5");
    testo("MARDES", txtDestro, "2,5");
    testo("INTEST", txtIntestazione, IntestazioneStandard);
    testo("PIEDE", txtPie, PiedeStandard);
    testo("MARINTEST", txtMargineIntestazione, "1");
    testo("MARPIEDE", txtMarginePie, "1");
    testo("SCALA", txtScala, "100");
    testo("PAGALT", txtNrPagAlt, "1");
    testo("PAGLAR", txtNrPagLar, "1");
    spunta("CENTVER", chkCentraVert, true);
    spunta("CENTORI", chkCentraOrizz, true);
    spunta("LINGUID", chkLineeGriglia, false);
    spunta("BCONERO", chkBiancoNero, true);
    spunta("TITOLI", chkNumeriLettere, false);
    double v = 0;
    if (ConfReadNum(prefisso_ + "COMPR", v))
        (v != 0 ? optPropAdatta : optPropImposta)->setChecked(true);
    // Whether the key exists matters as much as its value: Mostra offers the turned page only
    // where no orientation was saved.
    orientamentoSalvato_ = ConfReadNum(prefisso_ + "ORIVERT", v);
    if (orientamentoSalvato_) (v != 0 ? optVert : optOrizz)->setChecked(true);
}

// Checks "Orizzontale" when grid::MeglioGirato finds the sheet better off on a turned page. With
// no grid or no printer it leaves the choice as it is, and motivo is not shown. It can only turn
// the page, not set it upright again.
void frmStampaGrid::OffriOrizzontale() {
    QString motivo;
    const QPrinter* stampante = win::Interfaccia::Corrente().StampanteCorrente(motivo);
    if (!grid_ || !stampante) return;
    // The print as the dialog's settings lay it out, over the whole sheet
    // (the window is not shown yet: no event runs).
    ApplicaImpostazioni(*grid_);
    // The area is set on a local copy, so the grid's own print area is not changed by this trial.
    // It runs from row 1, column 1 to the last row and column, the same cells PreparaStampa
    // selects.
    grid::ImpostazioniStampa imp = grid_->ImpostazioniStampa();
    imp.areaImpostata = true;
    imp.area = {1, 1, grid_->UltimaRiga(), grid_->UltimaColonna()};
    // The paper size is taken in inches and turned into twips, 1440 to the inch: an A4 sheet of
    // about 8.27 by 11.69 inches becomes about 11,900 by 16,800. The page size is that of the
    // paper itself, whatever the orientation of the printer's layout.
    const QSizeF carta = stampante->pageLayout().pageSize().size(QPageSize::Inch) * 1440;
    // White here stands for the background that preview and print set for the time of their work,
    // so the trial judges the sheet as it will be printed.
    const long sfondo = sfondoBianco_ ? 16777215 : grid_->ColoreSfondoFoglio();
    if (grid::MeglioGirato(grid_->Foglio(), imp, carta, sfondo)) optOrizz->setChecked(true);
}

// The order of the steps counts: the prefix must exist before carica, and carica must run before
// the ruling of the grid lines and the offer of the turned page, which would otherwise be
// overwritten or judged on the wrong settings. Each early exit closes the window without showing
// it.
void frmStampaGrid::Mostra(F1Book* grid, const QString& tipo, bool sfondoBianco,
                           const grid::DisposizioneStampa& disposizione, const QString& nome) {
    grid_ = grid;
    disposizione_ = disposizione;
    sfondoBianco_ = sfondoBianco;
    const QString chiave = tipo.toUpper();
    const TipoStampa* trovato = nullptr;
    for (const auto& t : Tipi)
        if (chiave == QLatin1String(t.chiave)) trovato = &t;
    if (!trovato) {
        MessaggioSemplice(tipo + ": tipo stampa sconosciuto!");
        close();
        return;
    }
    setWindowTitle(QString::fromUtf8(trovato->titolo));
    // A name made only of spaces counts as none. Line breaks and repeated spaces inside a name
    // become single spaces, so the job's name stays on one line.
    nome_ = nome.simplified().isEmpty() ? QString::fromUtf8(trovato->lavoro) : nome.simplified();
    prefisso_ = QStringLiteral("GRIDPRINT_") + trovato->codice + "_";
    try {
        carica();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmStampaGrid!Mostra"));
        close();
        return;
    }
    // Called outright, because loading emits toggled only when a button really changes, and with
    // the default choice it may not.
    ControlliProporzioni();
    if (!AggiornaStampante()) {
        close();
        return;
    }
    // A sheet to write on prints its lines whatever was saved.
    if (disposizione_.lineeGriglia) chkLineeGriglia->setChecked(true);
    // When the print requires the lines, the box is locked as well as checked, since
    // ApplicaImpostazioni takes the setting from the box.
    chkLineeGriglia->setEnabled(!disposizione_.lineeGriglia);
    // Where the user has chosen no orientation for this print, a sheet
    // wider than the page upright that fits it turned, or that turned leaves
    // no column alone on a page of its own, is offered turned.
    try {
        if (!orientamentoSalvato_) OffriOrizzontale();
    } catch (const Errore&) {
        // A sheet that cannot be laid out fails its preview and print, which
        // say so: the offer alone says nothing.
    }
    // Must stay the last statement: with WA_DeleteOnClose set, QDialog deletes the window as exec
    // returns, and no member may be touched after that.
    exec();
}

// Makes the grid ready for a preview or a print: document name, print area, then the settings of
// the controls. Without a grid it throws, and the catch of the calling command reports it.
void frmStampaGrid::PreparaStampa() {
    F1Book* g = grid_;
    if (!g) throw Errore(91, QStringLiteral("Griglia non impostata"));
    g->NomeDocumento(nome_);
    // The whole sheet is selected to make the print area; the caller's
    // selection and active cell come back as they were, however this ends,
    // since its commands act on them (a delete, an edit of the marked row).
    struct Ripristino {
        // g has to be declared first, because the initializers of the members after it read the
        // grid through it. They take the state at the moment ripristino is created, so that must
        // happen before the first change below.
        F1Book* g;
        F1Book::StatoSelezione selezione = g->LeggiStatoSelezione();
        bool ridisegno = g->Ridisegno(), mostra = g->MostraSelezione();
        // Runs on a normal return and on an exception alike. The redraw setting comes back last,
        // so the selection is put right while it is still off.
        ~Ripristino() {
            g->RipristinaSelezione(selezione);
            g->MostraSelezione(mostra);
            g->Ridisegno(ridisegno);
        }
    } ripristino{g};
    g->Ridisegno(false);
    g->MostraSelezione(false);
    g->SelezionaArea(1, 1, g->UltimaRiga(), g->UltimaColonna());
    // The area is taken from the selection here and now. The caller's selection is already back
    // when this method returns, before the preview or the print begins.
    g->AreaStampaDaSelezione();
    QCoreApplication::processEvents();
    ApplicaImpostazioni(*g);
    QCoreApplication::processEvents();
}

// Copies the controls to the grid, but leaves its print area alone. OffriOrizzontale uses it too,
// so the turned page is judged with the same margins and scale that a print would get.
void frmStampaGrid::ApplicaImpostazioni(F1Book& griglia) {
    F1Book* g = &griglia;
    auto margine = [](QLineEdit* t, auto imposta) {
        double cm;
        // Centimetres become inches: 2,5 gives about 0.98. A box with no readable number is
        // skipped, and the grid keeps the margin it had.
        if (numeroDi(t, cm)) imposta(cm / 2.54);
    };
    margine(txtSuperiore, [g](double v) { g->MargineSuperiore(v); });
    margine(txtInferiore, [g](double v) { g->MargineInferiore(v); });
    margine(txtSinistro, [g](double v) { g->MargineSinistro(v); });
    margine(txtDestro, [g](double v) { g->MargineDestro(v); });
    margine(txtMargineIntestazione, [g](double v) { g->MargineIntestazione(v); });
    margine(txtMarginePie, [g](double v) { g->MarginePiePagina(v); });
    g->PiePaginaStampa(txtPie->text());
    g->IntestazioneStampa(txtIntestazione->text());
    g->CentraOrizzontalmente(chkCentraOrizz->isChecked());
    g->CentraVerticalmente(chkCentraVert->isChecked());
    g->StampaLineeGriglia(chkLineeGriglia->isChecked());
    g->StampaBiancoNero(chkBiancoNero->isChecked());
    g->StampaOrizzontale(optOrizz->isChecked());
    // Row numbers and column letters go on paper only when asked, as the
    // grid shows them: they are the sheet's, not the print's, and their
    // column pushes others onto pages of their own. A heading row of the
    // window's own column titles prints as the grid shows it.
    const bool numeriLettere = chkNumeriLettere->isChecked();
    g->StampaIntestazioniRighe(numeriLettere && g->MostraIntestazioniRighe());
    // Without the numbers and letters option, the heading row is still printed if a shown column
    // has a title; the next call then turns off the letters.
    g->StampaIntestazioniColonne(g->MostraIntestazioniColonne() &&
                                 (numeriLettere || HaTitoliColonne(*g)));
    g->StampaLettereColonne(numeriLettere);
    g->DisposizioneStampa(disposizione_);
    if (optPropImposta->isChecked()) {
        // An unreadable scale counts as 100, and the limits are those of the arrows: 5 prints at
        // 10 and 500 at 400.
        g->ScalaStampa(std::clamp(interoDi(txtScala, 100), 10, 400), false, 1, 1);
    } else {
        // The pages tall left empty: as many as the rows need.
        const int alt =
            txtNrPagAlt->text().trimmed().isEmpty() ? 0 : std::max(1, interoDi(txtNrPagAlt, 1));
        // Unlike the height, an empty width counts as 1. The height is passed before the width: 2
        // pages wide with the height left empty gives ScalaStampa(100, true, 0, 2).
        const int larg = std::max(1, interoDi(txtNrPagLar, 1));
        g->ScalaStampa(100, true, alt, larg);
    }
}

// Errors end in the catch, which reports them, and the dialog stays open for another try.
void frmStampaGrid::cmdAnteprima_Click() {
    long sfondo = 0;
    bool cambiato = false;
    try {
        PreparaStampa();
        QCoreApplication::processEvents();
        if (sfondoBianco_ && grid_) {
            sfondo = grid_->ColoreSfondoFoglio();
            grid_->ColoreSfondoFoglio(16777215);
            // Set only once the colour has been changed. If PreparaStampa throws earlier, sfondo
            // is still 0 and must not be written to the sheet as its colour.
            cambiato = true;
        }
        QCoreApplication::processEvents();
        grid_->AnteprimaStampa();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmStampaGrid!Anteprima"));
    }
    // Placed after the catch so that the sheet gets its own colour back whether the preview
    // succeeded or failed.
    if (cambiato && grid_) grid_->ColoreSfondoFoglio(sfondo);
}

// Prepares the grid again instead of relying on an earlier preview, as the controls may have
// changed since. The white background is lent to the sheet and taken back as in the preview.
void frmStampaGrid::cmdStampa_Click() {
    long sfondo = 0;
    bool cambiato = false;
    try {
        PreparaStampa();
        if (sfondoBianco_ && grid_) {
            sfondo = grid_->ColoreSfondoFoglio();
            grid_->ColoreSfondoFoglio(16777215);
            cambiato = true;
        }
        grid_->StampaFoglio(false);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmStampaGrid!Stampa"));
    }
    if (cambiato && grid_) grid_->ColoreSfondoFoglio(sfondo);
}

void frmStampaGrid::cmdStampante_Click() {
    // The printer line is refreshed only when ImpostaStampante returns true.
    if (win::Interfaccia::Corrente().ImpostaStampante(QStringLiteral("Selezione stampante")))
        AggiornaStampante();
}

// Writes the controls under the keys carica reads, so a key added or renamed in one must be in the
// other. Texts go in the second argument with 0 as the number; check boxes and choices go as a
// number with an empty text. The boxes are saved as typed, without checking them.
void frmStampaGrid::cmdSalva_Click() {
    try {
        auto testo = [this](const char* nome, QLineEdit* t) {
            ConfWrite(prefisso_ + nome, t->text(), 0);
        };
        auto spunta = [this](const char* nome, QCheckBox* c) {
            ConfWrite(prefisso_ + nome, QString(), c->isChecked() ? 1 : 0);
        };
        testo("MARSUP", txtSuperiore);
        testo("MARINF", txtInferiore);
        testo("MARSIN", txtSinistro);
        testo("MARDES", txtDestro);
        testo("INTEST", txtIntestazione);
        testo("PIEDE", txtPie);
        testo("MARINTEST", txtMargineIntestazione);
        testo("MARPIEDE", txtMarginePie);
        testo("SCALA", txtScala);
        testo("PAGALT", txtNrPagAlt);
        testo("PAGLAR", txtNrPagLar);
        spunta("CENTVER", chkCentraVert);
        spunta("CENTORI", chkCentraOrizz);
        spunta("LINGUID", chkLineeGriglia);
        spunta("BCONERO", chkBiancoNero);
        spunta("TITOLI", chkNumeriLettere);
        ConfWrite(prefisso_ + "COMPR", QString(), optPropAdatta->isChecked() ? -1 : 0);
        // Once this key is written, later showings of this kind of print find an orientation and
        // no longer offer the turned page.
        ConfWrite(prefisso_ + "ORIVERT", QString(), optVert->isChecked() ? -1 : 0);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmStampaGrid!cmdSalva_Click"));
    }
}

// Leaves without saving or asking. Settings already applied to the grid by a preview or print are
// not undone.
void frmStampaGrid::cmdEsci_Click() { close(); }

void frmStampaGrid::closeEvent(QCloseEvent* e) { QDialog::closeEvent(e); }
