// The main window: its controls, loading, activation, keys and unloading.
#include "register/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "platform/grid/F1Book.h"
#include "platform/grid/TastiVB.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Clessidra.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/TastoRipetuto.h"
#include "register/Aperture.h"
#include "register/SalvaRec.h"
#include "register/StatoRegistro.h"
#include "register/modWheelMouse.h"
#include "startup/CaricaImmagine.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/GiornoCorrente.h"
#include "startup/Griglie.h"
#include "startup/Guida.h"
#include "startup/Icone.h"
#include "startup/Liste.h"
#include "startup/PosizioneForm.h"
#include "startup/Pulsanti.h"
#include "startup/modGenerale.h"
#include "startup/modIni.h"
#include "startup/modMain.h"

namespace {

using Unica = win::IstanzaUnica<frmMain>;

// Form_Load and Form_Unload both take the path from here, so the window position is restored from
// the same file it was saved to.
QString FileImpostazioni() {
    return PercorsoConBarra(win::CartellaProgramma()) + QStringLiteral("zoq.ini");
}

// The window's key preview: every key meant for the window or one of its
// controls reaches Form_KeyDown (and, for a character, Form_KeyPress)
// first, once, where it first arrives (the control with the focus, or the
// window itself), not again as it climbs to the parents that Qt offers it
// to. A key code or character set to 0 goes no further; a character
// replaced by another reaches the control as that other character.
class AnteprimaTasti : public QObject {
public:
    // Installed on the application, the filter sees the events of every object in the program,
    // which is why eventFilter first narrows them down to key presses inside f_. As a child of the
    // window it is deleted with it, and Qt then drops it from the filter list.
    explicit AnteprimaTasti(frmMain* f) : QObject(f), f_(f) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // A press is recognised by the address of its event object, and a later press can be built
        // at the same address. Forgetting it on release keeps a new key from being taken for the
        // old one still climbing.
        if (e->type() == QEvent::KeyRelease) ultimo_ = nullptr;
        // While sostituto_ is set, the press passing through is the one built below. It goes
        // straight to its control, otherwise the handlers would run a second time on the character
        // they have just produced.
        if (e->type() != QEvent::KeyPress || sostituto_) return false;
        auto* w = qobject_cast<QWidget*>(o);
        // Dialogs and other top-level windows have a different window(), so their keys pass
        // untouched.
        if (!w || w->window() != f_) return false;
        // Qt offers an ignored key to the parent with the same event object. If grd ignores a key,
        // panMain gets it next with e == ultimo_, and as an ancestor of primo_ it is let through
        // without a second preview. The same event address at the same widget still counts as a
        // new press.
        if (e == ultimo_ && primo_ && w != primo_ && w->isAncestorOf(primo_)) return false;
        ultimo_ = e;
        primo_ = w;
        auto* k = static_cast<QKeyEvent*>(e);
        int codice = grid::CodiceTasto(k);
        if (codice == 0) return false;
        // The handlers may destroy the widget the key was meant for. The guarded pointer then
        // turns null, and the event is reported as handled so that Qt does not deliver it to a
        // dead widget.
        QPointer<QWidget> destinatario(w);
        f_->Form_KeyDown(codice, grid::StatoMaiuscole(k));
        if (codice == 0 || !destinatario) {
            e->accept();
            return true;
        }
        // The character is previewed only after the key code has survived Form_KeyDown, so a key
        // swallowed there does not reach Form_KeyPress.
        const int originale = grid::CarattereTasto(k);
        int carattere = originale;
        if (carattere != 0) {
            f_->Form_KeyPress(carattere);
            if (carattere == 0 || !destinatario) {
                e->accept();
                return true;
            }
            if (carattere != originale) {
                const QChar c = QChar(char16_t(carattere));
                // The replacement goes out as a new press whose key is the upper-case code and
                // whose text is the character itself: for "a" (97) the key is 65, the value of
                // Qt::Key_A, and the text stays "a". The modifiers are those of the real key.
                QKeyEvent altro(QEvent::KeyPress, c.toUpper().unicode(), k->modifiers(),
                                QString(c));
                sostituto_ = true;
                // sendEvent returns after the control has dealt with the press, so the event can
                // live on the stack and the flag covers exactly this delivery. The original press
                // is then accepted and stopped, or the control would receive both characters.
                QCoreApplication::sendEvent(destinatario, &altro);
                sostituto_ = false;
                e->accept();
                return true;
            }
        }
        return false;
    }

private:
    frmMain* f_;
    // The key press seen last and where it first arrived.
    const QEvent* ultimo_ = nullptr;
    QPointer<QWidget> primo_;
    bool sostituto_ = false;  // a replaced character on its way to the control
};

QToolButton* PulsanteImmagine(QWidget* genitore, const char* nome, QStyle::StandardPixmap icona,
                              const QString& suggerimento) {
    auto* b = new QToolButton(genitore);
    b->setObjectName(QString::fromLatin1(nome));
    b->setIcon(IconaStandard(icona));
    b->setToolTip(suggerimento);
    b->setAutoRaise(true);
    return b;
}

}  // namespace

frmMain& frmMain::Istanza() {
    // Known before Form_Load, so that what the load reaches finds this window;
    // a failed load leaves it in place.
    if (!Unica::Caricata()) Unica::Istanza().Form_Load();
    return Unica::Istanza();
}

bool frmMain::Caricata() { return Unica::Caricata(); }

// Stacca hands over the window, if there is one, and the deletion is then done here. The wheel
// hook was given this window, so it is released first. Nothing is saved on this path: the pending
// row, the position and the zoom are handled by Form_Unload, which does not run.
void frmMain::Distruggi() {
    frmMain* f = Unica::Stacca();
    if (!f) return;
    SganciaRotella();
    delete f;
}

frmMain::frmMain() : QMainWindow(nullptr) {
    setObjectName(QStringLiteral("frmMain"));
    // An accepted close also deletes the window, which is why closeEvent makes Unica forget it.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("panCentro"));
    auto* colonna = new QVBoxLayout(centro);
    colonna->setContentsMargins(2, 2, 2, 0);
    colonna->setSpacing(2);
    CreaBarra(centro);

    // The two panels share one place; ModalitaMain shows one of them.
    auto* pagine = new QWidget(centro);
    pagine->setObjectName(QStringLiteral("panPagine"));
    auto* posto = new QGridLayout(pagine);
    posto->setContentsMargins(0, 0, 0, 0);

    CreaPaginaAvvio(pagine);

    panMain = new QWidget(pagine);
    panMain->setObjectName(QStringLiteral("panMain"));
    // This layout must be in place before CreaNavigazione runs, since that method adds its row to
    // panMain->layout() cast to a QVBoxLayout. It also puts the navigation row above the grid.
    auto* registro = new QVBoxLayout(panMain);
    registro->setContentsMargins(0, 0, 0, 0);
    registro->setSpacing(2);
    CreaNavigazione(panMain);
    grd = new F1Book(panMain);
    grd->setObjectName(QStringLiteral("grd"));
    win::SpostaConInvio(grd);  // Enter goes to the next row
    CreaPannelloSaldi(panMain);
    registro->addWidget(grd, 1);
    registro->addWidget(panDisp);

    // Both panels sit in cell 0, 0 of the grid layout, so whichever is visible fills the whole
    // area and a switch between them moves nothing else.
    posto->addWidget(panStart, 0, 0);
    posto->addWidget(panMain, 0, 0);
    // Until ModalitaMain chooses, the register is the panel in place.
    panStart->hide();
    colonna->addWidget(pagine, 1);

    CreaStato(centro);
    colonna->addWidget(panHelp);

    // Where the focus waits while a toolbar command runs: out of sight, so
    // given by code only, never by Tab.
    cmdNull = new QPushButton(centro);
    cmdNull->setObjectName(QStringLiteral("cmdNull"));
    // The button is not added to colonna, so the layout leaves this size and position alone.
    cmdNull->setFixedSize(0, 0);
    cmdNull->setFocusPolicy(Qt::NoFocus);
    cmdNull->move(0, 0);

    setCentralWidget(centro);
    CreaMenu();
    CreaStop();
    CollegaGriglia();
    new AnteprimaTasti(this);
    setProperty("HelpContextID", ArgomentoRegistro);
    AttivaAiutoF1(this);
    connect(&GiornoCorrente::Istanza(), &GiornoCorrente::Cambiato, this,
            [this](const QDate& prima, const QDate& oggi) { NuovoGiorno(prima, oggi); });
    AscoltaTotali();
    resize(960, 640);
}

void frmMain::CreaNavigazione(QWidget* contenitore) {
    auto* riga = new QHBoxLayout;
    riga->setSpacing(2);
    cboAnno = new QComboBox(contenitore);
    cboAnno->setObjectName(QStringLiteral("cboAnno"));
    riga->addWidget(cboAnno);

    cmdPrecMese = PulsanteImmagine(contenitore, "cmdPrecMese", QStyle::SP_ArrowLeft,
                                   QStringLiteral("Mese precedente"));
    riga->addWidget(cmdPrecMese);
    static const char* const mesi[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu",
                                       "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
    // In an exclusive group, pressing one month releases the one before. A move from March to May
    // therefore raises toggled for both buttons, and cmdMese_Click tells them apart by premuto.
    gruppoMesi_ = new QButtonGroup(this);
    gruppoMesi_->setExclusive(true);
    // The array is indexed by month number, so cmdMese[3] is "Mar" and takes its caption from
    // mesi[2]. The same number is the button's id in the group.
    cmdMese[0] = nullptr;
    for (short i = 1; i <= 12; ++i) {
        QPushButton* b = PulsanteStretto(contenitore, QString::fromLatin1(mesi[i - 1]));
        b->setObjectName(QStringLiteral("cmdMese_") + QString::number(i));
        b->setCheckable(true);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        gruppoMesi_->addButton(b, i);
        cmdMese[i] = b;
        riga->addWidget(b);
    }
    cmdProssMese = PulsanteImmagine(contenitore, "cmdProssMese", QStyle::SP_ArrowRight,
                                    QStringLiteral("Mese successivo"));
    riga->addWidget(cmdProssMese);
    riga->addSpacing(8);

    cmdRisorsa = new QPushButton(QStringLiteral("Risorsa"), contenitore);
    cmdRisorsa->setObjectName(QStringLiteral("cmdRisorsa"));
    // Usable once the availability command exists.
    cmdRisorsa->setEnabled(false);
    connect(cmdRisorsa, &QPushButton::clicked, this, [this] { cmdRisorsa_Click(); });
    riga->addWidget(cmdRisorsa);
    cboRisorsa = new QComboBox(contenitore);
    cboRisorsa->setObjectName(QStringLiteral("cboRisorsa"));
    cboRisorsa->setMinimumWidth(160);
    riga->addWidget(cboRisorsa, 1);
    cmdGridConfig = PulsanteImmagine(contenitore, "cmdGridConfig", QStyle::SP_FileDialogListView,
                                     QStringLiteral("Configurazione colonne"));
    cmdOrdinaColonne = PulsanteImmagine(contenitore, "cmdOrdinaColonne", QStyle::SP_ArrowDown,
                                        QStringLiteral("Ordinamento movimenti"));
    riga->addWidget(cmdGridConfig);
    riga->addWidget(cmdOrdinaColonne);
    static_cast<QVBoxLayout*>(contenitore->layout())->addLayout(riga);

    // currentIndexChanged is raised by a change made in code as well as by the user. Code that
    // fills or sets these boxes has to mark the change as its own, as Form_Load does with
    // bCambioLista.
    connect(cboAnno, &QComboBox::currentIndexChanged, this, [this] { cboAnno_Click(); });
    connect(cboRisorsa, &QComboBox::currentIndexChanged, this, [this] { cboRisorsa_Click(); });
    for (short i = 1; i <= 12; ++i)
        connect(cmdMese[i], &QPushButton::toggled, this,
                [this, i](bool premuto) { cmdMese_Click(i, premuto); });
    connect(gruppoMesi_, &QButtonGroup::buttonClicked, this, [this] { cmdMese_MouseUp(); });
    connect(cmdPrecMese, &QToolButton::clicked, this, [this] { cmdPrecMese_Click(); });
    connect(cmdProssMese, &QToolButton::clicked, this, [this] { cmdProssMese_Click(); });
    connect(cmdGridConfig, &QToolButton::clicked, this, [this] { cmdGridConfig_Click(); });
    connect(cmdOrdinaColonne, &QToolButton::clicked, this, [this] { cmdOrdinaColonne_Click(); });
}

void frmMain::CreaPannelloSaldi(QWidget* contenitore) {
    panDisp = new QWidget(contenitore);
    panDisp->setObjectName(QStringLiteral("panDisp"));
    auto etichetta = [this](const char* nome, const char* suggerimento = nullptr) {
        auto* l = new QLabel(panDisp);
        l->setObjectName(QString::fromLatin1(nome));
        if (suggerimento) l->setToolTip(QString::fromUtf8(suggerimento));
        return l;
    };
    cmdDisp = new QPushButton(QStringLiteral("Disponibilità ..."), panDisp);
    cmdDisp->setObjectName(QStringLiteral("cmdDisp"));
    // Opens the day-by-day availability, once that window exists.
    cmdDisp->setEnabled(aperture::frmAnaDispGiornaliera.Disponibile());
    connect(cmdDisp, &QPushButton::clicked, this, [this] { cmdDisp_Click(); });
    lblDtaSaldoIni = etichetta("lblDtaSaldoIni");
    lblSaldoIni = etichetta("lblSaldoIni", "Saldo fine mese precedente per la risorsa corrente");
    lblDtaSaldoFin = etichetta("lblDtaSaldoFin");
    lblSaldoFin = etichetta("lblSaldoFin", "Saldo di fine mese per la risorsa corrente");
    lblDataOggi = etichetta("lblDataOggi");
    lblSaldo = etichetta("lblSaldo", "Saldo complessivo per la risorsa corrente");
    for (QLabel* l : {lblSaldoIni, lblSaldoFin, lblSaldo})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* riga = new QHBoxLayout(panDisp);
    riga->setContentsMargins(4, 2, 4, 2);
    riga->addWidget(cmdDisp);
    riga->addStretch();
    for (QLabel* l :
         {lblDtaSaldoIni, lblSaldoIni, lblDtaSaldoFin, lblSaldoFin, lblDataOggi, lblSaldo})
        riga->addWidget(l);
}

void frmMain::CreaStato(QWidget* contenitore) {
    panHelp = new QFrame(contenitore);
    panHelp->setObjectName(QStringLiteral("panHelp"));
    static_cast<QFrame*>(panHelp)->setFrameShape(QFrame::StyledPanel);
    lblHelp = new QLabel(panHelp);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblDay = new QLabel(panHelp);
    lblDay->setObjectName(QStringLiteral("lblDay"));
    // The bar starts hidden and has the same stretch as lblHelp. A hidden widget takes no room in
    // the layout, so showing one and hiding the other lets them trade places while lblDay stays at
    // the right.
    Progress = new QProgressBar(panHelp);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(false);
    Progress->hide();
    auto* riga = new QHBoxLayout(panHelp);
    riga->setContentsMargins(4, 1, 4, 1);
    riga->addWidget(lblHelp, 1);
    riga->addWidget(Progress, 1);
    riga->addWidget(lblDay);
}

void frmMain::CreaStop() {
    // A child of the window itself and outside every layout, so MostraBollaStop can move it freely
    // over the grid.
    picStop = new QFrame(this);
    picStop->setObjectName(QStringLiteral("picStop"));
    picStop->setFrameShape(QFrame::Box);
    picStop->setAutoFillBackground(true);
    QPalette p = picStop->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 225));
    p.setColor(QPalette::WindowText, QColor(192, 0, 0));
    picStop->setPalette(p);
    lblStop = new QLabel(QStringLiteral("STOP"), picStop);
    lblStop->setObjectName(QStringLiteral("lblStop"));
    QFont f = lblStop->font();
    f.setBold(true);
    lblStop->setFont(f);
    auto* l = new QHBoxLayout(picStop);
    l->setContentsMargins(6, 3, 6, 3);
    l->addWidget(lblStop);
    picStop->hide();

    Tempo = new QTimer(this);
    Tempo->setObjectName(QStringLiteral("Tempo"));
    // The interval doubles as the bubble's state: 60000 means none is due to end, 3000 means one
    // is showing. The tick each minute does nothing, because Tempo_Timer acts on 3000 alone.
    Tempo->setInterval(60000);
    connect(Tempo, &QTimer::timeout, this, &frmMain::Tempo_Timer);
    Tempo->start();
}

void frmMain::Tempo_Timer() {
    // Only the stop bubble's own interval ends it.
    if (Tempo->interval() == 3000) NascondiBollaStop();
}

// The active cell is passed as two corners: for row 5, column 3 the call gets 2, 4, 3, 5. The
// position comes back in twips relative to the grid, is turned into pixels and then mapped to the
// window, because picStop is the window's child.
void frmMain::MostraBollaStop(const QString& testo) {
    const int r = grd->RigaAttiva(), c = grd->ColonnaAttiva();
    long x = 0, y = 0, larghezza = 0, altezza = 0;
    bool visibile = false;
    grd->RettangoloSchermo(c - 1, r - 1, c, r, x, y, larghezza, altezza, visibile);
    const QPoint angolo = grd->mapTo(this, QPoint(grd->PixelDaTwips(x), grd->PixelDaTwips(y)));
    picStop->move(angolo);
    lblStop->setText(testo);
    // Resized after the text is set, so the frame fits the new message and not the one before.
    picStop->adjustSize();
    picStop->raise();
    picStop->show();
    // Restarting gives each message its full time: a second one shown 2 seconds after the first
    // stays until second 5.
    Tempo->stop();
    Tempo->setInterval(3000);
    Tempo->start();
}

// Can be called with no bubble showing; it then just restarts the minute. Without the return to
// 60000 the timer would keep firing every 3 seconds.
void frmMain::NascondiBollaStop() {
    if (!picStop->isHidden()) picStop->hide();
    Tempo->stop();
    Tempo->setInterval(60000);
    Tempo->start();
}

void frmMain::Form_Load() {
    try {
        CaricaImmagine(imgHPSfondo, QStringLiteral("HPback.jpg"));
        // Sets the starting day of the home page's alerts, as returned by the day watcher whose
        // Cambiato signal the constructor has connected to NuovoGiorno.
        DataAvvisi = GiornoCorrente::Istanza().Controlla();
        // Filling the combo selects its first entry: not a choice of the user.
        bCambioLista = true;
        CaricaAnni(Lista(cboAnno));
        bCambioLista = false;
        InizializzaGriglia(grd);
        CaricaPosizioneForm(this, FileImpostazioni(), !DatiArchivio().bWinRepos);

        // The zoom of the last session; a value the register does not take
        // leaves it as it is.
        IniSezione(QStringLiteral("Application"));
        // With no stored value the zoom is 100. Both ends of the range are accepted: 400 is
        // applied, 401 is ignored.
        const qint32 scala = IniLeggiLong(QStringLiteral("Scale"), 100);
        if (scala >= 25 && scala <= 400) grd->ZoomFoglio(scala);

        // The drawn button of the pick-list columns; the grid editing places
        // and shows it.
        grd->CreaOggetto(F1Book::OggettoPulsante, 0, 0, 1, 1, IDPulsante);
        // The name, text and visibility are set through IDPulsante, so these calls must follow
        // CreaOggetto.
        grd->NomeOggetto(IDPulsante, QStringLiteral("Pulsante"));
        grd->TestoOggetto(IDPulsante, QStringLiteral(" "));
        grd->OggettoVisibile(IDPulsante, false);
    } catch (...) {
        // If filling the years throws, the flag would stay set and later choices by the user would
        // pass for changes made by code.
        bCambioLista = false;
        GestioneErrore(QStringLiteral("frmMain!Load"));
    }
}

bool frmMain::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QMainWindow::event(e);
}

// Runs at every activation of the window. The focus goes to the grid only while the register panel
// is visible, so the home page keeps its own. The wheel hook waits for the first activation, and
// the flag keeps later ones from adding it again.
void frmMain::Form_Activate() {
    if (panMain->isVisible()) grd->setFocus();
    if (!bRotellaAgganciata) {
        AgganciaRotella(this);
        bRotellaAgganciata = true;
    }
}

void frmMain::Form_KeyDown(int& KeyCode, int Shift) {
    if (DatiArchivio().ModoMain == ModoPrincipale::Registro) {
        // While a cell is being edited in place F2 belongs to the editor.
        if (KeyCode == grid::TastoF2 && bModificaInCorso)
            KeyCode = 0;
        else
            grd_KeyDown(KeyCode, Shift);
    }
    // Tested in both modes and after grd_KeyDown, so a code that the grid has set to 0 no longer
    // matches. Both bits are required: a Shift of 6 or 7 passes, 2 or 4 alone does not.
    if (KeyCode == grid::TastoF8 && (Shift & 2) && (Shift & 4))
        MessaggioSemplice(QStringLiteral("F5"));
}

void frmMain::Form_KeyPress(int& KeyAscii) {
    // The characters typed in the in-place editor; the grid itself hands
    // the others to grd_KeyPress.
    if (DatiArchivio().ModoMain == ModoPrincipale::Registro && bModificaInCorso) {
        grd_KeyPress(KeyAscii);
        // A character set to 0 goes no further, so no edit start follows from it. A refusal left
        // standing would hit some later, unrelated one.
        if (KeyAscii == 0) bAnnullaInizioModifica = false;
    }
}

void frmMain::closeEvent(QCloseEvent* e) {
    // A false result must leave the window fully usable, so Form_Unload gives it before it undoes
    // or writes anything of its own beyond the row.
    if (!Form_Unload()) {
        e->ignore();
        return;
    }
    e->accept();
    Unica::Dimentica(this);
}

bool frmMain::Form_Unload() {
    // Declared outside the try so that it outlives the catch, and left empty until the row check
    // has passed: a refused close shows no hourglass.
    std::optional<win::Clessidra> clessidra;
    try {
        // Restored first, so that a window kept open by the row check is in view and the position
        // saved below is not that of a minimized window.
        if (isMinimized()) showNormal();

        // A row that cannot be stored keeps the window open; SalvaRec has
        // said why.
        SalvaRec();
        // A row number still set after SalvaRec means the row is pending. This is the one path
        // that returns false; it leaves before the wheel hook is released and the archive is
        // closed.
        if (RigaInModifica != 0) return false;

        SganciaRotella();
        bRotellaAgganciata = false;
        clessidra.emplace();
        QCoreApplication::processEvents();

        SalvaPosizioneForm(this, FileImpostazioni());
        IniSezione(QStringLiteral("Application"));
        // Written under the key that Form_Load reads, with a leading space for non-negative
        // numbers: 125 is stored as " 125".
        const int scala = grd->ZoomFoglio();
        IniScrivi(QStringLiteral("Scale"),
                  (scala >= 0 ? QStringLiteral(" ") : QString()) + QString::number(scala));

        // Comes after SalvaRec, because the pending row has to be stored while the archive is
        // still open.
        ChiusuraArchivio(true);

        // The program ends with this window: every other one goes first.
        hide();
        // The windows are collected before the first one is closed, since closing changes the list
        // of top-level widgets. Closing one may also destroy another, whose guarded pointer then
        // reads null and is skipped.
        QList<QPointer<QWidget>> altre;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && !w->isAncestorOf(this)) altre << w;
        for (const QPointer<QWidget>& w : altre) {
            QCoreApplication::processEvents();
            if (w) w->close();
        }
    } catch (...) {
        // An exception skips the remaining steps, is reported, and the window still closes, as the
        // function goes on to return true.
        GestioneErrore(QStringLiteral("frmMain!unload"));
    }
    // Also valid when the hourglass was not yet created, as after an exception in SalvaRec.
    clessidra.reset();
    win::TogliClessidra();
    return true;
}
