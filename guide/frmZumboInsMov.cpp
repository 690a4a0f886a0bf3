/*
 * Runs a modal wizard that records one income, expense or transfer between accounts, a page at a
 * time. TabellaPassi maps the step in passo_ and the kind in tipo_ to a page and to the buttons it
 * allows; MuoviPasso applies that row, and cmdSucc_Click checks the page being left before it
 * moves on. The lists and boxes of the pages hold the entry until cmdRegistra_Click hands them to
 * RegistraMovimento or RegistraGiroconto, which write through ScritturaMovimenti. Mostra loads the
 * window, runs it and unloads it. Form_Load has to open the help table before the first
 * MuoviPasso, which reads it. While registrando_ is set, events still run but the window neither
 * closes nor registers again.
 */
#include "guide/frmZumboInsMov.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/win/CasellaMascherata.h"
#include "platform/win/Interfaccia.h"
#include "register/Aperture.h"
#include "register/MovimentoSaldato.h"
#include "register/ScritturaMovimenti.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/Griglie.h"
#include "startup/Guida.h"
#include "startup/Importi.h"
#include "startup/Liste.h"
#include "startup/PosizioneForm.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/frmCalc.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmZumboInsMov>;

// Filler for cells no path reaches. Its page is 0, not -1, so it does not end a path: a kind in
// use needs its own -1 row right after its last page, for MuoviPasso and MostraPaginaDi stop on
// that value.
constexpr frmZumboInsMov::Passo kOff{0, false, false, false};

// Asked by closeEvent when the window is closed beyond the first step.
const QString kUscire =
    QStringLiteral("Vuoi uscire senza registrare il movimento che stai inserendo?");

// The help box: read-only, every key dropped but those that leave it.
class CasellaInfo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Tab and Backtab reach the base class, which moves the focus because tabChangesFocus is set.
    // Escape is ignored, so it travels up to the dialog and ends in reject(). Any other key is
    // accepted without being used; left ignored, Enter would climb to the dialog and press its
    // default button.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
            QPlainTextEdit::keyPressEvent(e);
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            e->ignore();
            return;
        }
        e->accept();
    }
};

// The label wraps, so a long question grows downwards instead of widening the page.
QLabel* Testo(QWidget* genitore, const QString& testo) {
    auto* l = new QLabel(testo, genitore);
    l->setWordWrap(true);
    return l;
}

// A page's date box, ten characters wide. Enter in it is the window's, as
// on every page: it goes on.
CasellaData* DataPagina(QWidget* genitore, const char* nome) {
    auto* c = new CasellaData(nullptr, genitore);
    c->setObjectName(QString::fromLatin1(nome));
    DimensionaData(c);
    return c;
}

// The question of a date page over its box and calendar button.
void DomandaData(QVBoxLayout* l, const QString& domanda, CasellaData* data,
                 QPushButton* calendario) {
    // The label takes its parent from the layout, so l must already be installed on its page when
    // this is called. The same holds for the grid helpers below.
    l->addWidget(Testo(l->parentWidget(), domanda));
    auto* riga = new QHBoxLayout;
    riga->addWidget(data);
    riga->addWidget(calendario);
    riga->addStretch();
    l->addLayout(riga);
    l->addSpacing(20);
}

// Three rows of a page's grid from riga on: the question, the list with its
// editor button, the note on the button. The question's label.
QLabel* RigheElenco(QGridLayout* g, int riga, const QString& domanda, QComboBox* lista,
                    QPushButton* editor, const QString& nota) {
    // The rows taken are riga, riga + 1 and riga + 2, so the next block on the page starts at riga
    // + 3. PaginaSoggetto does this: 0 for the payee, 3 for the destination, 6 for the
    // description.
    QWidget* p = g->parentWidget();
    QLabel* etichetta = Testo(p, domanda);
    g->addWidget(etichetta, riga, 0, 1, 3);
    g->addWidget(lista, riga + 1, 0);
    g->addWidget(editor, riga + 1, 1);
    g->addWidget(Testo(p, nota), riga + 2, 0, 1, 3);
    return etichetta;
}

// Two rows of a page's grid from riga on: the question, the account's list
// with its editor button.
void RigheRisorsa(QGridLayout* g, int riga, const QString& domanda, QComboBox* lista,
                  QPushButton* editor) {
    g->addWidget(Testo(g->parentWidget(), domanda), riga, 0, 1, 3);
    // The list spans columns 0 and 1, which leaves the button in column 2, in line with the
    // calculator button that RigheImporto puts there.
    g->addWidget(lista, riga + 1, 0, 1, 2);
    g->addWidget(editor, riga + 1, 2);
}

// Two rows of a page's grid from riga on: the question, the amount with its
// currency and calculator button.
void RigheImporto(QGridLayout* g, int riga, const QString& domanda, QWidget* importo,
                  QLabel* valuta, QPushButton* calcolatrice) {
    g->addWidget(Testo(g->parentWidget(), domanda), riga, 0, 1, 3);
    g->addWidget(importo, riga + 1, 0);
    g->addWidget(valuta, riga + 1, 1);
    g->addWidget(calcolatrice, riga + 1, 2);
}

// The object name is the caller's, and the minimum width keeps a list readable while it is still
// empty.
QComboBox* Combo(QWidget* genitore, const char* nome) {
    auto* c = new QComboBox(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumWidth(240);
    return c;
}

// The width is that of the three dots plus 16 pixels, measured in the button's own font so that
// the text fits whatever font is in use.
QPushButton* Attrezzo(QWidget* genitore, const char* nome, const QString& suggerimento) {
    QPushButton* p = PulsanteEditor(genitore, nome, QStringLiteral("..."), suggerimento);
    p->setFixedWidth(p->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    return p;
}

// FiltroNumeri screens the keys as they are typed, but the finished text can still be no amount.
// The pages therefore test it again with ImportoDigitato before using it.
CasellaMascherata* Importo(QWidget* genitore, const char* nome) {
    auto* c = new CasellaMascherata(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setAlignment(Qt::AlignRight);
    c->setFixedWidth(130);
    c->FiltroTasti = FiltroNumeri;
    return c;
}

// The limit of 80 characters is the one the page texts announce to the user; change both together.
QLineEdit* Descrizione(QWidget* genitore, const char* nome) {
    auto* t = new QLineEdit(genitore);
    t->setObjectName(QString::fromLatin1(nome));
    t->setMaxLength(80);
    return t;
}

// The rate of the account's currency; 0 when the account or its currency
// is not found.
double CambioDi(qint32 risorsaID) {
    // TrovaID places the archive's shared rsRisorse on the account, and the currency is read from
    // that record, so the search has to come first. The result 0 stands for no rate:
    // RegistraGiroconto accepts a rate above 0 and divides by one of them.
    TDatiArchivio& d = DatiArchivio();
    if (!TrovaID(d.rsRisorse, risorsaID)) return 0;
    const qint32 valuta = NzNum(d.rsRisorse->Fields("ValutaID").Value()).toInt();
    return NzNum(LeggiCampoID(d.rsValute, valuta, QStringLiteral("cambio"))).toDouble();
}

// Handles pending events for at most about 20 ms, user input included. Whoever calls it must first
// have set registrando_ and disabled the buttons, or a click could start a second registration
// inside the first.
void AttendiEventi() { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }

// The controls of a layout that Tab reaches, as the page reads: a grid row
// by row, left to right; a row or a column in its order.
void InOrdineDiLettura(QLayout* layout, QList<QWidget*>& ordine) {
    // Indices are sorted rather than items, since itemAt needs the index under which the layout
    // holds each item.
    QList<int> indici;
    for (int i = 0; i < layout->count(); ++i) indici << i;
    if (auto* griglia = qobject_cast<QGridLayout*>(layout)) {
        const auto posizione = [griglia](int i) {
            int riga = 0, colonna = 0, righe = 0, colonne = 0;
            griglia->getItemPosition(i, &riga, &colonna, &righe, &colonne);
            return std::pair(riga, colonna);
        };
        // Pairs compare by row first and then by column, so a control at (1, 2) comes before one
        // at (5, 0). The sort is stable, which keeps items sharing a cell in the order they were
        // added.
        std::stable_sort(indici.begin(), indici.end(),
                         [&](int a, int b) { return posizione(a) < posizione(b); });
    }
    // Nested layouts, such as the row with a date box and its calendar button, are entered where
    // they stand. Spacers are neither widget nor layout and drop out, as do labels, which Tab does
    // not stop on.
    for (int i : indici) {
        QLayoutItem* voce = layout->itemAt(i);
        if (QWidget* w = voce->widget()) {
            if (w->focusPolicy() & Qt::TabFocus) ordine << w;
        } else if (QLayout* interno = voce->layout()) {
            InOrdineDiLettura(interno, ordine);
        }
    }
}

}  // namespace

// Income and expense (kinds 0 and 1) run through pages 0 to 5, a transfer
// through 0, 6 and 7; kind 3 is never used.
const frmZumboInsMov::Passo frmZumboInsMov::TabellaPassi[11][4] = {
    {{0, false, true, false}, {0, false, true, false}, {0, false, true, false}, kOff},
    {{1, true, true, false}, {1, true, true, false}, {6, true, true, false}, kOff},
    {{2, true, true, false}, {2, true, true, false}, {7, true, false, true}, kOff},
    {{3, true, true, false}, {3, true, true, false}, {-1, false, false, false}, kOff},
    {{4, true, true, true}, {4, true, true, true}, kOff, kOff},
    {{5, true, false, true}, {5, true, false, true}, kOff, kOff},
    {{-1, false, false, false}, {-1, false, false, false}, kOff, kOff},
    {kOff, kOff, kOff, kOff},
    {kOff, kOff, kOff, kOff},
    {kOff, kOff, kOff, kOff},
    {kOff, kOff, kOff, kOff},
};

// Builds the controls and their connections but loads no data; lists, dates and state are filled
// by Form_Load. The pages must exist before the grid and the Tab order are made, since both walk
// frmPan.
frmZumboInsMov::frmZumboInsMov(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmZumboInsMov"));
    setWindowTitle(QStringLiteral("Inserimento facilitato movimenti"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setProperty("HelpContextID", 1205);
    AttivaAiutoF1(this);

    cmdAnnulla = PulsanteEditor(this, "cmdAnnulla", QStringLiteral("&Annulla"),
                                QStringLiteral("Uscire senza salvare il movimento"));
    cmdPrec = PulsanteEditor(this, "cmdPrec", QStringLiteral("&Precedente"));
    cmdSucc = PulsantePredefinito(this, "cmdSucc", QStringLiteral("&Successivo"));
    cmdRegistra = PulsanteEditor(this, "cmdRegistra", QStringLiteral("&Registra"),
                                 QStringLiteral("Uscire salvando il movimento creato"));

    // Fills frmPan and the control members used further down in this constructor.
    CostruisciPagine();

    txtInfo = new CasellaInfo(this);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setReadOnly(true);
    txtInfo->setTabChangesFocus(true);
    // No stop of Tab: it takes no key and shows no cursor.
    txtInfo->setFocusPolicy(Qt::NoFocus);
    txtInfo->setFixedWidth(230);

    panRegistrazione = new QLabel(QStringLiteral("Registrazione del movimento in corso..."), this);
    panRegistrazione->setObjectName(QStringLiteral("panRegistrazione"));
    panRegistrazione->setAlignment(Qt::AlignCenter);
    panRegistrazione->setFrameShape(QFrame::Panel);
    panRegistrazione->setFrameShadow(QFrame::Raised);
    // Without a filled background the page underneath would show through the panel.
    panRegistrazione->setAutoFillBackground(true);
    QFont f = panRegistrazione->font();
    f.setBold(true);
    panRegistrazione->setFont(f);
    panRegistrazione->setFixedHeight(60);
    panRegistrazione->hide();

    // The pages share one cell; the registration panel lies over them.
    auto* pagine = new QGridLayout;
    for (QFrame* p : frmPan) pagine->addWidget(p, 0, 0);
    // Centred vertically at its fixed height of 60, the panel covers a band across the page, not
    // the whole page. InRegistrazione raises it, as it shares the cell with the pages.
    pagine->addWidget(panRegistrazione, 0, 0, Qt::AlignVCenter);

    auto* corpo = new QHBoxLayout;
    corpo->addLayout(pagine, 1);
    corpo->addWidget(txtInfo);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addLayout(RigaPulsanti({cmdAnnulla}, {cmdPrec, cmdSucc, cmdRegistra}));
    // The window takes the size its layout asks for and cannot be resized by the user. Hidden
    // pages do not count in that size, which is why Pagina gives each page the same minimum.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab goes through the page shown as it reads, then the buttons.
    QList<QWidget*> ordine;
    // All eight pages are chained in one order. Tab skips hidden and disabled controls, so the
    // user meets the page shown and then the buttons the step allows.
    for (QFrame* p : frmPan) InOrdineDiLettura(p->layout(), ordine);
    ordine << cmdAnnulla << cmdPrec << cmdSucc << cmdRegistra;
    for (qsizetype i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    connect(cmdPrec, &QPushButton::clicked, this, [this] { cmdPrec_Click(); });
    connect(cmdSucc, &QPushButton::clicked, this, [this] { cmdSucc_Click(); });
    connect(cmdRegistra, &QPushButton::clicked, this, [this] { cmdRegistra_Click(); });
}

// The recordset is let go before the database it was opened from is closed. dbSin_ is null when
// Form_Load did not get as far as opening it, hence the test.
frmZumboInsMov::~frmZumboInsMov() {
    rsSin_.reset();
    if (dbSin_) dbSin_->Close();
}

// The index must be from 0 to 7: it is the slot in frmPan and the value TabellaPassi refers to.
// The page belongs to the dialog, and frmPan keeps a plain pointer to it.
QFrame* frmZumboInsMov::Pagina(int indice) {
    auto* p = new QFrame(this);
    p->setObjectName(QStringLiteral("frmPan(%1)").arg(indice));
    p->setFrameShape(QFrame::StyledPanel);
    p->setMinimumSize(430, 300);
    frmPan[indice] = p;
    return p;
}

// The pages come first because the connections and AbilitaEditori below use the buttons and lists
// they create. The text given here for the category label is provisional: cmdSucc_Click replaces
// it according to the kind chosen.
void frmZumboInsMov::CostruisciPagine() {
    PaginaTipo();
    PaginaData();
    PaginaRisorsa();
    lblDscGrp = PaginaElenco(
        3, "lblDscGrp",
        QStringLiteral("Scegliere un gruppo di entrata / uscita al quale associare "
                       "il movimento"),
        cboGrp, "cboGrp", Command2, "Command2", QStringLiteral("Manutenzione tabella gruppi"),
        QStringLiteral("Se i gruppi attualmente presenti non soddisfano le proprie "
                       "esigenze, premere il pulsante accanto per modificarli o "
                       "inserirne di nuovi."));
    lblDscSubGrp = PaginaElenco(
        4, "lblDscSubGrp",
        QStringLiteral("Scegliere un sottogruppo al quale associare il movimento"), cboSubGrp,
        "cboSubGrp", Command3, "Command3", QStringLiteral("Manutenz. tabella sottogruppi"),
        QStringLiteral("Se i sottogruppi attualmente presenti non soddisfano le "
                       "proprie esigenze, premere il pulsante accanto per "
                       "modificarli o inserirne di nuovi."));
    PaginaSoggetto();
    PaginaDataGiroconto();
    PaginaRisorseGiroconto();

    // The number selects the case in cmdEditor_Click and also completes the name in its error
    // report, so button, number and case have to stay in step.
    connect(Command1, &QPushButton::clicked, this, [this] { cmdEditor_Click(1); });
    connect(Command2, &QPushButton::clicked, this, [this] { cmdEditor_Click(2); });
    connect(Command3, &QPushButton::clicked, this, [this] { cmdEditor_Click(3); });
    connect(Command4, &QPushButton::clicked, this, [this] { cmdEditor_Click(4); });
    connect(Command5, &QPushButton::clicked, this, [this] { cmdEditor_Click(5); });
    connect(Command6, &QPushButton::clicked, this, [this] { cmdEditor_Click(6); });
    connect(cmdSaldoIni, &QPushButton::clicked, this, [this] { ApriCalcolatrice(txtImp); });
    connect(SSCommand2, &QPushButton::clicked, this, [this] { ApriCalcolatrice(txtImpGcn); });
    // Filling a list from code can change its index as well as a user can. The two handlers return
    // at once while bCambioLista is set, and CaricaRisorse calls them itself when the list is
    // ready.
    connect(cboRis, &QComboBox::currentIndexChanged, this, [this] { cboRis_Click(); });
    connect(cboDaRisGcn, &QComboBox::currentIndexChanged, this, [this] { cboDaRisGcn_Click(); });

    AbilitaEditori();
}

// 0: the kind of entry.
void frmZumboInsMov::PaginaTipo() {
    QFrame* p = Pagina(0);
    optUsc = new QRadioButton(QStringLiteral("Inserimento di una uscita"), p);
    optUsc->setObjectName(QStringLiteral("optUsc"));
    optEnt = new QRadioButton(QStringLiteral("Inserimento di una entrata"), p);
    optEnt->setObjectName(QStringLiteral("optEnt"));
    optGcn = new QRadioButton(QStringLiteral("Inserimento di un giroconto"), p);
    optGcn->setObjectName(QStringLiteral("optGcn"));
    // Expense is checked at the start, in line with the value 1 that Form_Load gives tipo_. The
    // three buttons share one parent, so Qt lets just one of them be checked.
    optUsc->setChecked(true);
    auto* l = new QVBoxLayout(p);
    l->addStretch();
    for (QRadioButton* o : {optUsc, optEnt, optGcn}) {
        QFont f = o->font();
        f.setPointSizeF(f.pointSizeF() * 1.2);
        o->setFont(f);
        l->addWidget(o);
        l->addSpacing(10);
    }
    l->addStretch();
}

// 1: date and settled state.
void frmZumboInsMov::PaginaData() {
    QFrame* p = Pagina(1);
    txtData = DataPagina(p, "txtData");
    Command3D1 = PulsanteCalendario(txtData, p);
    // The list is filled in Form_Load with settled first and not settled second. RegistraMovimento
    // relies on that order, as it reads index 0 as settled.
    cboSal = Combo(p, "cboSal");
    auto* l = new QVBoxLayout(p);
    DomandaData(l, QStringLiteral("Inserire la data del movimento"), txtData, Command3D1);
    l->addWidget(Testo(p, QStringLiteral("Si vuole che il movimento venga registrato "
                                         "contabilmente (saldato *) o venga lasciato in "
                                         "sospeso (non saldato)?")));
    l->addWidget(cboSal, 0, Qt::AlignLeft);
    l->addStretch();
}

// 2: account and amount.
void frmZumboInsMov::PaginaRisorsa() {
    QFrame* p = Pagina(2);
    cboRis = Combo(p, "cboRis");
    Command1 = Attrezzo(p, "Command1", QStringLiteral("Manutenzione tabella risorse"));
    txtImp = Importo(p, "txtImp");
    cmdSaldoIni = Attrezzo(p, "cmdSaldoIni", QStringLiteral("Calcolatrice"));
    panDisp = new QLabel(p);
    panDisp->setObjectName(QStringLiteral("panDisp"));
    panDisp->setFrameShape(QFrame::Panel);
    panDisp->setFrameShadow(QFrame::Sunken);
    panDisp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panDisp->setMinimumWidth(160);
    lblValuta = new QLabel(QStringLiteral("Valuta"), p);
    lblValuta->setObjectName(QStringLiteral("lblValuta"));
    auto* g = new QGridLayout(p);
    // The rows of this grid are fixed numbers: account in 0 and 1, note in 2, balance in 3, amount
    // in 4 and 5, and row 6 takes up the spare height. A row inserted in between shifts all those
    // after it.
    RigheRisorsa(g, 0, QStringLiteral("Selezionare la risorsa "), cboRis, Command1);
    g->addWidget(Testo(p, QStringLiteral("Se le risorse attualmente presenti non "
                                         "soddisfano le proprie esigenze, premere il "
                                         "pulsante accanto per modificarle o inserirne di "
                                         "nuove.")),
                 2, 0, 1, 4);
    g->addWidget(Testo(p, QStringLiteral("Disponibilità corrente")), 3, 0);
    g->addWidget(panDisp, 3, 1);
    RigheImporto(g, 4, QStringLiteral("Digitare l'importo del movimento"), txtImp, lblValuta,
                 cmdSaldoIni);
    g->setColumnStretch(3, 1);
    g->setRowStretch(6, 1);
}

// 3: category; 4: sub-category. The same page twice: the label that asks,
// the list with its editor button, the note on the button.
QLabel* frmZumboInsMov::PaginaElenco(int indice, const char* nomeEtichetta, const QString& domanda,
                                     QComboBox*& lista, const char* nomeLista, QPushButton*& editor,
                                     const char* nomeEditor, const QString& suggerimento,
                                     const QString& nota) {
    // lista and editor are references to the members, so the controls made here are stored in the
    // window, where the connections and the loading methods find them.
    QFrame* p = Pagina(indice);
    lista = Combo(p, nomeLista);
    editor = Attrezzo(p, nomeEditor, suggerimento);
    auto* g = new QGridLayout(p);
    QLabel* etichetta = RigheElenco(g, 0, domanda, lista, editor, nota);
    etichetta->setObjectName(QString::fromLatin1(nomeEtichetta));
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);
    return etichetta;
}

// 5: payee, destination, description.
void frmZumboInsMov::PaginaSoggetto() {
    QFrame* p = Pagina(5);
    // Controls are created in the order they should be met: MuoviPasso gives the focus to the
    // first suitable child in creation order, not by its place in the grid.
    cboSog = Combo(p, "cboSog");
    Command4 = Attrezzo(p, "Command4", QStringLiteral("Manutenz. tabella soggetti"));
    cboDes = Combo(p, "cboDes");
    Command6 = Attrezzo(p, "Command6", QStringLiteral("Manutenz. tabella destinazioni"));
    txtDsc = Descrizione(p, "txtDsc");
    auto* g = new QGridLayout(p);
    RigheElenco(g, 0, QStringLiteral("Scegliere un soggetto al quale associare il movimento"),
                cboSog, Command4,
                QStringLiteral("Per modificare o inserire nuovi soggetti, premere il pulsante "
                               "accanto."));
    RigheElenco(g, 3,
                QStringLiteral("Scegliere una destinazione alla quale associare il movimento"),
                cboDes, Command6,
                QStringLiteral("Per modificare o inserire nuove destinaz., premere il pulsante "
                               "accanto."));
    g->addWidget(Testo(p, QStringLiteral("Inserire una descrizione del movimento (massimo "
                                         "80 caratteri)")),
                 6, 0, 1, 3);
    g->addWidget(txtDsc, 7, 0, 1, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(8, 1);
}

// 6: transfer date and description.
void frmZumboInsMov::PaginaDataGiroconto() {
    QFrame* p = Pagina(6);
    // The same kind of date box as on page 1 but a separate one: the date of a transfer and that
    // of an income or expense are kept apart, even if the user goes back and changes the kind.
    txtDataGcn = DataPagina(p, "txtDataGcn");
    SSCommand1 = PulsanteCalendario(txtDataGcn, p);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    txtDscGcn = Descrizione(p, "txtDscGcn");
    auto* l = new QVBoxLayout(p);
    DomandaData(l, QStringLiteral("Inserire la data del giroconto"), txtDataGcn, SSCommand1);
    l->addWidget(Testo(p, QStringLiteral("Inserire una descrizione del giroconto (massimo "
                                         "80 caratteri)")));
    l->addWidget(txtDscGcn);
    l->addStretch();
}

// 7: transfer accounts and amount.
void frmZumboInsMov::PaginaRisorseGiroconto() {
    QFrame* p = Pagina(7);
    cboDaRisGcn = Combo(p, "cboDaRisGcn");
    cboARisGcn = Combo(p, "cboARisGcn");
    Command5 = Attrezzo(p, "Command5", QStringLiteral("Manut. tabella risorse"));
    txtImpGcn = Importo(p, "txtImpGcn");
    SSCommand2 = Attrezzo(p, "SSCommand2", QStringLiteral("Calcolatrice"));
    lblValutaGcn = new QLabel(QStringLiteral("Valuta"), p);
    lblValutaGcn->setObjectName(QStringLiteral("lblValutaGcn"));
    auto* g = new QGridLayout(p);
    // Rows 0 and 1 hold the source account, 2 and 3 the target, 4 the note, 5 and 6 the amount.
    // One editor button serves both lists, and cmdEditor_Click reloads the two together.
    RigheRisorsa(g, 0, QStringLiteral("Prelievo dalla risorsa "), cboDaRisGcn, Command5);
    g->addWidget(Testo(p, QStringLiteral("Versamento nella risorsa ")), 2, 0, 1, 2);
    g->addWidget(cboARisGcn, 3, 0, 1, 2);
    g->addWidget(Testo(p, QStringLiteral("Se le risorse presenti non soddisfano le proprie "
                                         "esigenze, premere il pulsante accanto per "
                                         "modificarne o inserirne di nuove.")),
                 4, 0, 1, 4);
    RigheImporto(g, 5, QStringLiteral("Digitare l'importo da trasferire"), txtImpGcn, lblValutaGcn,
                 SSCommand2);
    g->setColumnStretch(3, 1);
    g->setRowStretch(7, 1);
}

// Run after the pages are built and again when a failed registration ends, since
// InRegistrazione(false) first enables all the buttons.
void frmZumboInsMov::AbilitaEditori() {
    // An editor whose window the program lacks stays visibly disabled.
    Command1->setEnabled(aperture::frmTabRisorse.Disponibile());
    Command5->setEnabled(aperture::frmTabRisorse.Disponibile());
    Command2->setEnabled(aperture::frmTabGruppi.Disponibile());
    Command3->setEnabled(aperture::frmTabGruppi.Disponibile());
    Command4->setEnabled(aperture::frmTabSoggetti.Disponibile());
    Command6->setEnabled(aperture::frmTabDestinazioni.Disponibile());
}

void frmZumboInsMov::Form_Load() {
    // The tips, read-only: the home page's mark of the last tip is not ours.
    dbSin_ = jet::OpenDatabase(PercorsoCompleto(QStringLiteral("SIN.SIN")), false, true);
    // Seek works on a table-type recordset with a current index, so both the open mode and the
    // index are needed before sGetInfo can look up a text.
    rsSin_ = dbSin_->OpenRecordset(QStringLiteral("SIN"), jet::dbOpenTable);
    rsSin_->setIndex(QStringLiteral("00i"));

    bChiusuraLibera_ = true;
    // No kind has the value -1, so the first Successivo on page 0 finds a difference and loads the
    // categories. Left at 1, an expense would reach page 3 with an empty list.
    tipoGruppiCaricati_ = -1;
    passo_ = 0;
    tipo_ = 1;

    CentraForm(this);
    // A move of 0 steps shows the current page with its help text and buttons. It needs passo_ and
    // tipo_ set and rsSin_ open, so it cannot go higher up.
    MuoviPasso(0);

    txtData->ImpostaOggi();
    cboSal->addItem(QStringLiteral("Saldato (*)"));
    cboSal->addItem(QStringLiteral("Non saldato (  )"));
    cboSal->setCurrentIndex(0);
    txtDataGcn->ImpostaOggi();

    CaricaRisorse(cboRis, true);
    CaricaCTR(QStringLiteral("T_SOGGETTI"), cboSog, QString(), QStringLiteral("InUso=-1"));
    cboSog->setCurrentIndex(-1);
    CaricaCTR(QStringLiteral("T_DESTINAZIONI"), cboDes, QString(), QStringLiteral("InUso=-1"));
    cboDes->setCurrentIndex(-1);
    // The source account starts on the first entry, the target on none. The user has to pick the
    // target, and RegistraGiroconto refuses the transfer if it is still empty.
    CaricaRisorse(cboDaRisGcn, true);
    CaricaRisorse(cboARisGcn, false);

    const QString formato = DatiArchivio().FormatoNumeri;
    txtImp->ImpostaFormato(formato);
    txtImpGcn->ImpostaFormato(formato);
}

// Used at loading and after the accounts editor closes. A reload drops the account chosen before:
// the list goes back to its first entry, or to none when primo is false.
void frmZumboInsMov::CaricaRisorse(QComboBox* lista, bool primo) {
    CaricaCTR(QStringLiteral("T_RISORSE"), lista, QString(), QStringLiteral("InUso=-1"));
    if (primo)
        SelezionaPrimo(lista);
    else
        lista->setCurrentIndex(-1);
    // The account shown first gets its balance and currency as a click would.
    if (lista == cboRis) cboRis_Click();
    if (lista == cboDaRisGcn) cboDaRisGcn_Click();
}

void frmZumboInsMov::CaricaGruppi() {
    // The filter excludes the opposite kind instead of asking for the right one. For income (tipo_
    // 0) it drops tpo 1, for the other kinds tpo 0, so a category with a third value is offered in
    // both cases.
    CaricaCTR(QStringLiteral("T_GRUPPI"), cboGrp, QString(),
              QStringLiteral("InUso=-1 and [tpo] <> ") +
                  (tipo_ == 0 ? QStringLiteral("1") : QStringLiteral("0")));
}

// Depends on the category selected in cboGrp at this moment, so cboGrp must be filled and selected
// first. No sub-category is preselected, as the field is optional.
void frmZumboInsMov::CaricaSottogruppi() {
    CaricaCTR(QStringLiteral("T_SOTTOGRUPPI"), cboSubGrp, QString(),
              QStringLiteral("InUso=-1 and GruppoID = ") + QString::number(LeggiID(cboGrp)));
    cboSubGrp->setCurrentIndex(-1);
}

void frmZumboInsMov::Mostra(QWidget* proprietario) {
    frmZumboInsMov* f = nullptr;
    try {
        // Loading happens inside the try, so an exception there is reported and no dialog is run.
        f = &Unica::IstanzaCaricata(proprietario);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmZumboInsMov!load"));
        return;
    }
    // exec() runs an event loop in which the window may be destroyed. The QPointer then turns
    // null, and the unloading is skipped instead of touching a dead object.
    QPointer<frmZumboInsMov> finestra(f);
    f->exec();
    if (finestra) Unica::Scarica(win::Eliminazione::Subito);
}

// Asks whether the window is loaded before fetching it, so a mere query does not create one; the
// answer is null when there is none.
frmZumboInsMov* frmZumboInsMov::Attuale() {
    return Unica::Caricata() ? &Unica::Istanza(nullptr) : nullptr;
}

// --- Steps ----------------------------------------------------------------

void frmZumboInsMov::MuoviPasso(short delta) {
    // Single steps are checked against both ends of the path. Other distances are taken as given:
    // 0 redraws the page, and MostraPaginaDi passes the distance to a row it has already found.
    if (delta == -1 && passo_ == 0) return;
    if (delta == 1 && TabellaPassi[passo_][tipo_].Pannello == -1) return;
    // Never onto the end marker: no page would be left to show.
    if (delta == 1 && TabellaPassi[passo_ + 1][tipo_].Pannello == -1) return;
    // For a transfer at step 1, a delta of 1 gives passo_ 2, whose row names page 7: steps and
    // pages are different numbers. Closing without a question is allowed again as soon as the step
    // is back to 0.
    passo_ = short(passo_ + delta);
    bChiusuraLibera_ = passo_ == 0;
    const Passo& p = TabellaPassi[passo_][tipo_];
    pannello_ = p.Pannello;
    for (int i = 0; i < 8; ++i) frmPan[i]->setVisible(i == pannello_);
    // The key is the page number after a fixed prefix, so page 6 looks up INSMOV6. It follows the
    // page and not the step, which lets income and expense share their texts.
    txtInfo->setPlainText(sGetInfo(QStringLiteral("INSMOV") + QString::number(pannello_)));
    PulsantiDelPasso();
    // The keyboard goes on in the page's first control.
    for (QWidget* w : frmPan[pannello_]->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled()) {
            // isVisibleTo asks whether the control would show if the dialog did. It therefore also
            // holds for the first page, which is set up before the dialog appears; isVisible would
            // be false there.
            if (w->isVisibleTo(this)) w->setFocus();
            break;
        }
}

void frmZumboInsMov::MostraPaginaDi(QWidget* controllo) {
    // Walks the path of the current kind up to its -1 row and jumps to the page containing the
    // control. From step 5, cboRis is found at step 2, which makes a move of -3. A control that is
    // on no page of this kind changes nothing.
    for (short s = 0; TabellaPassi[s][tipo_].Pannello != -1; ++s)
        if (frmPan[TabellaPassi[s][tipo_].Pannello]->isAncestorOf(controllo)) {
            MuoviPasso(short(s - passo_));
            return;
        }
}

QString frmZumboInsMov::sGetInfo(const QString& chiave) {
    // A key that is not in the table gives a visible notice in the help box instead of an error,
    // so a page without a text still works.
    rsSin_->Seek(QStringLiteral("="), chiave);
    if (rsSin_->NoMatch()) return chiave + QStringLiteral(" - voce non trovata!");
    return NzStr(rsSin_->Fields("Note").Value());
}

void frmZumboInsMov::PulsantiDelPasso() {
    const Passo& p = TabellaPassi[passo_][tipo_];
    cmdSucc->setEnabled(p.bSuccessivo);
    cmdPrec->setEnabled(p.bPrecedente);
    cmdRegistra->setEnabled(p.bRegistra);
    // Enter goes on: Successivo while there is a next page, on the last one
    // Registra.
    cmdSucc->setDefault(p.bSuccessivo);
    // On page 4 both buttons are enabled and Enter still means Successivo; registering from there
    // takes a deliberate click. On pages 5 and 7 there is no next page, and Enter registers.
    cmdRegistra->setDefault(!p.bSuccessivo && p.bRegistra);
}

// Each case checks or prepares what the next page needs. A refusal returns before MuoviPasso, so
// the page stays up with the faulty box at hand.
void frmZumboInsMov::cmdSucc_Click() {
    if (!cmdSucc->isEnabled()) return;
    switch (pannello_) {
    case 0: {
        // After loading, the kind changes here alone, while step 0 is shown. That row is the same
        // for all three kinds, so passo_ stays valid whichever path is chosen.
        tipo_ = optEnt->isChecked() ? 0 : optGcn->isChecked() ? 2 : 1;
        // Going back to page 0 and on again with the same kind keeps the category already picked.
        // A different kind reloads the list, because the old choice may not belong to it.
        if (tipo_ != tipoGruppiCaricati_) {
            lblDscGrp->setText(
                tipo_ == 0
                    ? QStringLiteral("Scegliere un gruppo di entrata al quale associare il movimento")
                    : QStringLiteral("Scegliere un gruppo di uscita al quale associare il movimento"));
            CaricaGruppi();
            SelezionaPrimo(cboGrp);
            tipoGruppiCaricati_ = tipo_;
        }
        break;
    }
    case 1:
        if (txtData->Data().isNull()) {
            RifiutaValore(QStringLiteral("Data del movimento non valida!"), txtData);
            return;
        }
        // A row outside the register's years would count in the balance
        // where no month of the register can show it.
        if (const QString rifiuto = txtData->RifiutoDataMovimento(); !rifiuto.isEmpty()) {
            RifiutaValore(rifiuto, txtData);
            return;
        }
        break;
    case 2: {
        const QString t = txtImp->text().trimmed();
        // An empty amount is let through, and RegistraMovimento records it as 0. Text that is
        // there but cannot be read as an amount stops the user here.
        if (!t.isEmpty() && !ImportoDigitato(txtImp)) {
            RifiutaValore(QStringLiteral("Importo non valido!"), txtImp);
            return;
        }
        break;
    }
    case 3:
        // The entries of cboGrp begin with a sign mark. LunghezzaSegno gives its length, and the
        // question quotes the name without it.
        lblDscSubGrp->setText(QStringLiteral("Scegliere un sottogruppo del gruppo '") +
                              cboGrp->currentText().mid(LunghezzaSegno(cboGrp->currentText())) +
                              QStringLiteral("' al quale associare il movimento"));
        // Loaded each time page 3 is left, since the category may have changed. This also clears a
        // sub-category chosen on an earlier pass.
        CaricaSottogruppi();
        break;
    case 6:
        if (txtDataGcn->Data().isNull()) {
            RifiutaValore(QStringLiteral("Data del giroconto non valida!"), txtDataGcn);
            return;
        }
        if (const QString rifiuto = txtDataGcn->RifiutoDataMovimento(); !rifiuto.isEmpty()) {
            RifiutaValore(rifiuto, txtDataGcn);
            return;
        }
        break;
    // The last page of a transfer has nothing after it; what it holds is checked by
    // RegistraGiroconto.
    case 7:
        return;
    default:
        break;
    }
    MuoviPasso(1);
}

void frmZumboInsMov::cmdPrec_Click() {
    if (cmdPrec->isEnabled()) MuoviPasso(-1);
}

// --- Accounts and editors -------------------------------------------------

void frmZumboInsMov::cboRis_Click() {
    if (bCambioLista) return;
    TDatiArchivio& d = DatiArchivio();
    const qint32 id = LeggiID(cboRis);
    if (id != 0 && TrovaID(d.rsRisorse, id)) {
        // The balance is copied out before DescValutaRisorsa is called, so it does not depend on
        // where that call leaves the shared recordset.
        const double saldo = NzNum(d.rsRisorse->Fields("Saldo").Value()).toDouble();
        MostraImportoCtl(panDisp, saldo);
        const QString simbolo = DescValutaRisorsa(id);
        lblValuta->setText(simbolo);
        // MostraImportoCtl has already written the formatted balance into the label. The symbol is
        // put in front of that text, so this line must come after it.
        panDisp->setText(simbolo + ' ' + panDisp->text());
    } else {
        panDisp->clear();
        lblValuta->clear();
    }
}

void frmZumboInsMov::cboDaRisGcn_Click() {
    if (bCambioLista) return;
    // The currency shown beside the amount is the source account's: the amount typed is what
    // leaves that account, and the deposit is converted from it.
    lblValutaGcn->setText(DescValutaRisorsa(LeggiID(cboDaRisGcn)));
}

void frmZumboInsMov::cmdEditor_Click(int numero) {
    try {
        switch (numero) {
        case 1:
            // The lists are read again after the editor call returns, so that additions and
            // changes made there appear in them.
            aperture::frmTabRisorse(0);
            CaricaRisorse(cboRis, true);
            break;
        case 2:
            aperture::frmTabGruppi(0);
            CaricaGruppi();
            SelezionaPrimo(cboGrp);
            break;
        case 3: {
            const qint32 gruppo = LeggiID(cboGrp);
            // Sub-categories are edited within a category, so there is nothing to open when none
            // is selected.
            if (gruppo == 0) return;
            aperture::frmTabGruppi(gruppo);
            CaricaGruppi();
            // Reloading loses the selection, so the category is selected again by its ID. This has
            // to precede CaricaSottogruppi, which reads the ID from cboGrp.
            SelezionaID(cboGrp, gruppo);
            CaricaSottogruppi();
            break;
        }
        case 4:
            aperture::frmTabSoggetti(0);
            CaricaCTR(QStringLiteral("T_SOGGETTI"), cboSog, QString(), QStringLiteral("InUso=-1"));
            cboSog->setCurrentIndex(-1);
            break;
        case 5:
            aperture::frmTabRisorse(0);
            CaricaRisorse(cboDaRisGcn, true);
            CaricaRisorse(cboARisGcn, false);
            break;
        case 6:
            aperture::frmTabDestinazioni(0);
            CaricaCTR(QStringLiteral("T_DESTINAZIONI"), cboDes, QString(),
                      QStringLiteral("InUso=-1"));
            cboDes->setCurrentIndex(-1);
            break;
        }
    } catch (...) {
        GestioneErrore(QStringLiteral("frmZumboInsMov!Command%1_Click").arg(numero));
    }
}

// --- Registration ---------------------------------------------------------

void frmZumboInsMov::InRegistrazione(bool si) {
    registrando_ = si;
    // Covers every button in the window, those on hidden pages included. On the way back they are
    // all enabled, and the two calls at the end then disable those the step or the program does
    // not allow.
    for (QPushButton* p : findChildren<QPushButton*>()) p->setEnabled(!si);
    if (si) {
        panRegistrazione->show();
        panRegistrazione->raise();
        // Draws the panel at once; a plain update would wait for the event loop, which the write
        // that follows holds up.
        panRegistrazione->repaint();
        attesa_.emplace();
    } else {
        panRegistrazione->hide();
        attesa_.reset();
        // The buttons as the step and the window's editors allow.
        PulsantiDelPasso();
        AbilitaEditori();
    }
}

void frmZumboInsMov::cmdRegistra_Click() {
    // Events are handled during the registration, so this method could be entered again;
    // registrando_ stops that before a second row is written.
    if (registrando_ || !cmdRegistra->isEnabled()) return;
    QElapsedTimer clic;
    clic.start();
    const bool fatto = tipo_ == 2 ? RegistraGiroconto() : RegistraMovimento();
    if (!fatto) return;
    // The panel stays up a moment, so the user sees that something happened.
    while (clic.elapsed() < AttesaMinimaMs) {
        AttendiEventi();
        QThread::msleep(10);
    }
    panRegistrazione->hide();
    AttendiEventi();
    attesa_.reset();
    bChiusuraLibera_ = true;
    DatiArchivio().bMovModificati = true;
    // registrando_ is still set here, so close() would be refused by closeEvent, which would also
    // report Rejected. done() ends exec() directly with Accepted.
    done(QDialog::Accepted);
}

bool frmZumboInsMov::RegistraMovimento() {
    const qint32 gruppo = LeggiID(cboGrp);
    const qint32 risorsa = LeggiID(cboRis);
    if (gruppo == 0 || risorsa == 0) {
        // The page is brought up before the refusal, because a control on a hidden page cannot
        // take the focus. Registra is offered on pages 4 and 5, while the two lists are on pages 2
        // and 3. With both missing, the account comes first.
        MostraPaginaDi(risorsa == 0 ? static_cast<QWidget*>(cboRis) : cboGrp);
        return RifiutaValore(QStringLiteral("E' obbligatorio specificare il gruppo e la risorsa!"),
                             risorsa == 0 ? static_cast<QWidget*>(cboRis) : cboGrp);
    }
    InRegistrazione(true);
    AttendiEventi();
    double importo = 0;
    // Page 2 accepts an empty box, so an amount that cannot be read at this point becomes 0, in
    // the box as well as in the row, and does not stop the registration.
    if (!ImportoDigitato(txtImp, &importo)) {
        txtImp->setText(QStringLiteral("0"));
        importo = 0;
    }
    try {
        ScritturaMovimenti scrittura;
        scrittura.Aggiungi([&](jet::Recordset& mov) {
            mov["dtA"] = txtData->Data();
            mov["GruppoID"] = gruppo;
            // Sub-category, payee and destination are optional. LeggiID gives 0 for no choice, and
            // NullSeVuoto turns that into a null instead of a reference to an ID 0.
            mov["SottogruppoID"] = NullSeVuoto(LeggiID(cboSubGrp));
            mov["RisorsaID"] = risorsa;
            // One of the two amount columns is written: Usc for an expense, Ent for an income.
            // Transfers do not come through here.
            mov[tipo_ == 1 ? "Usc" : "Ent"] = importo;
            mov["SoggettoID"] = NullSeVuoto(LeggiID(cboSog));
            mov["DestinazioneID"] = NullSeVuoto(LeggiID(cboDes));
            mov["sal"] = MarcaSaldato(cboSal->currentIndex() == 0);
            mov["Desc"] = txtDsc->text();
        });
        // Commit comes after the row is complete. If anything in the block throws, scrittura has
        // already been destroyed when the handler runs, and the entry stays on the pages for
        // another try.
        scrittura.Commit();
    } catch (...) {
        InRegistrazione(false);
        SegnalaErroreMovimenti(QStringLiteral("frmZumboInsMov!cmdRegistra"));
        return false;
    }
    return true;
}

bool frmZumboInsMov::RegistraGiroconto() {
    // The amount's box is on this last page: a refusal leaves it selected.
    double importo = 0;
    if (txtImpGcn->text().trimmed().isEmpty())
        return RifiutaValore(
            QStringLiteral("E' obbligatorio inserire un importo per il giroconto!"), txtImpGcn);
    if (!ImportoDigitato(txtImpGcn, &importo))
        return RifiutaValore(QStringLiteral("Importo non valido!"), txtImpGcn);
    // Written as a negated comparison so that a value that is not a number is refused together
    // with 0 and negative amounts.
    if (!(importo > 0))
        return RifiutaValore(QStringLiteral("L'importo del giroconto deve essere superiore a 0!"),
                             txtImpGcn);
    // These checks all return before InRegistrazione(true), so a refusal has no panel or disabled
    // buttons to undo.
    const qint32 prelievo = LeggiID(cboDaRisGcn);
    const qint32 versamento = LeggiID(cboARisGcn);
    // A refusal that names the accounts leaves the keyboard on the list to
    // change.
    if (prelievo == 0 || versamento == 0)
        return RifiutaValore(QStringLiteral("E' obbligatorio specificare la risorsa delle "
                                            "operazioni di prelievo e versamento!"),
                             prelievo == 0 ? cboDaRisGcn : cboARisGcn);
    if (prelievo == versamento)
        return RifiutaValore(QStringLiteral("Non ha senso fare un trasferimento nella stessa "
                                            "risorsa di provenienza!"),
                             cboARisGcn);
    // Without a usable rate on both sides the deposit would be 0 or wrong.
    const double cambioDa = CambioDi(prelievo);
    const double cambioA = CambioDi(versamento);
    if (!(cambioDa > 0) || !(cambioA > 0))
        return RifiutaValore(QStringLiteral("Impossibile registrare il giroconto: la valuta di "
                                            "una delle due risorse non ha un cambio valido!"),
                             cambioDa > 0 ? cboARisGcn : cboDaRisGcn);

    InRegistrazione(true);
    AttendiEventi();
    // Date and description are read once, so both halves of the transfer carry the same values.
    const QVariant data = txtDataGcn->Data();
    const QString desc = txtDscGcn->text().trimmed();
    try {
        ScritturaMovimenti scrittura;
        const auto gamba = [&](qint32 risorsa, double ent, double usc) {
            return CampiMovimento(data, desc, risorsa, ent, usc, MarcaSaldato(true));
        };
        // The withdrawal is the amount as typed, the deposit its value in the other currency. With
        // rates 2 and 4, an amount of 100 is deposited as 100 * (2 / 4) = 50. The rates are
        // divided first, so two equal rates give exactly 1 and the two sides match to the last
        // digit. Both halves are marked as settled.
        scrittura.AggiungiGiroconto({gamba(prelievo, 0.0, importo),
                                     gamba(versamento, importo * (cambioDa / cambioA), 0.0)});
        scrittura.Commit();
    } catch (const SenzaContatoreGiroconti&) {
        // The window is made usable again before the message, so the panel does not lie over the
        // page while the user reads it. The amount and accounts are kept.
        InRegistrazione(false);
        Avviso(QStringLiteral("Impossibile registrare il giroconto: manca il contatore dei "
                              "giroconti nell'archivio!"));
        return false;
    } catch (...) {
        InRegistrazione(false);
        SegnalaErroreMovimenti(QStringLiteral("frmZumboInsMov!cmdRegistra"));
        return false;
    }
    return true;
}

// --- Closing --------------------------------------------------------------

void frmZumboInsMov::cmdAnnulla_Click() { close(); }

// QDialog sends Escape here, and its own version would hide the window without a close event.
// Going through close() gives Escape, Annulla and the title bar button the same question.
void frmZumboInsMov::reject() { close(); }

void frmZumboInsMov::closeEvent(QCloseEvent* e) {
    // During a registration nothing closes the window but the registration.
    if (registrando_) {
        e->ignore();
        return;
    }
    // bChiusuraLibera_ is true on the first step, where nothing has been entered beyond the kind,
    // and closing then asks nothing. Any answer but yes keeps the window open.
    if (!bChiusuraLibera_ && Messaggio(kUscire, TipoMessaggio::Domanda) != RispostaMessaggio::Si) {
        e->ignore();
        return;
    }
    e->accept();
    // The base closeEvent is not called, as it would lead back to reject(). done() is therefore
    // what ends exec() and gives Mostra control again.
    QDialog::done(QDialog::Rejected);
}
