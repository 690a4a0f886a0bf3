/*
 * Builds the main window in code and keeps it in step with the settings held by the engine. The
 * constructor creates the widgets and hooks the engine's callbacks; FormCreate must then load the
 * settings and apply them before the window is used. Actions follow one pattern: change the
 * settings in memory, then call the methods that derive layout, texts and register from them.
 * Imposta_Registro sets the shape of the register and Aggiorna_Registro fills it, so they run in
 * that order. The settings are written out when the window closes.
 */
#include "calculator/FCalcolatrice.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "calculator/A_DBStringGrid.h"
#include "calculator/AnteprimaTasti.h"
#include "calculator/Disposizione.h"
#include "calculator/FCalcolatriceCambio.h"
#include "calculator/FCalcolatriceEMail.h"
#include "calculator/FCalcolatriceNastro.h"
#include "calculator/HighlightLabel.h"
#include "calculator/Immagine.h"
#include "calculator/Servizi.h"

// Design sizes of the parts of the window.
namespace {
constexpr int ALTEZZA_GEN = 117;       // pnlGen
constexpr int LARGHEZZA_DISPLAY = 303;  // pnlRisultato
constexpr int LARGHEZZA_TASTIERA = 160;
constexpr int ALTEZZA_BANNER = 62;
constexpr int ALTO_GEN = 2;  // pnlGen's top

QPixmap Immagine_Risorsa(const char* nome) {
    // The resources are initialised before the path is opened, since a picture that is not found
    // gives only a null pixmap and no error.
    Inizializza_Risorse();
    return QPixmap(QStringLiteral(":/zoqcalc/") + nome);
}

// An icon of the window with its picture, in design pixels.
TImmagine* Icona(QWidget* padre, const char* nome, const char* risorsa, int x, int y,
                 int larghezza) {
    // Each icon is 16 design pixels high, so callers choose only its width.
    auto* i = new TImmagine(padre);
    i->setObjectName(QLatin1String(nome));
    i->setPixmap(Immagine_Risorsa(risorsa));
    i->setScaledContents(true);
    Metti(i, x, y, larghezza, 16);
    return i;
}
}  // namespace

QPoint Posizione_Iniziale(const TImpostazioni& imp, const QSize& finestra, const QRect& schermo) {
    const int w = schermo.width(), h = schermo.height();
    // Without a valid saved place the window is centred. An outer width of 320 on a screen 1920
    // wide gives (1920 - 320 - 1) / 2 = 799.
    if (!imp.Posizione_Valida) return {(w - finestra.width() - 1) / 2, (h - finestra.height() - 1) / 2};
    // The whole window, title bar and border too, must fit.
    auto lato = [](int salvato, int spazio, int finestra) {
        // Works on one axis at a time. With 1920 of space and a window of 480, a saved 1440 just
        // fits and is kept, 1500 would end at 1980 and becomes 1920 - 480 - 1 = 1439, and a
        // negative place becomes 0.
        if (salvato < 0) return 0;
        return spazio >= salvato + finestra ? salvato : spazio - finestra - 1;
    };
    return {lato(imp.Ultima_pos_Left, w, finestra.width()),
            lato(imp.Ultima_pos_Top, h, finestra.height())};
}

TfrmCalcolatrice::TfrmCalcolatrice(const TConfigurazione& config, QWidget* parent)
    : QWidget(parent), Config(config) {
    setObjectName(QStringLiteral("frmCalcolatrice"));
    setAttribute(Qt::WA_QuitOnClose);
    Imposta_Carattere_Finestra(this);
    setWindowTitle(Config.NOME_PROGRAMMA);
    setWindowIcon(QPixmap::fromImage(Config.Logo.isNull() ? QImage(":/zoqcalc/LOGO") : Config.Logo));

    pnlGen = new QWidget(this);
    pnlGen->setObjectName(QStringLiteral("pnlGen"));
    Metti(pnlGen, 0, ALTO_GEN, 469, ALTEZZA_GEN);
    // The three builders need pnlGen as parent. The widget pointers have no initial value, so
    // nothing may use them before these calls have run.
    Crea_Display();
    Crea_Tastiera();
    Crea_Icone_Finestra();

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(100);
    connect(Timer, &QTimer::timeout, this, &TfrmCalcolatrice::TimerTimer);

    // The callbacks are set only after the labels and the grid exist, because they write to them.
    // They capture this window, which is why the destructor clears them.
    Motore.Mostra_Display = [this] { Mostra_Display(); };
    Motore.Aggiorna_Registro = [this] { Aggiorna_Registro(); };
    anteprima = new Anteprima_Tasti(this, [this](QKeyEvent* e) { return Tasto(e); });
}

// Deleting a dialog takes it off this window's list of children, so the base destructor does not
// delete it a second time. The frm pointers are not reset, and nothing may use them from here on.
TfrmCalcolatrice::~TfrmCalcolatrice() {
    // The dialogs go first: closing, they still read and write this window's
    // settings, which go before its child widgets do.
    qDeleteAll(findChildren<QDialog*>(Qt::FindDirectChildrenOnly));
    // The engine outlives the labels its callbacks write.
    Motore.Mostra_Display = nullptr;
    Motore.Aggiorna_Registro = nullptr;
}

void TfrmCalcolatrice::Crea_Display() {
    pnlRisultato = new QFrame(pnlGen);
    pnlRisultato->setObjectName(QStringLiteral("pnlRisultato"));
    pnlRisultato->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlRisultato->setLineWidth(1);
    pnlRisultato->setAutoFillBackground(true);
    pnlRisultato->setFocusPolicy(Qt::StrongFocus);
    // Children without a font of their own inherit this bold one. The labels below set theirs
    // through Carattere_Pixel, which fixes the weight explicitly, so the ones asked for as not
    // bold stay that way.
    QFont grassetto = font();
    grassetto.setBold(true);
    pnlRisultato->setFont(grassetto);
    Metti(pnlRisultato, 2, 0, LARGHEZZA_DISPLAY, 100);
    // Child positions count from the outer edge of the frame, so the border is added after scaling
    // and is not scaled itself. With a border of 1, a design x of 20 lands on 21 at 96 dots per
    // inch and on 31 at 144.
    const int bordo = pnlRisultato->frameWidth();
    // Places a control of the display in design pixels inside its border.
    auto dentro = [bordo](QWidget* w, int x, int y, int larghezza, int altezza) {
        w->setGeometry(Px(w, x) + bordo, Px(w, y) + bordo, Px(w, larghezza), Px(w, altezza));
    };

    pnlIcone = new QFrame(pnlRisultato);
    pnlIcone->setObjectName(QStringLiteral("pnlIcone"));
    pnlIcone->setAutoFillBackground(true);
    pnlIcone->setGeometry(bordo, bordo, Px(this, 20), pnlRisultato->height() - 2 * bordo);
    auto icona = [this](const char* nome, const char* risorsa, int alto) {
        return Icona(pnlIcone, nome, risorsa, 2, alto, 16);
    };
    // The icons stand 19 design pixels apart, 16 of picture and 3 of gap. Nascondi_Mail relies on
    // the slots at 59 and 78.
    imgNastro = icona("imgNastro", "ICONA_NASTRO", 2);
    imgCopia = icona("imgCopia", "ICONA_COPIA", 21);
    imgIncolla = icona("imgIncolla", "ICONA_INCOLLA", 40);
    imgMail = icona("imgMail", "ICONA_MAIL", 59);
    imgCambioConv = icona("imgCambioConv", "ICONA_CAMBIO", 78);
    connect(imgNastro, &TImmagine::Clic, this, &TfrmCalcolatrice::Mostra_Nastro);
    connect(imgNastro, &TImmagine::Doppio_Clic, this, &TfrmCalcolatrice::Mostra_Nastro);
    connect(imgCambioConv, &TImmagine::Clic, this, &TfrmCalcolatrice::Cambia_Conversione);
    // The double click is connected to the same step as the single one, so it too moves the
    // conversion on.
    connect(imgCambioConv, &TImmagine::Doppio_Clic, this, &TfrmCalcolatrice::Cambia_Conversione);
    connect(imgCopia, &TImmagine::Clic, this, [this] {
        Motore.Copia_Valore();
        Invia(QChar(), 0);
    });
    connect(imgIncolla, &TImmagine::Clic, this, [this] {
        Motore.Incolla_Valore();
        Invia(QChar(), 0);
    });
    connect(imgMail, &TImmagine::Clic, this, &TfrmCalcolatrice::Mostra_Email);

    dbsgRegInt = new TA_DBStringGrid(pnlRisultato);
    dbsgRegInt->setObjectName(QStringLiteral("dbsgRegInt"));
    dbsgRegInt->setFrameShape(QFrame::NoFrame);
    dbsgRegInt->setShowGrid(false);
    dbsgRegInt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dbsgRegInt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dbsgRegInt->setSelectionMode(QAbstractItemView::NoSelection);
    dbsgRegInt->setFocusPolicy(Qt::NoFocus);
    dbsgRegInt->setColumnCount(2);
    dbsgRegInt->setColumnWidth(0, Px(this, 229));
    dbsgRegInt->setColumnWidth(1, Px(this, 50));
    // The header does not make a section smaller than its minimum. Lowering the minimum first lets
    // the rows keep 14 design pixels, whatever the style's own minimum is.
    dbsgRegInt->verticalHeader()->setMinimumSectionSize(1);
    dbsgRegInt->verticalHeader()->setDefaultSectionSize(Px(this, 14));
    dbsgRegInt->Colonna_espansa = 1;
    dentro(dbsgRegInt, 20, 0, 279, 45);
    // The scheme is looked up at each drawing, so a new scheme shows with the next repaint and no
    // colour has to be stored in the cells. With no matching scheme the index is -1 and an invalid
    // colour is passed. The selected and focus bits are removed, so the register looks the same in
    // every state.
    dbsgRegInt->OnDrawCell = [this](QPainter* p, int c, int r, const QRect& rect, int stato) {
        const int i = Colorazione_Attuale();
        const QColor cifre = i >= 0 ? Colore_Qt(Colorazioni[i].Colore_Cifre) : QColor();
        dbsgRegInt->Disegna_Cella(p, c, r, rect,
                                  stato & ~(Stato_Cella::Selezionata | Stato_Cella::Fuoco),
                                  Cella_Destra, 0, cifre, QColor(), -1);
    };

    auto etichetta = [&](const char* nome, int px, bool grassetto_on, Qt::Alignment allinea) {
        auto* l = new QLabel(pnlRisultato);
        l->setObjectName(QLatin1String(nome));
        l->setFont(Carattere_Pixel(this, px, grassetto_on));
        l->setAlignment(allinea | Qt::AlignVCenter);
        return l;
    };
    lblRisultato = etichetta("lblRisultato", 16, true, Qt::AlignRight);
    lblRisultato->setAutoFillBackground(true);
    dentro(lblRisultato, 22, 74, 229, 20);
    lblValPrinc = etichetta("lblValPrinc", 12, false, Qt::AlignLeft);
    dentro(lblValPrinc, 279, 59, 22, 16);
    lblRisultatoConv = etichetta("lblRisultatoConv", 11, false, Qt::AlignRight);
    dentro(lblRisultatoConv, 22, 77, 229, 15);
    lblValSec = etichetta("lblValSec", 11, false, Qt::AlignLeft);
    dentro(lblValSec, 274, 77, 25, 15);
    for (QLabel* l : {lblRisultatoConv, lblValSec}) {
        QPalette colori = l->palette();
        colori.setColor(QPalette::WindowText, Qt::gray);
        l->setPalette(colori);
    }

    pnlSplash = new QFrame(pnlRisultato);
    pnlSplash->setObjectName(QStringLiteral("pnlSplash"));
    pnlSplash->setAutoFillBackground(true);
    QPalette bianco = pnlSplash->palette();
    bianco.setColor(QPalette::Window, Qt::white);
    pnlSplash->setPalette(bianco);
    // This place is provisional: showEvent stretches the panel over the whole inside of the
    // display before showing it.
    dentro(pnlSplash, 33, 24, 90, 52);
    imgSplash = new QLabel(pnlSplash);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    imgSplash->setAlignment(Qt::AlignCenter);
    imgSplash->setPixmap(QPixmap::fromImage(Config.Logo));
    pnlSplash->hide();

    // A double click on the display changes the window size.
    for (QWidget* w : {static_cast<QWidget*>(pnlRisultato), static_cast<QWidget*>(lblRisultato),
                       static_cast<QWidget*>(lblValPrinc), static_cast<QWidget*>(lblRisultatoConv),
                       static_cast<QWidget*>(lblValSec), dbsgRegInt->viewport()})
        w->installEventFilter(this);
}

QToolButton* TfrmCalcolatrice::Pulsante(const char* nome, int riga, int sinistra, int larghezza) {
    // Tops of the five key rows, 20 apart for keys 19 high, which leaves a gap of one design
    // pixel. The row passed in must be from 0 to 4.
    static const int alti[] = {1, 21, 41, 61, 81};
    auto* b = new QToolButton(pnlTastiera);
    b->setObjectName(QLatin1String(nome));
    // A key that took the focus on a click would move it away from the display, where showEvent
    // puts it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(Px(this, 14), Px(this, 14)));
    Metti(b, sinistra, alti[riga], larghezza, 19);
    pulsanti << b;
    return b;
}

void TfrmCalcolatrice::Crea_Tastiera() {
    pnlTastiera = new QFrame(pnlGen);
    pnlTastiera->setObjectName(QStringLiteral("pnlTastiera"));
    Metti(pnlTastiera, 308, 0, LARGHEZZA_TASTIERA, 101);
    QFont cifre = font();
    cifre.setBold(true);

    // Digits, comma and equals send the first character of their caption.
    struct Cifra {
        const char* nome;
        const char* testo;
        int riga, sinistra;
    };
    static const Cifra cifre_tasti[] = {
        {"btn7", "7", 0, 33},  {"btn8", "8", 0, 65},      {"btn9", "9", 0, 97},
        {"btn4", "4", 1, 33},  {"btn5", "5", 1, 65},      {"btn6", "6", 1, 97},
        {"btn1", "1", 2, 33},  {"btn2", "2", 2, 65},      {"btn3", "3", 2, 97},
        {"btn0", "0", 3, 33},  {"btnVirgola", ",", 3, 65}, {"btnUguale", "=", 3, 97}};
    for (const Cifra& c : cifre_tasti) {
        QToolButton* b = Pulsante(c.nome, c.riga, c.sinistra, 30);
        b->setText(QLatin1String(c.testo));
        b->setFont(cifre);
        // The caption is read at the click and not captured here, so a caption changed later also
        // changes what is sent. It must never be empty, because its first character is taken
        // unchecked.
        connect(b, &QToolButton::clicked, this, [this, b] { Invia(b->text().at(0), 0); });
    }

    // The function keys: a picture, and what they send.
    struct Funzione {
        const char* nome;
        const char* immagine;
        int riga, sinistra, larghezza;
        char carattere;
        quint16 virtuale;
    };
    static const Funzione funzioni[] = {
        {"btnCe", "TASTO_CE", 0, 1, 30, ' ', 0},
        {"btnDiviso", "TASTO_DIVISO", 0, 129, 30, ':', 0},
        {"btnBack", "TASTO_BACK", 1, 1, 30, 0, Tasto_Backspace},
        {"btnPer", "TASTO_PER", 1, 129, 30, 'x', 0},
        {"btnPerc", nullptr, 2, 1, 30, '%', 0},
        {"btnPiu", "TASTO_PIU", 2, 129, 30, '+', 0},
        {"btnCambioSegno", "TASTO_SEGNO", 3, 1, 30, 0, Tasto_Fine},
        {"btnMeno", "TASTO_MENO", 3, 129, 30, '-', 0},
        {"btnAggIVA", nullptr, 4, 33, 47, 0, Tasto_PagSu},
        {"btnTogliIVA", nullptr, 4, 82, 45, 0, Tasto_PagGiu}};
    // Each entry carries either a character or a virtual key, and the other is zero. A zero
    // character becomes a null QChar, so btnBack sends only Tasto_Backspace while btnPiu sends '+'
    // with key 0. An entry without a picture shows its character as caption; the two VAT keys have
    // neither and get no face here.
    for (const Funzione& f : funzioni) {
        QToolButton* b = Pulsante(f.nome, f.riga, f.sinistra, f.larghezza);
        if (f.immagine)
            b->setIcon(Immagine_Risorsa(f.immagine));
        else if (f.carattere)
            b->setText(QString(QChar(f.carattere)));
        b->setFont(cifre);
        const QChar c = f.carattere ? QChar(f.carattere) : QChar();
        const quint16 vk = f.virtuale;
        connect(b, &QToolButton::clicked, this, [this, c, vk] { Invia(c, vk); });
    }
    // The loop keeps no pointers, so the two keys are found again by object name. The names must
    // match the table above, because a failed search gives null and the next line uses the result
    // unchecked.
    btnAggIVA = pnlTastiera->findChild<QToolButton*>(QStringLiteral("btnAggIVA"));
    btnTogliIVA = pnlTastiera->findChild<QToolButton*>(QStringLiteral("btnTogliIVA"));
    for (QToolButton* b : {btnAggIVA, btnTogliIVA}) b->setIconSize(QSize(Px(this, 36), Px(this, 14)));

    QToolButton* btnProp = Pulsante("btnProp", 4, 1, 30);
    btnProp->setIcon(Immagine_Risorsa("TASTO_PROP"));
    connect(btnProp, &QToolButton::clicked, this, &TfrmCalcolatrice::Mostra_Opzioni);
    QToolButton* btnHelp = Pulsante("btnHelp", 4, 129, 30);
    btnHelp->setIcon(Immagine_Risorsa("TASTO_HELP"));
    // Contesto_Guida is read at the click, so the guide follows a language changed after the
    // window was built.
    connect(btnHelp, &QToolButton::clicked, this, [this] { Mostra_Guida(Contesto_Guida); });
}

void TfrmCalcolatrice::Crea_Icone_Finestra() {
    hglLink = Nuovo_Collegamento(pnlGen, "hglLink", Carattere_Pixel(this, 12, true),
                                 QColor(0, 0, 128), Qt::AlignCenter);
    Metti(hglLink, 80, 101, 286, 13);
    // Aggiorna_Link changes the address with the size of the window, so it is read at the click
    // instead of being captured by value.
    connect(hglLink, &THighlightLabel::Clic, this, [this] { Apri_Browser(Indirizzo_Link); });

    auto icona = [this](const char* nome, const char* risorsa, int larghezza) {
        // The icons start at the left edge with only their height settled: 117 - 16 puts them at
        // 101, on the bottom of pnlGen. Imposta_Dimensioni moves those it shows to their place
        // from the right.
        return Icona(pnlGen, nome, risorsa, 0, ALTEZZA_GEN - 16, larghezza);
    };
    imgChiuso = icona("imgChiuso", "DIM_CHIUSO", 16);
    imgAperto = icona("imgAperto", "DIM_APERTO", 16);
    imgSenzaBanner = icona("imgSenzaBanner", "DIM_SENZA_BANNER", 16);
    imgTopMost = icona("imgTopMost", "PRIMO_PIANO", 13);
    imgNormal = icona("imgNormal", "NORMALE", 13);
    imgMinimize = icona("imgMinimize", "MINIMIZZA", 13);
    // Pressing a size icon leads to the view given here as banner, then keypad. Imposta_Dimensioni
    // shows the icon whose target is the next step, so these values must agree with the cycle in
    // Cambia_Dimensione.
    connect(imgSenzaBanner, &TImmagine::Premuto, this, [this] { Imposta_Vista(0, 1); });
    connect(imgChiuso, &TImmagine::Premuto, this, [this] { Imposta_Vista(0, 0); });
    connect(imgAperto, &TImmagine::Premuto, this, [this] { Imposta_Vista(1, 1); });
    // The icon shown tells the present state and a press reverses it: imgTopMost is visible while
    // the window stays on top, so it passes 0.
    connect(imgTopMost, &TImmagine::Premuto, this, [this] { Imposta_Stay_on_top(0); });
    connect(imgNormal, &TImmagine::Premuto, this, [this] { Imposta_Stay_on_top(1); });
    connect(imgMinimize, &TImmagine::Clic, this, &QWidget::showMinimized);

    bvlBanner = new QFrame(this);
    bvlBanner->setObjectName(QStringLiteral("bvlBanner"));
    bvlBanner->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    imgBanner = new TImmagine(this);
    imgBanner->setObjectName(QStringLiteral("imgBanner"));
    imgBanner->setPixmap(QPixmap::fromImage(Config.Banner));
    connect(imgBanner, &TImmagine::Clic, this, [this] { Apri_Browser(Config.LINK_BANNER); });
}

bool TfrmCalcolatrice::FormCreate() {
    Imposta_Titolo_Applicazione(Config.NOME_PROGRAMMA);
    setWindowTitle(Config.NOME_PROGRAMMA);
    // The settings come first because every step below reads them. A failed language stops the
    // start before anything else is applied, and the caller learns it from the false result.
    Leggi_Impostazioni(Impostazioni(), Config);
    if (!Imposta_Lingua()) {
        Messaggio_Errore_Lingua(Impostazioni().Lingua_attuale);
        return false;
    }
    Contatore_Logo = 0;
    Adatta_Pulsanti();
    Carica_Colorazioni();
    Motore.Nastro.clear();
    Motore.Decimali_Visualizzati = Impostazioni().Cifre_decimali;
    Imposta_Primo_Piano();
    // The size has to be fixed before the window is placed, since centring and the check against
    // the screen edge both use it.
    Imposta_Dimensioni();
    Posiziona_Finestra();
    Aggiorna_Link();
    Imposta_Suggerimenti_IVA();
    Motore.Azzera_Numero(true);
    return true;
}

void TfrmCalcolatrice::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    pnlRisultato->setFocus();
    Imposta_Registro();
    Aggiorna_Registro();  // with the widths of its columns
    Applica_Colorazione();
    // This also runs when Imposta_Primo_Piano shows the window again. The counter is not reset
    // here, so the logo goes on from where it was, and once its time is over it does not return.
    if (Contatore_Logo < Config.Tick_Logo && Config.LOGO_INIZIALE_DISPLAY_ON) {
        pnlIcone->hide();
        pnlSplash->setGeometry(pnlRisultato->contentsRect());
        imgSplash->setGeometry(pnlSplash->rect());
        pnlSplash->show();
        pnlSplash->raise();
        Timer->start();
    } else {
        pnlSplash->hide();
    }
    Nascondi_Mail();
    dbsgRegInt->Adatta_Colonna_Espansa();
}

void TfrmCalcolatrice::TimerTimer() {
    // The timer ticks every 100 ms. With Tick_Logo at 20, twenty ticks raise the counter from 0 to
    // 20 and the next one, after about 2.1 seconds, removes the logo. The counter then stands at
    // 21, which keeps showEvent from starting the logo again.
    if (Contatore_Logo >= Config.Tick_Logo) {
        pnlSplash->hide();
        pnlIcone->show();
        Timer->stop();
    }
    ++Contatore_Logo;
}

void TfrmCalcolatrice::closeEvent(QCloseEvent* e) {
    TImpostazioni& imp = Impostazioni();
    // x() and y() give the corner of the outer frame, which is what Posizione_Iniziale expects,
    // while width() and height() leave the frame out. Saving the whole settings object also keeps
    // the view, on-top and conversion changes made so far only in memory.
    imp.Ultima_pos_Left = x();
    imp.Ultima_pos_Top = y();
    imp.Ultima_pos_Width = width();
    imp.Ultima_pos_Height = height();
    Salva_Impostazioni(imp, Config);
    e->accept();
}

void TfrmCalcolatrice::Mostra_Display() {
    lblRisultato->setText(Motore.Testo_Principale);
    lblRisultatoConv->setText(Motore.Testo_Convertito);
    lblValPrinc->setText(Motore.Valuta_Valore);
    lblValSec->setText(Motore.Valuta_Convertita);
}

void TfrmCalcolatrice::Ridisegna_Valore() {
    try {
        // The engine formats the current value again, so that changed conversion or options
        // settings reach the display without a new entry.
        Motore.Visualizza_Valore(Motore.Valore_Attuale);
    } catch (const Errore_Calcolo&) {
        // The value on the display is already rounded: this cannot fail.
    }
}

void TfrmCalcolatrice::Imposta_Registro() {
    const TImpostazioni& imp = Impostazioni();
    // The switch alone is not enough: a negative Numero_conversione means that no converted value
    // is shown and the register keeps its five rows.
    const bool conversione = imp.Conversione_si_no == 1 && imp.Numero_conversione >= 0;
    const int bordo = pnlRisultato->frameWidth();
    dbsgRegInt->setRowCount(conversione ? 4 : 5);
    // Four rows of 14 need 56 design pixels and five need 70, within the 75 given.
    dbsgRegInt->resize(dbsgRegInt->width(), Px(this, conversione ? 56 : 75));
    // With a conversion the main value moves up to make room for the converted one, whose top is
    // 77. At 96 dots per inch it then covers 56 to 76. Without a conversion it stands at 74.
    const int alto = conversione ? (Dpi_96(this) ? 56 : 61) : 74;
    lblRisultato->move(lblRisultato->x(), Px(this, alto) + bordo);
    lblValPrinc->move(lblValPrinc->x(), Px(this, alto + 4) + bordo);
    lblRisultatoConv->setVisible(conversione);
    lblValSec->setVisible(conversione);
}

void TfrmCalcolatrice::Aggiorna_Registro() {
    const int righe = dbsgRegInt->rowCount();
    const QList<TOperazione>& nastro = Motore.Nastro;
    for (int r = 0; r < righe; ++r) {
        // Lines up the end of the tape with the last row. Five rows and three operations give
        // indexes -2, -1, 0, 1 and 2, so two empty rows come first and the newest operation is at
        // the bottom. The index must be signed for this, and negative ones never reach the tape.
        const qsizetype i = nastro.size() - righe + r;
        const Testo_Riga t = i >= 0 ? Testo_Operazione(nastro[i]) : Testo_Riga();
        dbsgRegInt->Imposta_Cella(0, r, t.Valore);
        dbsgRegInt->Imposta_Cella(1, r, t.Etichetta);
    }
    dbsgRegInt->qt_righe_Nette = righe;
    // The value column reaches the right edge of the main value; a label
    // wider than the room left (a VAT rate with decimals) takes what it needs
    // from it, rather than being cut and drawn against the value.
    const int valori = lblRisultato->geometry().right() + 1 - dbsgRegInt->x() - (Dpi_96(this) ? 2 : 1);
    int etichette = 0;
    const QFontMetrics metrica(dbsgRegInt->font());
    for (int r = 0; r < righe; ++r)
        etichette = std::max(etichette,
                             metrica.horizontalAdvance(dbsgRegInt->Cella(1, r)) + Px(this, 3));
    // At 96 dots per inch the first limit is 251 - 20 - 2 = 229, leaving out the border that both
    // positions share. In a viewport 279 wide, labels needing 43 would allow 235, so 229 stands;
    // labels needing 63 allow only 215, and the value column shrinks to that.
    dbsgRegInt->setColumnWidth(0,
                               std::min(valori, dbsgRegInt->viewport()->width() - 1 - etichette));
    dbsgRegInt->Adatta_Colonna_Espansa();
    dbsgRegInt->viewport()->update();
}

void TfrmCalcolatrice::Nascondi_Mail() {
    const bool mail = Config.UTILIZZA_MAIL_ON;
    imgMail->setVisible(mail);
    // Without the mail icon the conversion icon moves up into its slot, so the column has no hole.
    // Both places are absolute, so repeated calls do no harm.
    imgCambioConv->move(imgCambioConv->x(), Px(this, mail ? 78 : 59));
}

void TfrmCalcolatrice::Cambia_Conversione() {
    TImpostazioni& imp = Impostazioni();
    // Each call goes one step round: off, type 1, type 2, off. Switching on always restarts at
    // type 1, whatever type was left from before.
    if (imp.Conversione_si_no != 1) {
        imp.Conversione_si_no = 1;
        imp.Tipo_conversione = 1;
    } else if (imp.Tipo_conversione == 1) {
        imp.Tipo_conversione = 2;
    } else {
        imp.Conversione_si_no = 0;
    }
    Ridisegna_Valore();
    // The number of rows must be set before the refill, which reads it to choose the tape lines.
    Imposta_Registro();
    Aggiorna_Registro();
    Imposta_Suggerimenti_IVA();
}

// Sizes.

void TfrmCalcolatrice::Imposta_Vista(int banner, int tastiera) {
    Impostazioni().vis_banner = banner;
    Impostazioni().vis_tastiera = tastiera;
    Imposta_Dimensioni();
}

void TfrmCalcolatrice::Mostra_Icona(TImmagine* icona, int sinistra) {
    // The distance is from the right edge of pnlGen to the left edge of the icon, so the panel
    // must already have its new width. In the narrow window at 96 dots per inch, 13 gives 303 - 13
    // = 290.
    icona->move(pnlGen->width() - Px(this, sinistra), icona->y());
    icona->show();
    icona->raise();
}

void TfrmCalcolatrice::Imposta_Dimensioni() {
    const TImpostazioni& imp = Impostazioni();
    const bool banner = imp.vis_banner == 1, tastiera = imp.vis_tastiera == 1;
    // At 96 dots per inch the banner starts at 2 + 117 = 119, which is also the full height
    // without it. With the banner the height is 119 + 62 = 181.
    const int alto_banner = Px(this, ALTO_GEN + ALTEZZA_GEN);
    const int altezza = alto_banner + (banner ? Px(this, ALTEZZA_BANNER) : 0);
    bvlBanner->setVisible(banner);
    imgBanner->setVisible(banner);

    int larghezza;
    if (tastiera) {
        larghezza = Px(this, LARGHEZZA_DISPLAY + LARGHEZZA_TASTIERA + 4 + (Dpi_96(this) ? 0 : 2));
        pnlGen->resize(larghezza, pnlGen->height());
    } else {
        larghezza = Px(this, LARGHEZZA_DISPLAY + 1);
        pnlGen->resize(Px(this, LARGHEZZA_DISPLAY), pnlGen->height());
    }
    pnlTastiera->setVisible(tastiera);
    // The size is fixed, so the user changes it only through the views and not by dragging the
    // border.
    setFixedSize(larghezza, altezza);
    bvlBanner->setGeometry(0, alto_banner, larghezza, Px(this, 2));
    imgBanner->setGeometry(0, alto_banner, larghezza, Px(this, ALTEZZA_BANNER));
    bvlBanner->raise();

    // All three are hidden first, so at most one is left visible after a change of view, and none
    // where resizing is switched off.
    for (TImmagine* i : {imgSenzaBanner, imgChiuso, imgAperto}) i->hide();
    if (Config.RIDIMENSIONAMENTO_ON) {
        if (banner && tastiera)
            Mostra_Icona(imgSenzaBanner, 52);
        else if (tastiera)
            Mostra_Icona(imgChiuso, 52);
        else
            Mostra_Icona(Config.BANNER_PRESENTE_ON ? imgAperto : imgSenzaBanner, 53);
    }
    const bool sopra = imp.Stay_on_top == 1;
    imgTopMost->setVisible(sopra);
    imgNormal->setVisible(!sopra);
    Mostra_Icona(sopra ? imgTopMost : imgNormal, 30);
    Mostra_Icona(imgMinimize, 13);
    // The link ends before the icons, also in the narrow window.
    const int icone = pnlGen->width() - Px(this, Config.RIDIMENSIONAMENTO_ON ? 53 : 30);
    // In the narrow window at 96 dots per inch the icons begin at 303 - 53 = 250, so the link gets
    // 250 - 84 = 166 and ends at 246, four pixels before them. In the wide one 330 would be free
    // and the design width of 286 holds.
    hglLink->resize(qMin(Px(this, 286), icone - Px(this, 80 + 4)), hglLink->height());
    Aggiorna_Link();
}

void TfrmCalcolatrice::Cambia_Dimensione() {
    if (!Config.RIDIMENSIONAMENTO_ON) return;
    const TImpostazioni& imp = Impostazioni();
    // Goes from everything shown to no banner, then to the display alone, then back to everything.
    // Without a banner in the configuration the last step only brings back the keypad, so the
    // window alternates between two sizes.
    if (imp.vis_tastiera == 1 && imp.vis_banner == 1)
        Imposta_Vista(0, 1);
    else if (imp.vis_tastiera == 1)
        Imposta_Vista(0, 0);
    else if (Config.BANNER_PRESENTE_ON)
        Imposta_Vista(1, 1);
    else
        Imposta_Vista(0, 1);
}

void TfrmCalcolatrice::Aggiorna_Link() {
    const TImpostazioni& imp = Impostazioni();
    // The short text and its address serve only the view with neither banner nor keypad. Both are
    // chosen by the same test, so the text shown and the address opened belong together.
    const bool grande = imp.vis_banner == 1 || imp.vis_tastiera == 1;
    hglLink->setText(grande ? Config.SCRITTE_LINK_GRANDE : Config.SCRITTE_LINK_PICCOLO);
    Indirizzo_Link = grande ? Config.INDIRIZZO_LINK_GRANDE : Config.INDIRIZZO_LINK_PICCOLO;
}

void TfrmCalcolatrice::Adatta_Pulsanti() {
    // The pictures of the keys follow the screen's scale, set with the keys.
}

void TfrmCalcolatrice::Imposta_Stay_on_top(int valore) {
    Impostazioni().Stay_on_top = valore;
    // Recomputing the layout swaps the on-top icon; the window flag itself is changed by the call
    // after it.
    Imposta_Dimensioni();
    Imposta_Primo_Piano();
}

void TfrmCalcolatrice::Imposta_Primo_Piano() {
    const bool sopra = Impostazioni().Stay_on_top == 1;
    // Leaving when the flag already agrees spares the window a needless hide and show. Visibility
    // is read before the change, because afterwards it would be false; at the start the window is
    // still hidden and stays so.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == sopra) return;
    const bool visibile = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, sopra);
    if (visibile) show();  // a change of flags hides the window
}

void TfrmCalcolatrice::Posiziona_Finestra() {
    const QScreen* schermo = QGuiApplication::primaryScreen();
    if (!schermo) return;
    // Before the window is on the screen its frame is not known yet: it is
    // placed again once it is (moveEvent).
    Cornice_Da_Misurare = frameGeometry().size() == size();
    move(Posizione_Iniziale(Impostazioni(), frameGeometry().size(), schermo->geometry()));
}

void TfrmCalcolatrice::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // Once the frame is known, Posiziona_Finestra clears the mark before it moves the window, so
    // the move event that follows stops here and the two do not call each other without end.
    if (!Cornice_Da_Misurare || frameGeometry().size() == size()) return;
    Posiziona_Finestra();
}

void TfrmCalcolatrice::Porta_Avanti() {
    // Only the minimized bit is cleared, so a window in another state keeps it.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

// The other windows.

// A dialog is created on first use, kept, placed over the window and shown
// modal.
template <class Dialogo>
static void Apri(TfrmCalcolatrice* finestra, Dialogo*& dialogo) {
    // The pointer is taken by reference, so the new dialog is stored in the window's own member
    // and found there next time.
    if (!dialogo) dialogo = new Dialogo(finestra);
    Posiziona_Form(finestra, dialogo);
    dialogo->exec();
}

void TfrmCalcolatrice::Mostra_Opzioni() {
    Apri(this, frmCambio);
    // exec() returns only when the dialog is closed, so the new options are already in the
    // settings here.
    Riapplica_Dopo_Opzioni();
}

void TfrmCalcolatrice::Riapplica_Dopo_Opzioni() {
    Ridisegna_Valore();
    // A language that cannot be set ends the program, and the remaining steps are skipped rather
    // than run on a window without its texts.
    if (!Imposta_Lingua()) {
        Termina_Per_Lingua(Impostazioni().Lingua_attuale);
        return;
    }
    Imposta_Primo_Piano();
    Imposta_Registro();
    Aggiorna_Registro();
    Applica_Colorazione();
    Imposta_Suggerimenti_IVA();
}

void TfrmCalcolatrice::Mostra_Nastro() {
    Apri(this, frmNastro);
    // The register shows the end of the same tape, so it is filled again in case the tape was
    // changed in that window.
    Aggiorna_Registro();
}

void TfrmCalcolatrice::Mostra_Email() { Apri(this, frmEmail); }
