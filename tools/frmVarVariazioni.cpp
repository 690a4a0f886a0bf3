/*
 * Turns the choices made on four tabs into a Variazione, the description of one bulk change or
 * deletion, and passes it to EseguiVariazione. The table kSchede drives the constructor, which
 * makes each tab's controls, stores them in the window's members and lets the change option enable
 * the target lists. Each opening reloads the lists and clears the choices through Form_Load. A
 * click on a tab's button asks for confirmation, has Istruzione check the choices and fill the
 * Variazione, and then runs it. The tab index links these steps: table row, button and case in
 * Istruzione must keep the same order.
 */
#include "tools/frmVarVariazioni.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <iterator>

#include "masterdata/ListaGruppi.h"
#include "register/frmMain.h"
#include "startup/ColoreTesto.h"
#include "startup/Controlli.h"
#include "startup/Guida.h"
#include "startup/Liste.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"
#include "tools/VariazioniAutomatiche.h"

namespace {

using Unica = win::IstanzaUnica<frmVarVariazioni>;

// The lists are wide enough for a category with its sub-category.
QComboBox* ElencoLargo(QWidget* genitore, const char* nome) {
    auto* c = Elenco(genitore, nome, false);
    c->setMinimumWidth(280);
    return c;
}

// What each tab is made of: its lists, each a source ("cboDa" and the
// stem) with its label and a target ("cboA" and the stem), and its two
// options ("opt", the first list's stem, "Var" or "Eli"), all kept in the
// window's members.
using MembroElenco = QComboBox* frmVarVariazioni::*;
using MembroOpzione = QRadioButton* frmVarVariazioni::*;

// The table exists before any window does, so it holds pointers to members instead of widgets. The
// constructor applies them with this->* to store each new list in its field, and reads them again
// when it connects the options.
struct ElencoScheda {
    const char* radice;
    const char* etichetta;
    MembroElenco da;
    MembroElenco a;
};

// A tab with one list leaves the second element out of its initialiser; its member pointers are
// then null, which is what the tests on e.da and e.a rely on.
struct ModelloScheda {
    const char* titolo;
    const char* testoVaria;
    MembroOpzione varia;
    MembroOpzione elimina;
    ElencoScheda elenchi[2];  // the second with no members when the tab has one
};

// The row number is also the index of the button and the case in Istruzione: 0 categories, 1
// accounts, 2 destinations, 3 payees. Moving or adding a row means changing Istruzione and the
// cmdAvvia array with it.
const ModelloScheda kSchede[] = {
    {"Gruppi e sottogruppi",
     "Devono essere variati con il gruppo e sottogruppo:",
     &frmVarVariazioni::optGruppoVar,
     &frmVarVariazioni::optGruppoEli,
     {{"Gruppo", "I movimenti con il gruppo:", &frmVarVariazioni::cboDaGruppo,
       &frmVarVariazioni::cboAGruppo},
      {"Sottogruppo", "e il sottogruppo:", &frmVarVariazioni::cboDaSottogruppo,
       &frmVarVariazioni::cboASottogruppo}}},
    {"Risorse",
     "Devono essere variati con la risorsa:",
     &frmVarVariazioni::optRisorsaVar,
     &frmVarVariazioni::optRisorsaEli,
     {{"Risorsa", "I movimenti con la risorsa:", &frmVarVariazioni::cboDaRisorsa,
       &frmVarVariazioni::cboARisorsa}}},
    {"Destinazioni",
     "Devono essere variati con la destinazione:",
     &frmVarVariazioni::optDestinazioneVar,
     &frmVarVariazioni::optDestinazioneEli,
     {{"Destinazione", "I movimenti con la destinazione:", &frmVarVariazioni::cboDaDestinazione,
       &frmVarVariazioni::cboADestinazione}}},
    {"Soggetti",
     "Devono essere variati con il soggetto:",
     &frmVarVariazioni::optSoggettoVar,
     &frmVarVariazioni::optSoggettoEli,
     {{"Soggetto", "I movimenti con il soggetto:", &frmVarVariazioni::cboDaSoggetto,
       &frmVarVariazioni::cboASoggetto}}},
};
constexpr int kNrSchede = int(std::size(kSchede));

// Builds an object name, as "cboDa" + "Gruppo" = "cboDaGruppo" or "opt" + "Gruppo" + "Var" =
// "optGruppoVar". The result is a temporary: constData() on it holds good until the end of the
// calling expression, so the pointer must not be kept.
QByteArray Nome(const char* prima, const char* radice, const char* dopo = "") {
    return QByteArray(prima) + radice + dopo;
}

// One tab: the source lists with their labels, the change option with the
// target lists beside it, the delete option, the tab's button.
struct Scheda {
    QList<QPair<QString, QComboBox*>> da;
    QRadioButton* varia;
    QList<QComboBox*> a;
    QRadioButton* elimina;
    QPushButton* avvia;
};

// Lays out one tab by advancing a single row counter. With two lists the sources take rows 0 and
// 1, the gap 2, the change option 3, the targets 3 and 4, the delete option 5, the stretch 6 and
// the button 7.
QWidget* Pagina(QWidget* pagina, const Scheda& s) {
    auto* g = new QGridLayout(pagina);
    int r = 0;
    for (const auto& [testo, elenco] : s.da) {
        auto* l = new QLabel(testo, pagina);
        l->setBuddy(elenco);
        g->addWidget(l, r, 0);
        g->addWidget(elenco, r++, 1);
    }
    g->setRowMinimumHeight(r++, 8);
    g->addWidget(s.varia, r, 0);
    // The counter was not advanced after the change option, so the first target shares its row. At
    // least one target is needed, or the delete option would land on that same row.
    for (QComboBox* c : s.a) g->addWidget(c, r++, 1);
    g->addWidget(s.elimina, r++, 0);
    g->setRowStretch(r++, 1);
    auto* piede = new QHBoxLayout;
    piede->addStretch();
    piede->addWidget(s.avvia);
    g->addLayout(piede, r, 0, 1, 2);
    g->setColumnStretch(1, 1);

    // The controls are created with the target lists before the options, but the keyboard should
    // follow the screen: sources, change option, targets, delete option, button. setTabOrder links
    // two widgets at a time, so each call continues from the widget before.
    QWidget* prima = nullptr;
    const auto segue = [&](QWidget* w) {
        if (prima) QWidget::setTabOrder(prima, w);
        prima = w;
    };
    for (const auto& voce : s.da) segue(voce.second);
    segue(s.varia);
    for (QComboBox* c : s.a) segue(c);
    segue(s.elimina);
    segue(s.avvia);
    return pagina;
}

// The sub-categories of the chosen category, none selected; without a
// category the list keeps its entries.
void RiempiSottogruppi(QComboBox* gruppi, QComboBox* sottogruppi) {
    // An ID of 0 stands for no selection. With category 7 the list is loaded with the filter
    // "GruppoID=7".
    const qint32 gruppo = LeggiID(gruppi);
    if (gruppo == 0) return;
    CaricaCTR(QStringLiteral("T_SOTTOGRUPPI"), sottogruppi, QString(),
              QStringLiteral("GruppoID=") + QString::number(gruppo));
    // Leaves the sub-category to be picked explicitly; until then LeggiID gives 0 and Istruzione
    // treats it as none.
    sottogruppi->setCurrentIndex(-1);
}

}  // namespace

// The main window is passed as parent, and frmMain::Istanza() is evaluated at each call, not just
// when this window is made.
frmVarVariazioni& frmVarVariazioni::Istanza() { return Unica::Istanza(&frmMain::Istanza()); }

bool frmVarVariazioni::Caricata() { return Unica::Caricata(); }

void frmVarVariazioni::Scarica() { Unica::Scarica(win::Eliminazione::Subito); }

frmVarVariazioni::frmVarVariazioni(QWidget* proprietario) : QDialog(proprietario) {
    setObjectName(QStringLiteral("frmVarVariazioni"));
    setWindowTitle(QStringLiteral("Variazioni automatiche"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setProperty("HelpContextID", 105);
    AttivaAiutoF1(this);

    lblAttenzione = new QLabel(
        QStringLiteral("ATTENZIONE! Questa funzione deve essere utilizzata con molta cautela "
                       "poiche' e' in grado di apportare modifiche di rilievo all'intero "
                       "archivio corrente."),
        this);
    lblAttenzione->setObjectName(QStringLiteral("lblAttenzione"));
    lblAttenzione->setWordWrap(true);
    QFont grassetto = lblAttenzione->font();
    grassetto.setBold(true);
    lblAttenzione->setFont(grassetto);
    ColoraTesto(lblAttenzione, QColor(Qt::red));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Each tab's controls made in the order they are read: the source
    // lists, the target lists, the options, the button.
    QWidget* pagine[kNrSchede];
    for (QWidget*& pagina : pagine) pagina = new QWidget(SSTab1);
    for (int i = 0; i < kNrSchede; ++i) {
        const ModelloScheda& m = kSchede[i];
        QWidget* p = pagine[i];
        Scheda s;
        for (const ElencoScheda& e : m.elenchi)
            if (e.da) {
                this->*e.da = ElencoLargo(p, Nome("cboDa", e.radice).constData());
                s.da.append(qMakePair(QString::fromUtf8(e.etichetta), this->*e.da));
            }
        for (const ElencoScheda& e : m.elenchi)
            if (e.a) s.a.append(this->*e.a = ElencoLargo(p, Nome("cboA", e.radice).constData()));
        const char* radice = m.elenchi[0].radice;
        s.varia = this->*m.varia = Opzione(p, Nome("opt", radice, "Var").constData(),
                                           QString::fromUtf8(m.testoVaria));
        s.elimina = this->*m.elimina = Opzione(p, Nome("opt", radice, "Eli").constData(),
                                               QStringLiteral("Devono essere eliminati"));
        cmdAvvia[i] = PulsanteEditor(p, "cmdAvvia", QStringLiteral("&Applica variazioni"));
        // The four buttons are made under one name; the index makes each object name distinct,
        // from cmdAvvia_0 to cmdAvvia_3.
        cmdAvvia[i]->setObjectName(QStringLiteral("cmdAvvia_") + QString::number(i));
        s.avvia = cmdAvvia[i];
        SSTab1->addTab(Pagina(p, s), QString::fromUtf8(m.titolo));
    }

    cmdAiuto =
        PulsanteEditor(this, "cmdAiuto", QStringLiteral("?"), QStringLiteral("Guida in linea"));
    // The width is taken from the height, which keeps the "?" button nearly square.
    cmdAiuto->setFixedWidth(cmdAiuto->sizeHint().height() + 6);
    cmdEsci = PulsanteEditor(this, "cmdEsci", QStringLiteral("Esci   "));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblAttenzione);
    layout->addWidget(SSTab1);
    layout->addLayout(RigaPulsanti({cmdAiuto}, {cmdEsci}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Holds the warning to the width of the tabs, so the long text wraps instead of widening the
    // window.
    lblAttenzione->setMaximumWidth(SSTab1->sizeHint().width());

    // The target lists follow their option.
    for (const ModelloScheda& m : kSchede) {
        QList<QComboBox*> elenchi;
        for (const ElencoScheda& e : m.elenchi)
            if (e.a) elenchi << this->*e.a;
        // The handler outlives this loop, so it captures its own copy of the list. The two options
        // of a tab share a parent and exclude each other: choosing deletion switches this one off,
        // and toggled then disables the targets.
        connect(this->*m.varia, &QRadioButton::toggled, this, [elenchi](bool attivo) {
            for (QComboBox* c : elenchi) c->setEnabled(attivo);
        });
    }
    // A category chosen again refills its sub-categories: choosing the same
    // one is how a chosen sub-category is given up.
    connect(cboDaGruppo, &QComboBox::activated, this, [this] { cboDaGruppo_Click(); });
    connect(cboAGruppo, &QComboBox::activated, this, [this] { cboAGruppo_Click(); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
    for (int i = 0; i < 4; ++i)
        connect(cmdAvvia[i], &QPushButton::clicked, this, [this, i] { cmdAvvia_Click(i); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });

    setTabOrder(cmdAvvia[kNrSchede - 1], cmdEsci);
    setTabOrder(cmdEsci, cmdAiuto);
}

void frmVarVariazioni::showEvent(QShowEvent* e) {
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Reloading then would wipe the choices already made. The exception is caught here
    // so that it does not travel through Qt's event delivery, and the window is still shown.
    if (!e->spontaneous()) {
        try {
            Form_Load();
        } catch (...) {
            GestioneErrore(QStringLiteral("frmVarVariazioni!Form_Load"));
        }
    }
    QDialog::showEvent(e);
}

void frmVarVariazioni::Form_Load() {
    bCambioLista = true;
    for (QComboBox* c : {cboDaGruppo, cboAGruppo}) {
        CaricaCTR(QStringLiteral("T_GRUPPI"), c, QString(), QString());
        OrdinaListaGruppi(c);
    }
    for (QComboBox* c : {cboDaRisorsa, cboARisorsa})
        CaricaCTR(QStringLiteral("T_RISORSE"), c, QString(), QString());
    for (QComboBox* c : {cboDaSoggetto, cboASoggetto})
        CaricaCTR(QStringLiteral("T_SOGGETTI"), c, QStringLiteral(" "), QString());
    for (QComboBox* c : {cboDaDestinazione, cboADestinazione})
        CaricaCTR(QStringLiteral("T_DESTINAZIONI"), c, QStringLiteral(" "), QString());
    // RiempiSottogruppi keeps the old entries while no category is chosen, so those of the
    // previous opening have to be removed here.
    cboDaSottogruppo->clear();
    cboASottogruppo->clear();
    // Clears every list on the four tabs. The category handlers are connected to activated, which
    // Qt emits for the user's choices and not for changes made by code, so no refill starts here.
    for (QComboBox* c : findChildren<QComboBox*>()) c->setCurrentIndex(-1);
    bCambioLista = false;
    // If deletion was left chosen at the last opening, this fires toggled and enables the target
    // lists again.
    for (QRadioButton* o : {optGruppoVar, optRisorsaVar, optDestinazioneVar, optSoggettoVar})
        o->setChecked(true);
    SSTab1->setCurrentIndex(0);
    // Called directly because currentChanged is not emitted when tab 0 was already the current
    // one, and its button would then not be made the default.
    SSTab1_Click();
    cboDaGruppo->setFocus();
}

void frmVarVariazioni::cboDaGruppo_Click() { RiempiSottogruppi(cboDaGruppo, cboDaSottogruppo); }

void frmVarVariazioni::cboAGruppo_Click() { RiempiSottogruppi(cboAGruppo, cboASottogruppo); }

void frmVarVariazioni::SSTab1_Click() {
    const int scheda = SSTab1->currentIndex();
    // Enter presses the default button, so it has to be the one on the visible tab.
    for (int i = 0; i < 4; ++i) cmdAvvia[i]->setDefault(i == scheda);
}

void frmVarVariazioni::cmdEsci_Click() { reject(); }

// Fills v from the controls without touching the archive: dove selects the rows, assegna lists
// column, new ID and old ID, and bersagli lists table, column and ID of each target. A false
// return follows a warning already shown, a refused question or an unknown index, so the caller
// stops without a message of its own.
bool frmVarVariazioni::Istruzione(int indice, Variazione& v) {
    const auto numero = [](qint32 id) { return QString::number(id); };
    // A missing target becomes an empty QVariant, so that 0 is not passed on as if it were a real
    // ID.
    const auto bersaglio = [](qint32 id) { return id == 0 ? QVariant() : QVariant(id); };
    switch (indice) {
        case 0: {
            const qint32 da = LeggiID(cboDaGruppo);
            const qint32 sottogruppoDa = LeggiID(cboDaSottogruppo);
            // No space follows AND, so the text returned by CondizioneID has to bring its own
            // separator.
            v.dove = QStringLiteral("GruppoID=") + numero(da) + QStringLiteral(" AND") +
                     CondizioneID(QStringLiteral("SottogruppoID"), sottogruppoDa);
            if (optGruppoEli->isChecked()) {
                v.elimina = true;
                // The deletions and the account change set totali; changes of category,
                // destination or payee leave it as Variazione initialises it.
                v.totali = true;
                return true;
            }
            const qint32 a = LeggiID(cboAGruppo);
            // Without a target every such row would lose its category.
            if (a == 0) {
                Avviso(QStringLiteral("Selezionare il gruppo con cui variare i movimenti!"));
                return false;
            }
            const short tipo = TipoGruppo(a);
            // A target of type 2 accepts any source, while other targets need a source of their
            // own type. From type 0 to type 1 is refused and from 0 to 2 is accepted, but from 2
            // to 0 is refused.
            if (tipo != 2 && tipo != TipoGruppo(da)) {
                Avviso(
                    QStringLiteral("Non è possibile modificare movimenti con gruppi di diversa "
                                   "tipologia (entrata/uscita)."));
                return false;
            }
            const QVariant sottogruppo = bersaglio(LeggiID(cboASottogruppo));
            // The sub-category is assigned together with the category even when none is chosen:
            // the rows then lose the old one, which belonged to the category they are leaving.
            v.assegna = {{"GruppoID", a, da}, {"SottogruppoID", sottogruppo, sottogruppoDa}};
            v.bersagli = {{"T_Gruppi", "GruppoID", a},
                          {"T_Sottogruppi", "SottogruppoID", sottogruppo}};
            return true;
        }
        case 1: {
            const qint32 da = LeggiID(cboDaRisorsa);
            v.dove = QStringLiteral("RisorsaID=") + numero(da);
            v.totali = true;
            if (optRisorsaEli->isChecked()) {
                // A second question, after the general one in cmdAvvia_Click, since this deletion
                // reaches beyond the rows matched by dove. Refusing it ends the run before
                // anything is executed.
                if (Messaggio(
                        QStringLiteral("Attenzione: si procederà anche alla cancellazione dei "
                                       "giroconti nei quali compare la risorsa \"") +
                            cboDaRisorsa->currentText() +
                            QStringLiteral("\". Vuoi veramente continuare?"),
                        TipoMessaggio::Domanda) != RispostaMessaggio::Si)
                    return false;
                // Carries the account's ID on to EseguiVariazione for the transfers, which dove
                // does not describe.
                v.risorsaGiroconti = da;
                v.elimina = true;
                return true;
            }
            const qint32 a = LeggiID(cboARisorsa);
            // Without a target every such row would drop out of every balance.
            if (a == 0) {
                Avviso(QStringLiteral("Selezionare la risorsa con cui variare i movimenti!"));
                return false;
            }
            // Payment modes belong to an account.
            v.assegna = {{"ModalitaID", QVariant()}, {"RisorsaID", a, da}};
            v.bersagli = {{"T_Risorse", "RisorsaID", a}};
            v.risorsaBersaglio = a;
            return true;
        }
        case 2:
        case 3: {
            // Destinations and payees follow the same steps and differ in column, table and
            // controls, so one branch serves both.
            const bool destinazioni = indice == 2;
            const char* campo = destinazioni ? "DestinazioneID" : "SoggettoID";
            const qint32 da = LeggiID(destinazioni ? cboDaDestinazione : cboDaSoggetto);
            v.dove = CondizioneID(QLatin1String(campo), da);
            if ((destinazioni ? optDestinazioneEli : optSoggettoEli)->isChecked()) {
                v.elimina = true;
                v.totali = true;
                return true;
            }
            // Unlike categories and accounts, an empty target is accepted here: the matching rows
            // are left without a destination or payee.
            const QVariant a = bersaglio(LeggiID(destinazioni ? cboADestinazione : cboASoggetto));
            v.assegna = {{campo, a, da}};
            v.bersagli = {{destinazioni ? "T_Destinazioni" : "T_Soggetti", campo, a}};
            return true;
        }
    }
    // Reached with an index outside 0 to 3; nothing is run.
    return false;
}

// Confirmation comes first, then the checks of Istruzione, then the run, so a refusal or a failed
// check leaves the archive as it was. The closing message appears when EseguiVariazione returns
// true. The window stays open in each case, ready for another change, and exceptions are reported
// here instead of passing through Qt's signal call.
void frmVarVariazioni::cmdAvvia_Click(int indice) {
    try {
        if (Messaggio(QStringLiteral("Vuoi veramente applicare le modifiche impostate?"),
                      TipoMessaggio::Domanda) != RispostaMessaggio::Si)
            return;
        Variazione v;
        if (!Istruzione(indice, v)) return;
        if (EseguiVariazione(v)) Avviso(QStringLiteral("Variazioni automatiche terminate!"));
    } catch (...) {
        GestioneErrore(QStringLiteral("frmVarVariazioni!cmdAvvia_Click"));
    }
}
