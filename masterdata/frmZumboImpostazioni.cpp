/*
 * Runs a first-time setup wizard of six pages stacked in one place, which collects the bank
 * accounts, their credit cards, the cash and the kind of use of a new archive. cmdContinua_Click
 * acts on pagina_, the page now shown: pages with input go through ContinuaConti, ContinuaCarta or
 * ContinuaCassa, which check it and either stay or call MostraPagina. Accounts and cards gather in
 * conti_, filled from index 0 without gaps, while the other answers stay in their controls. Salva
 * writes everything in one transaction at the last page, so closing the window earlier leaves the
 * archive as it was.
 */
#include "masterdata/frmZumboImpostazioni.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "masterdata/CreaGruppi.h"
#include "masterdata/ModalitaPredefinite.h"
#include "platform/win/CasellaMascherata.h"
#include "platform/win/RiprendiCasella.h"
#include "startup/CaricaImmagine.h"
#include "startup/DatiArchivio.h"
#include "startup/Guida.h"
#include "startup/Importi.h"
#include "startup/PosizionamentoFinestre.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmZumboImpostazioni>;

// Upper case, because names are compared after toUpper(). Salva adds a resource called "Cassa"
// itself, so an account or card may not take that name in any mix of case.
const QString kCassa = QStringLiteral("CASSA");

// A text box's content trimmed, written back; empty becomes "0" when asked.
QString Pulisci(QLineEdit* t, bool zeroSeVuoto = false) {
    QString s = t->text().trimmed();
    if (zeroSeVuoto && s.isEmpty()) s = QStringLiteral("0");
    t->setText(s);
    return s;
}

// A check's message, then its field ready to be corrected, its text selected
// (a field that cannot take the focus is passed over).
void Rifiuta(const QString& testo, QWidget* campo) {
    MessaggioSemplice(testo);
    win::RiprendiCasella(campo);
}

QLabel* Testo(const QString& t, QWidget* genitore) {
    auto* l = new QLabel(t, genitore);
    l->setWordWrap(true);
    return l;
}

// Tipo needs a constructor taking the parent, and setMaxLength; CasellaImporto uses it with
// CasellaMascherata. The limit of 30 characters therefore holds for names and amounts alike.
template <class Tipo = QLineEdit>
Tipo* Casella(const char* nome, QWidget* genitore) {
    auto* t = new Tipo(genitore);
    t->setObjectName(QLatin1String(nome));
    t->setMaxLength(30);
    return t;
}

// An amount box: it takes the keys of a number only.
QLineEdit* CasellaImporto(const char* nome, QWidget* genitore) {
    auto* c = Casella<CasellaMascherata>(nome, genitore);
    // The filter concerns single keys. Whether the whole text is an amount is decided by
    // ImportoDigitato when the page is left.
    c->FiltroTasti = FiltroNumeri;
    return c;
}

QRadioButton* Opzione(const char* nome, const QString& testo, QWidget* genitore) {
    auto* o = new QRadioButton(testo, genitore);
    o->setObjectName(QLatin1String(nome));
    return o;
}

}  // namespace

frmZumboImpostazioni& frmZumboImpostazioni::Istanza() { return Unica::IstanzaCaricata(); }

bool frmZumboImpostazioni::Caricata() { return Unica::Caricata(); }

void frmZumboImpostazioni::Scarica() { Unica::Scarica(win::Eliminazione::Subito); }

frmZumboImpostazioni::frmZumboImpostazioni()
    : QDialog(nullptr, Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmZumboImpostazioni"));
    // No title text: an empty one would show the program's name instead.
    setWindowTitle(QStringLiteral(" "));
    setModal(true);

    imgBordo = new QLabel(this);
    imgBordo->setObjectName(QStringLiteral("imgBordo"));
    imgBordo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));

    auto* pagine = new QGridLayout;
    // Pagine must run before the page builders, since they use pic[i] as the parent of their
    // controls. Likewise the pictures and the button bar must exist before Disponi places them.
    const std::array<QVBoxLayout*, 6> corpo = Pagine(pagine);
    PaginaBenvenuto(corpo[0]);
    PaginaTipo(corpo[1]);
    PaginaConto(corpo[2]);
    PaginaCarta(corpo[3]);
    PaginaCassa(corpo[4]);
    PaginaFine(corpo[5]);
    // The stretch takes up the spare height, so a short page keeps its content at the top.
    for (QVBoxLayout* c : corpo) c->addStretch();

    BarraPulsanti();
    Disponi(pagine);

    AttivaAiutoF1(this);
}

// The six pages, one over the other in pagine, each with its title; their
// bodies, to be filled.
std::array<QVBoxLayout*, 6> frmZumboImpostazioni::Pagine(QGridLayout* pagine) {
    const QString titoli[6] = {
        QStringLiteral("Benvenuto!"),     QStringLiteral("Tipo di utilizzo"),
        QStringLiteral("Conti correnti"), QStringLiteral("Carta di credito"),
        QStringLiteral("La Cassa"),       QStringLiteral("Configurazione terminata!")};
    std::array<QVBoxLayout*, 6> corpo{};
    for (int i = 0; i < 6; ++i) {
        auto* p = new QWidget(this);
        p->setObjectName(QStringLiteral("pic(%1)").arg(i));
        // Qt layouts ignore a hidden widget unless its size policy keeps its space. As Disponi
        // fixes the window to its layout's size, the window would otherwise change size from page
        // to page.
        TieniPostoDaNascosti({p});
        auto* titolo = new QLabel(titoli[i], p);
        titolo->setObjectName(QStringLiteral("lblTitolo(%1)").arg(i));
        QFont f = titolo->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.4);
        titolo->setFont(f);
        corpo[i] = new QVBoxLayout(p);
        corpo[i]->addWidget(titolo);
        // All the pages share cell (0, 0), so no more than one may be visible at a time; Form_Load
        // and MostraPagina see to that.
        pagine->addWidget(p, 0, 0);
        pic[i] = p;
    }
    return corpo;
}

// 0: welcome.
void frmZumboImpostazioni::PaginaBenvenuto(QVBoxLayout* corpo) {
    corpo->addWidget(
        Testo(QStringLiteral("Questa breve procedura guidata ti aiuterà ad impostare il nuovo "
                             "archivio secondo le tue principali esigenze. In seguito, usando le "
                             "funzioni del programma potrai comunque variare a piacere tutte le "
                             "impostazioni."),
              pic[0]));
}

// 1: the kind of use, with the sector of a business.
void frmZumboImpostazioni::PaginaTipo(QVBoxLayout* corpo) {
    corpo->addWidget(
        Testo(QStringLiteral("Che tipo di utilizzo vuoi fare di questo archivio?"), pic[1]));
    optTipoA = Opzione("optTipoA", QStringLiteral("Gestione dell'attività"), pic[1]);
    optTipoF = Opzione("optTipoF", QStringLiteral("Gestione del bilancio familiare"), pic[1]);
    optTipoP = Opzione("optTipoP", QStringLiteral("Gestione dei conti personali"), pic[1]);
    cboTipo = new QComboBox(pic[1]);
    cboTipo->setObjectName(QStringLiteral("cboTipo"));
    // The order matters: Salva passes the index, not the text, to CreaCategorieUso. "Agricoltura /
    // Allevamento", for instance, is 3. Moving or inserting an entry changes what the later ones
    // mean there.
    cboTipo->addItems(
        {QStringLiteral("Industria / Artigianato"), QStringLiteral("Commercio al dettaglio"),
         QStringLiteral("Commercio all'ingrosso"), QStringLiteral("Agricoltura / Allevamento"),
         QStringLiteral("Consulenza / Studio professionale"), QStringLiteral("Associazione / Club"),
         QStringLiteral("Altro")});
    cboTipo->setCurrentIndex(0);
    optTipoA->setChecked(true);
    auto* gruppoTipo = new QButtonGroup(this);
    for (QRadioButton* o : {optTipoA, optTipoF, optTipoP}) gruppoTipo->addButton(o);
    auto* rigaSettore = new QHBoxLayout;
    rigaSettore->addSpacing(20);
    rigaSettore->addWidget(cboTipo, 1);
    corpo->addWidget(optTipoA);
    corpo->addLayout(rigaSettore);
    corpo->addWidget(optTipoF);
    corpo->addWidget(optTipoP);
    // clicked is emitted for the user's clicks and not by setChecked, so the starting state must
    // agree by itself: optTipoA is checked above and cboTipo is left visible.
    connect(optTipoA, &QRadioButton::clicked, this, [this] { cboTipo->setVisible(true); });
    connect(optTipoF, &QRadioButton::clicked, this, [this] { cboTipo->setVisible(false); });
    connect(optTipoP, &QRadioButton::clicked, this, [this] { cboTipo->setVisible(false); });
}

// 2: a current account.
void frmZumboImpostazioni::PaginaConto(QVBoxLayout* corpo) {
    corpo->addWidget(Testo(
        QStringLiteral("Ora puoi inserire una risorsa di conto corrente. Se hai qualche dubbio "
                       "oppure se non ricordi il saldo attuale, potrai farlo in seguito "
                       "direttamente nella tabella delle RISORSE. Per non inserire alcun conto "
                       "corrente, premi subito 'Continua'."),
        pic[2]));
    txtNomeCC = Casella("txtNomeCC", pic[2]);
    optBanca = Opzione("optBanca", QStringLiteral("Bancario"), pic[2]);
    optPosta = Opzione("optPosta", QStringLiteral("Postale"), pic[2]);
    optBanca->setChecked(true);
    auto* gruppoConto = new QButtonGroup(this);
    gruppoConto->addButton(optBanca);
    gruppoConto->addButton(optPosta);
    txtSaldoCC = CasellaImporto("txtSaldoCC", pic[2]);
    txtSaldoCC->setAlignment(Qt::AlignRight);
    // A starting "0" lets the page be left without typing a balance.
    txtSaldoCC->setText(QStringLiteral("0"));
    cmdNewCC = new QPushButton(QStringLiteral("Inserire un altro conto corrente"), pic[2]);
    cmdNewCC->setObjectName(QStringLiteral("cmdNewCC"));
    auto* campiConto = new QGridLayout;
    campiConto->addWidget(new QLabel(QStringLiteral("Denominazione:"), pic[2]), 0, 0);
    campiConto->addWidget(txtNomeCC, 0, 1, 1, 2);
    campiConto->addWidget(new QLabel(QStringLiteral("Es.: il numero di c/c"), pic[2]), 1, 1, 1, 2);
    campiConto->addWidget(new QLabel(QStringLiteral("Tipo:"), pic[2]), 2, 0);
    campiConto->addWidget(optBanca, 2, 1);
    campiConto->addWidget(optPosta, 2, 2);
    campiConto->addWidget(new QLabel(QStringLiteral("Saldo attuale:"), pic[2]), 3, 0);
    campiConto->addWidget(txtSaldoCC, 3, 1);
    campiConto->addWidget(new QLabel(QStringLiteral("Euro"), pic[2]), 3, 2);
    corpo->addLayout(campiConto);
    corpo->addWidget(cmdNewCC, 0, Qt::AlignLeft);
    connect(cmdNewCC, &QPushButton::clicked, this, [this] { cmdNewCC_Click(); });
}

// 3: the credit card of an account.
void frmZumboImpostazioni::PaginaCarta(QVBoxLayout* corpo) {
    corpo->addWidget(Testo(
        QStringLiteral("La carta di credito è una risorsa. Attenzione a non confonderla con il "
                       "bancomat (che non è una carta di credito ma una modalità di pagamento "
                       "del conto corrente!)."),
        pic[3]));
    corpo->addWidget(new QLabel(QStringLiteral("Hai una carta di credito associata "), pic[3]));
    auto* rigaCC = new QHBoxLayout;
    rigaCC->addWidget(new QLabel(QStringLiteral("al conto corrente"), pic[3]));
    lblCC = new QLabel(pic[3]);
    lblCC->setObjectName(QStringLiteral("lblCC"));
    QFont grassetto = lblCC->font();
    grassetto.setBold(true);
    lblCC->setFont(grassetto);
    rigaCC->addWidget(lblCC, 1);
    corpo->addLayout(rigaCC);
    optSi = Opzione("optSi", QStringLiteral("Si"), pic[3]);
    optNo = Opzione("optNo", QStringLiteral("No"), pic[3]);
    // "No" goes with the hidden frmCarta below; MostraCarta restores the same pair for each
    // account.
    optNo->setChecked(true);
    auto* gruppoCarta = new QButtonGroup(this);
    gruppoCarta->addButton(optSi);
    gruppoCarta->addButton(optNo);
    auto* rigaSiNo = new QHBoxLayout;
    rigaSiNo->addWidget(optSi);
    rigaSiNo->addWidget(optNo);
    rigaSiNo->addStretch();
    corpo->addLayout(rigaSiNo);
    frmCarta = new QFrame(pic[3]);
    frmCarta->setObjectName(QStringLiteral("frmCarta"));
    frmCarta->setFrameShape(QFrame::StyledPanel);
    txtCarta = Casella("txtCarta", frmCarta);
    auto* campiCarta = new QVBoxLayout(frmCarta);
    campiCarta->addWidget(new QLabel(QStringLiteral("Denominazione carta"), frmCarta));
    campiCarta->addWidget(txtCarta);
    campiCarta->addWidget(
        new QLabel(QStringLiteral("Es.: VISA, Mastercard, American Express, ..."), frmCarta));
    TieniPostoDaNascosti({frmCarta});
    frmCarta->setVisible(false);
    corpo->addWidget(frmCarta);
    connect(optSi, &QRadioButton::clicked, this, [this] {
        frmCarta->setVisible(true);
        txtCarta->setFocus();
    });
    connect(optNo, &QRadioButton::clicked, this, [this] {
        // The text has to go as well as the frame: ContinuaCarta stores whatever name txtCarta
        // holds, even with "No" checked, so a leftover name would create a card.
        txtCarta->clear();
        frmCarta->setVisible(false);
    });
}

// 4: the cash.
void frmZumboImpostazioni::PaginaCassa(QVBoxLayout* corpo) {
    corpo->addWidget(Testo(
        QStringLiteral("La cassa è la risorsa che contiene il denaro contante. La cassa esprime "
                       "perciò quello che comunemente si tiene nel portafogli oppure in tasca!"),
        pic[4]));
    txtCassa = CasellaImporto("txtCassa", pic[4]);
    txtCassa->setAlignment(Qt::AlignRight);
    txtCassa->setText(QStringLiteral("0"));
    auto* rigaCassa = new QHBoxLayout;
    rigaCassa->addWidget(new QLabel(QStringLiteral("Saldo attuale della cassa:"), pic[4]));
    rigaCassa->addWidget(txtCassa);
    rigaCassa->addWidget(new QLabel(QStringLiteral("Euro"), pic[4]));
    corpo->addLayout(rigaCassa);
}

// 5: the end.
void frmZumboImpostazioni::PaginaFine(QVBoxLayout* corpo) {
    corpo->addWidget(Testo(
        QStringLiteral("Ora il nuovo archivio è pronto! Ricordati che le configurazioni appena "
                       "impostate sono modificabili in qualsiasi momento tramite il menu delle "
                       "TABELLE. Ora potrai inserire, gestire ed analizzare tutti i tuoi "
                       "movimenti finanziari. "),
        pic[5]));
}

void frmZumboImpostazioni::BarraPulsanti() {
    picBottom = new QFrame(this);
    picBottom->setObjectName(QStringLiteral("picBottom"));
    picBottom->setFrameShape(QFrame::StyledPanel);
    cmdContinua = new QPushButton(QStringLiteral("Continua"), picBottom);
    cmdContinua->setObjectName(QStringLiteral("cmdContinua"));
    // As the default button, it also answers the Enter key.
    cmdContinua->setDefault(true);
    auto* barra = new QHBoxLayout(picBottom);
    barra->addStretch();
    barra->addWidget(cmdContinua);
    connect(cmdContinua, &QPushButton::clicked, this, [this] { cmdContinua_Click(); });
}

// The border picture on the left, the logo over the pages, the bar below.
void frmZumboImpostazioni::Disponi(QGridLayout* pagine) {
    auto* destra = new QVBoxLayout;
    destra->addWidget(imgLogo, 0, Qt::AlignRight);
    destra->addLayout(pagine, 1);
    auto* sopra = new QHBoxLayout;
    sopra->addWidget(imgBordo);
    sopra->addLayout(destra, 1);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(sopra, 1);
    tutto->addWidget(picBottom);
    // The window takes the size its layout asks for and the user cannot resize it.
    tutto->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget* p : pic) p->setMinimumWidth(380);
}

// Puts the wizard on its first page. pagina_ must match the page made visible, because
// MostraPagina hides pic[pagina_] before showing another. Just the page is reset here: conti_ and
// the boxes keep their content.
void frmZumboImpostazioni::Form_Load() {
    CaricaImmagine(imgBordo, QStringLiteral("WizardSetupBorder.jpg"));
    CaricaImmagine(imgLogo, QStringLiteral("logo.ico"));
    for (QWidget* p : pic) p->setVisible(false);
    pagina_ = 0;
    pic[0]->setVisible(true);
}

// Records the new page in pagina_, which decides what the next click on Continua does. It checks
// nothing itself, so callers must have accepted the current page first. Pages 2 and 4 start with
// the cursor in their first text box.
void frmZumboImpostazioni::MostraPagina(int pagina) {
    pic[pagina_]->setVisible(false);
    pagina_ = pagina;
    pic[pagina_]->setVisible(true);
    if (pagina == 2) txtNomeCC->setFocus();
    if (pagina == 4) txtCassa->setFocus();
}

void frmZumboImpostazioni::cmdContinua_Click() {
    switch (pagina_) {
        case 0:
            MostraPagina(1);
            break;
        case 1:
            MostraPagina(2);
            break;
        // The next three pages can refuse to move on. Page 3 can also stay in view after a valid
        // answer, to ask about the next account's card.
        case 2:
            ContinuaConti();
            break;
        case 3:
            ContinuaCarta();
            break;
        case 4:
            ContinuaCassa();
            break;
        case 5:
            Salva();
            accept();
            break;
        default:
            break;
    }
}

void frmZumboImpostazioni::cmdNewCC_Click() {
    // ContinuaConti takes an empty name to mean that there are no more accounts, so it must be
    // refused here, where the user has asked for another one.
    if (txtNomeCC->text().trimmed().isEmpty()) {
        Rifiuta(QStringLiteral("Inserire un nome per questo conto corrente!"), txtNomeCC);
        return;
    }
    // Tells ContinuaConti to stay on this page with emptied boxes after storing the account. It
    // clears the flag on every path, so a refused entry does not affect a later click on Continua.
    nuovoCC_ = true;
    ContinuaConti();
}

// Stores the account on the page, if it has a name, and chooses where to go: the same page for
// another account, page 3 for the cards, or page 4 when there are no accounts at all. It serves
// both cmdNewCC, through nuovoCC_, and Continua.
void frmZumboImpostazioni::ContinuaConti() {
    const QString saldo = Pulisci(txtSaldoCC, true);
    const QString nome = Pulisci(txtNomeCC);
    double valore = 0;
    // The balance is checked before the name is looked at, so an invalid one holds the user here
    // even when no account is being entered.
    if (!ImportoDigitato(saldo, &valore)) {
        nuovoCC_ = false;
        Rifiuta(QStringLiteral("Valore non valido!"), txtSaldoCC);
        return;
    }
    if (nome.toUpper() == kCassa) {
        nuovoCC_ = false;
        Rifiuta(QStringLiteral("Nome non valido!"), txtNomeCC);
        return;
    }
    // The first slot with an empty name is the free one, and its index is also the number of
    // accounts stored so far.
    int libero = 0;
    while (libero < MaxConti && !conti_[libero].Nome.isEmpty()) ++libero;
    if (!nome.isEmpty()) {
        for (int i = 0; i < libero; ++i) {
            // Case is ignored, so "Conto 1" and "conto 1" count as the same name.
            if (conti_[i].Nome.compare(nome, Qt::CaseInsensitive) == 0) {
                nuovoCC_ = false;
                Rifiuta(QStringLiteral("Nome già usato per una precedente risorsa!"), txtNomeCC);
                return;
            }
        }
        // The type is 10 for a bank account and 20 for a postal one. Name "123", "Postale" and 500
        // give {"123", 20, 500, ""}; the card's name stays empty until page 3 supplies it.
        conti_[libero] = {nome, short(optBanca->isChecked() ? 10 : 20), valore, QString()};
        lblCC->setText(conti_[0].Nome + QStringLiteral("?"));
        // This account took the last slot, so a request for another is dropped and the wizard goes
        // on to the cards. If MaxConti were 5, this would happen on filling index 4.
        if (libero + 1 == MaxConti) nuovoCC_ = false;
        if (nuovoCC_) {
            nuovoCC_ = false;
            optBanca->setChecked(true);
            txtNomeCC->clear();
            txtSaldoCC->setText(QStringLiteral("0"));
            txtNomeCC->setFocus();
            return;
        }
        MostraCarta(0);
        MostraPagina(3);
        return;
    }
    nuovoCC_ = false;
    // An empty name after at least one stored account just ends the list; its cards come next.
    if (libero > 0) {
        MostraCarta(0);
        MostraPagina(3);
        return;
    }
    // Without accounts there is nothing to link a card to, so a yes skips page 3 and goes straight
    // to the cash.
    if (DomandaSemplice(
            QStringLiteral("Sei sicuro di non voler inserire almeno un conto corrente?")))
        MostraPagina(4);
    else
        txtNomeCC->setFocus();
}

// Prepares page 3 for the account at indice without changing page, so ContinuaCarta can call it
// repeatedly while the page stays in view. The account must already be stored in conti_.
void frmZumboImpostazioni::MostraCarta(int indice) {
    contoCarta_ = indice;
    lblCC->setText(conti_[indice].Nome + QStringLiteral("?"));
    txtCarta->clear();
    // setChecked does not emit clicked, so the handler of optNo does not run; the box is cleared
    // and the frame hidden here instead.
    optNo->setChecked(true);
    frmCarta->setVisible(false);
}

// Checks and stores the card of account contoCarta_, then asks about the next account or moves to
// the cash. Each refusal returns before conti_ is changed.
void frmZumboImpostazioni::ContinuaCarta() {
    const QString carta = Pulisci(txtCarta);
    if (carta.toUpper() == kCassa) {
        Rifiuta(QStringLiteral("Nome non valido!"), txtCarta);
        return;
    }
    if (optSi->isChecked() && carta.isEmpty()) {
        Rifiuta(QStringLiteral("Inserire un nome per la carta di credito!"), txtCarta);
        return;
    }
    if (!carta.isEmpty()) {
        // Accounts and cards all become resources, so a card's name must differ from both kinds.
        // Accounts not asked about yet have an empty Carta, which cannot match because carta is
        // not empty here.
        for (int i = 0; i < MaxConti && !conti_[i].Nome.isEmpty(); ++i) {
            if (conti_[i].Nome.compare(carta, Qt::CaseInsensitive) == 0) {
                Rifiuta(QStringLiteral("Nome già usato per un precedente conto corrente!"),
                        txtCarta);
                return;
            }
            if (conti_[i].Carta.compare(carta, Qt::CaseInsensitive) == 0) {
                Rifiuta(QStringLiteral("Nome già usato per una precedente carta di credito!"),
                        txtCarta);
                return;
            }
        }
    }
    // An empty name means no card, and AddRisorsa then adds none.
    conti_[contoCarta_].Carta = carta;
    const int prossimo = contoCarta_ + 1;
    // The bound is tested first, so the slot past the last is not read. With two accounts, index 0
    // leads to MostraCarta(1); after index 1, slot 2 has no name and page 4 follows.
    if (prossimo >= MaxConti || conti_[prossimo].Nome.isEmpty()) {
        MostraPagina(4);
        return;
    }
    MostraCarta(prossimo);
}

void frmZumboImpostazioni::ContinuaCassa() {
    double valore = 0;
    // The parsed value is dropped: this is just a check. Pulisci writes the trimmed text, or "0"
    // for an empty box, back into txtCassa, where Salva reads it again.
    if (!ImportoDigitato(Pulisci(txtCassa, true), &valore)) {
        Rifiuta(QStringLiteral("Valore non valido!"), txtCassa);
        return;
    }
    MostraPagina(5);
    cmdContinua->setFocus();
}

// Adds a resource with its default payment modes and, when nomeCarta is not empty, a second one
// for the card, linked to the first. It works on the archive's shared rsRisorse and leaves it on
// the last row added. Errors pass to the caller, which must hold the transaction.
void frmZumboImpostazioni::AddRisorsa(const QString& nome, short tipo, double saldoIni,
                                      const QString& nomeCarta) {
    jet::Recordset& rs = *DatiArchivio().rsRisorse;
    const qint32 valuta = ValutaPrincipale();
    auto aggiungi = [&rs](const QString& desc, short t, const QVariant& valutaID,
                          const QVariant& saldo, const QVariant& link) {
        try {
            rs.AddNew();
            rs.Fields("Desc") = desc;
            rs.Fields("Tipo") = t;
            rs.Fields("ValutaID") = valutaID;
            // An invalid QVariant means that the field is not assigned: an account gets no link
            // and a card no opening balance. A balance of 0 is valid and is written.
            if (saldo.isValid()) rs.Fields("SaldoIni") = saldo;
            if (link.isValid()) rs.Fields("RisorsaLinkID") = link;
            rs.Update();
        } catch (...) {
            // Drops the half-filled new row, so the shared recordset is not left in the middle of
            // an edit, then passes the error on to Salva.
            rs.AnnullaModifica();
            throw;
        }
        // RisorsaID is read from the current record, so the recordset must first move to the row
        // just written.
        rs.setBookmark(rs.LastModified());
        return rs.Fields("RisorsaID").Value().toInt();
    };
    const qint32 id = aggiungi(nome, tipo, valuta, saldoIni, QVariant());
    AggiungiModalitaPredefinite(id, tipo);
    // The account must come first, because its new id goes into the card's RisorsaLinkID. The card
    // has type 60 and the same currency.
    if (!nomeCarta.isEmpty()) aggiungi(nomeCarta, 60, valuta, QVariant(), id);
}

void frmZumboImpostazioni::Salva() {
    try {
        // Everything is written inside this transaction, and Commit is the last step: an exception
        // in any step jumps past it to the handler.
        jet::Transazione t(*DatiArchivio().DbArchivio);
        for (const ContoCorrente& c : conti_) {
            // The slots are filled in order, so the first empty name ends the accounts.
            if (c.Nome.isEmpty()) break;
            AddRisorsa(c.Nome, c.Tipo, c.Saldo, c.Carta);
        }
        double cassa = 0;  // the page of the cash let only an amount through
        ImportoDigitato(txtCassa->text(), &cassa);
        // Cash is added whatever the answers were, after the accounts and cards, with type 0 and
        // possibly a balance of 0.
        AddRisorsa(QStringLiteral("Cassa"), 0, cassa, QString());
        const QChar uso = optTipoA->isChecked()   ? QLatin1Char('A')
                          : optTipoF->isChecked() ? QLatin1Char('F')
                                                  : QLatin1Char('P');
        ConfWrite(QStringLiteral("UserType"), QString(uso), 0);
        // The sector's index is passed for every kind of use, even when the choice of "F" or "P"
        // has hidden cboTipo.
        CreaCategorieUso(uso, cboTipo->currentIndex());
        t.Commit();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmZumboImpostazioni!Salva"));
    }
}
