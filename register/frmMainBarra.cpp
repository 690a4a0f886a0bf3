// The main window's toolbar, its two panel buttons, the status area's
// progress bar and the two availability buttons.
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "analyses/frmAnaTotali.h"
#include "platform/grid/F1Book.h"
#include "register/Aperture.h"
#include "register/SalvaRec.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Icone.h"
#include "startup/Liste.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace {

// One row of the toolbar table. The index names the button (cmdTB_15), keys it in cmdTB_ and picks
// its action, while the row's place in the table sets only its place on screen. Rows can be
// reordered freely, but an index must stay unique.
struct PulsanteBarra {
    short indice;
    const char* suggerimento;
    bool nonDisabilitare;  // stays usable on the home page
    QStyle::StandardPixmap icona;
    QIcon (*disegno)() = nullptr;  // a picture drawn here in place of the style's
};

// Left to right.
constexpr PulsanteBarra kBarra[] = {
    {0, "Apertura / Gestione archivi", true, QStyle::SP_DirOpenIcon},
    {10, "Stampa del mese corrente", false, QStyle::SP_FileDialogDetailedView},
    {15, "Aggiunta di un movimento", false, QStyle::SP_FileIcon},
    {19, "Cancellazione dei movimenti selezionati", false, QStyle::SP_TrashIcon},
    {3, "Gestione giroconti", false, QStyle::SP_BrowserReload},
    {7, "Trova", false, QStyle::SP_FileDialogContentsView},
    {2, "Elenco di movimenti filtrati", true, QStyle::SP_FileDialogListView},
    {9, "Visualizzazione totali del mese", true, QStyle::SP_FileDialogInfoView},
    {13, "Riepiloghi", true, QStyle::SP_FileDialogToParent},
    {18, "Grafici", true, QStyle::SP_ComputerIcon},
    {20, "Analizza su Microsoft Excel", false, QStyle::SP_CustomBase, IconaFoglio},
    {14, "Conversioni valute", true, QStyle::SP_BrowserStop},
    {1, "Agenda", true, QStyle::SP_FileDialogNewFolder},
    {17, "Schede libere", true, QStyle::SP_DirIcon},
    {8, "Rubrica", true, QStyle::SP_DriveNetIcon},
    {6, "Calcolatrice", true, QStyle::SP_DesktopIcon},
};

// Must equal the index of the export row in kBarra. cmdTB_Click compares against it to store the
// edited row before the action runs.
constexpr short kEsportaMese = 20;

}  // namespace

// Builds the bar in two passes: first the buttons, all disabled, then the actions that enable some
// of them. The order matters, because ImpostaAzioneTB ignores an index that has no button yet.
void frmMain::CreaBarra(QWidget* contenitore) {
    auto* barra = new QWidget(contenitore);
    barra->setObjectName(QStringLiteral("panBarra"));
    auto* riga = new QHBoxLayout(barra);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->setSpacing(1);

    const auto pannello = [&](const char* nome, const char* testo, QStyle::StandardPixmap icona) {
        auto* b = new QToolButton(barra);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(QString::fromUtf8(testo));
        b->setIcon(IconaStandard(icona));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setCheckable(true);
        b->setAutoRaise(true);
        riga->addWidget(b);
        return b;
    };
    cmdHP = pannello("cmdHP", "Pagina d'avvio", QStyle::SP_DirHomeIcon);
    cmdMov = pannello("cmdMov", "Elenco movimenti", QStyle::SP_FileDialogDetailedView);
    auto* pannelli = new QButtonGroup(this);
    // Checking one panel button unchecks the other, so one change emits toggled twice. The
    // handlers below act on the checked one alone, or the mode would be switched twice.
    pannelli->setExclusive(true);
    pannelli->addButton(cmdHP);
    pannelli->addButton(cmdMov);
    connect(cmdHP, &QToolButton::toggled, this, [this](bool premuto) {
        if (premuto) cmdHP_Click();
    });
    connect(cmdMov, &QToolButton::toggled, this, [this](bool premuto) {
        if (premuto) cmdMov_Click();
    });
    riga->addSpacing(10);

    for (const PulsanteBarra& p : kBarra) {
        auto* b = new QToolButton(barra);
        b->setObjectName(QStringLiteral("cmdTB_") + QString::number(p.indice));
        b->setToolTip(QString::fromUtf8(p.suggerimento));
        // A drawn picture goes through IconaCondivisa under a key of its own, "barra:20" for index
        // 20. The rows without a drawing function take the style's icon.
        b->setIcon(p.disegno ? IconaCondivisa(QStringLiteral("barra:") + QString::number(p.indice),
                                              p.disegno)
                             : IconaStandard(p.icona));
        b->setAutoRaise(true);
        // HPComandiAbilitati reads this tag and leaves such buttons alone.
        if (p.nonDisabilitare) b->setProperty("Tag", QStringLiteral("NODISABLE"));
        // A button is usable once its command exists.
        b->setEnabled(false);
        const short indice = p.indice;
        connect(b, &QToolButton::clicked, this, [this, indice] { cmdTB_Click(indice); });
        cmdTB_.insert(p.indice, b);
        riga->addWidget(b);
    }
    riga->addStretch();
    // The cast is unchecked: the container must already have a QVBoxLayout.
    static_cast<QVBoxLayout*>(contenitore->layout())->addWidget(barra);

    // These actions are set from here. Without the export, index 20 gets none and its button stays
    // grey.
    ImpostaAzioneTB(9, [this] { mnuAnaTotaliMese_Click(); });
    ImpostaAzioneTB(15, [this] { cmdPosNuovoMov_Click(); });
    if (aperture::EsportaMovimenti.Disponibile()) {
        // The export of the shown month, after the edited row is stored
        // (cmdTB_Click).
        ImpostaAzioneTB(kEsportaMese, [] {
            const QDate primo(Mostrato().Anno(), Mostrato().Mese(), 1);
            const QDate ultimo(Mostrato().Anno(), Mostrato().Mese(),
                               UltimoGiornoMese(Mostrato().Mese(), Mostrato().Anno()));
            aperture::EsportaMovimenti(primo, ultimo, aperture::kEsportaFoglio, QString(), true);
        });
    }
}

QToolButton* frmMain::cmdTB(short indice) const { return cmdTB_.value(indice, nullptr); }

// Stores, replaces or, with an empty function, removes the action of a button, and keeps the
// button's enabled state in step with it.
void frmMain::ImpostaAzioneTB(short indice, std::function<void()> azione) {
    QToolButton* b = cmdTB(indice);
    if (!b) return;
    // Read before the move below, since a moved-from function no longer tells whether it held
    // anything.
    const bool disponibile = bool(azione);
    if (disponibile)
        azioniTB_.insert(indice, std::move(azione));
    else
        azioniTB_.remove(indice);
    b->setEnabled(disponibile);
}

bool frmMain::AzioneTB(short indice) const { return azioniTB_.contains(indice); }

// Runs a button's action with the button disabled, so that a second click cannot start it again
// while the action lets events through.
void frmMain::cmdTB_Click(short indice) {
    QToolButton* b = cmdTB(indice);
    try {
        NoFocus();
        if (b) b->setEnabled(false);
        // A copy, so the action can be replaced through ImpostaAzioneTB even while it runs.
        const std::function<void()> azione = azioniTB_.value(indice);
        if (azione) {
            if (indice == kEsportaMese) {
                // A row still being edited after SalvaRec has not been stored, and the export is
                // then skipped.
                SalvaRec();
                if (RigaInModifica == 0) azione();
            } else {
                azione();
            }
            // Adding (15) and deleting (19) movements end with the keyboard back in the grid.
            if (indice == 15 || indice == 19) grd->setFocus();
            // Index 1 is the agenda, whose changes may alter what the home page lists.
            if (indice == 1 && DatiArchivio().ModoMain == ModoPrincipale::PaginaIniziale)
                HPRefresh();
        }
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!cmdTB_Click"));
    }
    // Enabled again after every action, also one that did not run; a button
    // whose command does not exist stays disabled.
    if (b) b->setEnabled(AzioneTB(indice));
}

void frmMain::ImpostaAzioneRisorsa(std::function<void()> azione) {
    azioneRisorsa_ = std::move(azione);
    // Tests the member, not the parameter, which the line above has emptied.
    cmdRisorsa->setEnabled(bool(azioneRisorsa_));
}

void frmMain::cmdRisorsa_Click() {
    try {
        if (azioneRisorsa_) azioneRisorsa_();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!cmdRisorsa_Click"));
    }
}

void frmMain::cmdHP_Click() {
    // While bCambioLista is set, a button checked from code switches no mode.
    if (bCambioLista) return;
    ModalitaMain(ModoPrincipale::PaginaIniziale);
}

void frmMain::cmdMov_Click() {
    if (bCambioLista) return;
    ModalitaMain(ModoPrincipale::Registro);
}

void frmMain::NoFocus() {
    if (cmdNull->isVisible()) cmdNull->setFocus();
}

void frmMain::mnuAnaTotaliMese_Click() { frmAnaTotali::Istanza().show(); }

// Shows or hides the bar and starts it from its minimum. Events are processed so the change is
// painted while the caller keeps the thread busy, which also means other handlers may run inside
// this call.
void frmMain::ProgressShow(bool visibile) {
    MostraAvanzamento(visibile);
    Progress->setValue(Progress->minimum());
    QCoreApplication::processEvents();
}

// The day and help labels give way to the bar and come back when it goes.
void frmMain::MostraAvanzamento(bool mostra) {
    lblDay->setVisible(!mostra);
    lblHelp->setVisible(!mostra);
    Progress->setVisible(mostra);
}

void frmMain::IntervalloAvanzamento(int massimo) { Progress->setRange(0, massimo); }

int frmMain::MassimoAvanzamento() const { return Progress->maximum(); }

void frmMain::ValoreAvanzamento(int valore) { Progress->setValue(valore); }

// An empty text hides the caption but leaves the last format in place.
void frmMain::TestoAvanzamento(const QString& formato) {
    if (!formato.isEmpty()) Progress->setFormat(formato);
    Progress->setTextVisible(!formato.isEmpty());
}

// Steps the bar by one and wraps at the end, for work of unknown length: with a range of 0 to 3 it
// shows 0, 1, 2, 3, 0.
void frmMain::ProgressInc() {
    if (Progress->maximum() <= Progress->value())
        Progress->setValue(Progress->minimum());
    else
        Progress->setValue(Progress->value() + 1);
    QCoreApplication::processEvents();
}

void frmMain::cmdDisp_Click() {
    try {
        if (!aperture::frmAnaDispGiornaliera.Disponibile()) return;
        // The edited row is stored first, so the window opens on saved data; if the row stays in
        // edit, the window does not open.
        SalvaRec();
        if (RigaInModifica != 0) return;
        MostraModale(aperture::frmAnaDispGiornaliera(), this);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!cmdDisp_Click"));
    }
}
