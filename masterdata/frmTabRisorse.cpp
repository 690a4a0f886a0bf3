/*
 * Edits the accounts of T_RISORSE in a modal window built on the shared editor EditorNoteInUso.
 * Prepara fills the combo boxes and sets the number format, then MostraCampi, CancellaCampi and
 * ScriviCampi move values between record and controls. A save passes through ControllaDati, whose
 * last step settles a change of currency and leaves rates, factor and decimals in members;
 * ScriviCampi and DopoMemorizzazione use these inside the transaction, and cmdConferma_Click
 * finishes after it. StatoModifica steers all this: 0 while browsing, 1 for a new account, 2 for a
 * change. SaldoMovimenti holds the part of the balance that does not come from the opening
 * balance, so the balance can follow what is typed.
 */
#include "masterdata/frmTabRisorse.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "masterdata/AggiornamentoRegistro.h"
#include "masterdata/ConversioneImporti.h"
#include "masterdata/ModalitaPredefinite.h"
#include "masterdata/frmTabModalita.h"
#include "masterdata/frmTabRisorseConv.h"
#include "masterdata/frmTabValute.h"
#include "platform/win/CasellaMascherata.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Icone.h"
#include "startup/Importi.h"
#include "startup/Liste.h"
#include "startup/PosizionamentoFinestre.h"
#include "startup/SupportoEditor.h"
#include "startup/frmCalc.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmTabRisorse>;

// The numbers are what the Tipo field stores, and some are repeated in puoPagareCarta, kCarta and
// the SQL filter of AggiornaCBORisorsa, so changing one would misread stored accounts. The order
// is that of the combo box; NuovaVoce relies on "Cassa" being first.
const struct {
    const char* testo;
    short tipo;
} kTipi[] = {
    {"Cassa", 0},
    {"C/C Bancario", 10},
    {"C/C Postale", 20},
    {"Libretto Bancario", 30},
    {"Libretto Postale", 40},
    {"C/Titoli", 50},
    {"Carta di credito", 60},
    {"Altro", 1000},
};
constexpr short kCarta = 60;

// The kinds a credit card can be linked to. AggiornaCBORisorsa writes the same two numbers in its
// filter, and the two must stay equal.
bool puoPagareCarta(qint32 tipo) { return tipo == 10 || tipo == 20; }

// Whether the statement finds a row.
bool esiste(const QString& sql, const QVariantList& valori) {
    // The values fill the question marks in order. Callers add LIMIT 1 because one row is enough
    // for the answer.
    jet::RecordsetPtr rs =
        DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    const bool trovato = !rs->Eof();
    rs->Close();
    return trovato;
}

QLabel* etichetta(const char* nome, const QString& testo) {
    auto* l = new QLabel(testo);
    // A null name is allowed, for captions that no code has to find by name.
    if (nome) l->setObjectName(QString::fromLatin1(nome));
    return l;
}

CasellaMascherata* casellaImporto(const char* nome) {
    auto* c = new CasellaMascherata;
    c->setObjectName(QString::fromLatin1(nome));
    // Filtering keys does not make the whole text a valid amount, which is why ControllaImporto
    // parses it again before a save.
    c->FiltroTasti = FiltroNumeri;
    c->setAlignment(Qt::AlignRight);
    return c;
}

QPushButton* pulsante(const char* nome, const QString& testo, const QString& suggerimento) {
    auto* p = new QPushButton(testo);
    p->setObjectName(QString::fromLatin1(nome));
    p->setToolTip(suggerimento);
    return p;
}

// A row of the edit panel holding more than one control: a container whose
// name marks its controls as the panel's for the browse/edit switch.
QWidget* riga(const char* nome, std::initializer_list<QWidget*> controlli) {
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(nome));
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : controlli) l->addWidget(c);
    return w;
}

// The window disabled for as long as a conversion runs, also on an error.
struct FinestraDisabilitata {
    QWidget* w;
    explicit FinestraDisabilitata(QWidget* f) : w(f) { w->setEnabled(false); }
    ~FinestraDisabilitata() { w->setEnabled(true); }
};

}  // namespace

frmTabRisorse& frmTabRisorse::Istanza() { return Unica::Istanza(); }

bool frmTabRisorse::Caricata() { return Unica::Caricata(); }

// frmMain::Istanza() is called only when that window is already loaded; otherwise the editor
// simply has no parent.
frmTabRisorse::frmTabRisorse()
    : EditorNoteInUso({QStringLiteral("frmTabRisorse"), QStringLiteral("Tabella risorse"), 26,
                       QStringLiteral("T_RISORSE"), &TDatiArchivio::rsRisorse, 30,
                       QStringLiteral("Descrizione"),
                       QStringLiteral("Specificare una descrizione della risorsa!")},
                      frmMain::Caricata() ? &frmMain::Istanza() : nullptr) {
    cboTipo = new QComboBox;
    cboTipo->setObjectName(QStringLiteral("cboTipo"));
    for (const auto& t : kTipi) AggiungiVoce(cboTipo, QString::fromUtf8(t.testo), t.tipo);
    AggiungiCampo(etichetta(nullptr, QStringLiteral("Tipo")), cboTipo);

    cboValuta = new QComboBox;
    cboValuta->setObjectName(QStringLiteral("cboValuta"));
    cmdValuta = pulsante("cmdValuta", QStringLiteral("Valuta"), QStringLiteral("Tabella valute"));
    AggiungiCampo(etichetta(nullptr, QStringLiteral("Valuta")),
                  riga("panModificheValuta", {cboValuta, cmdValuta}));

    txtSaldoIni = casellaImporto("txtSaldoIni");
    cmdSaldoIni = pulsante("cmdSaldoIni", QString(), QStringLiteral("Calcolatrice"));
    cmdSaldoIni->setIcon(IconaStandard(QStyle::SP_ComputerIcon));
    AggiungiCampo(etichetta(nullptr, QStringLiteral("Saldo iniziale")),
                  riga("panModificheSaldoIni", {txtSaldoIni, cmdSaldoIni}));
    panSaldo = etichetta("panSaldo", QString());
    panSaldo->setProperty("Tag", QStringLiteral("NODISABLE"));
    panSaldo->setFrameShape(QFrame::Panel);
    panSaldo->setFrameShadow(QFrame::Sunken);
    panSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AggiungiCampo(etichetta(nullptr, QStringLiteral("Saldo attuale")), panSaldo);

    chkAvvisaLimiti = new QCheckBox(QStringLiteral("Avvisa quando si esce dai limiti di utilizzo"));
    chkAvvisaLimiti->setObjectName(QStringLiteral("chkAvvisaLimiti"));
    AggiungiCampo(nullptr, chkAvvisaLimiti);
    // The limits follow AbilitazioneLimiti, not the browse/edit switch.
    Frame1 = new QFrame;
    Frame1->setObjectName(QStringLiteral("Frame1"));
    lblLimiteInf = etichetta("lblLimiteInf", QStringLiteral("Limite min."));
    txtLimiteInf = casellaImporto("txtLimiteInf");
    lblLimiteSup = etichetta("lblLimiteSup", QStringLiteral("Limite max."));
    txtLimiteSup = casellaImporto("txtLimiteSup");
    auto* limiti = new QHBoxLayout(Frame1);
    limiti->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblLimiteInf, txtLimiteInf, lblLimiteSup, txtLimiteSup})
        limiti->addWidget(w);
    AggiungiCampo(nullptr, Frame1);

    lblDescLinkedRis =
        etichetta("lblDescLinkedRis", QStringLiteral("Banca associata a questa carta di credito"));
    cboLinkedRis = new QComboBox;
    cboLinkedRis->setObjectName(QStringLiteral("cboLinkedRis"));
    AggiungiCampo(nullptr, lblDescLinkedRis);
    AggiungiCampo(nullptr, cboLinkedRis);

    lblModalita = etichetta("lblModalita", QStringLiteral("Modalità di pagam. predef."));
    cboModalitaPredef = new QComboBox;
    cboModalitaPredef->setObjectName(QStringLiteral("cboModalitaPredef"));
    cmdModalita = pulsante("cmdModalita", QString(),
                           QStringLiteral("Aggiungi, modifica, cancella voci in elenco"));
    cmdModalita->setIcon(IconaStandard(QStyle::SP_FileDialogListView));
    AggiungiCampo(lblModalita, riga("panModificheModalita", {cboModalitaPredef, cmdModalita}));
    txtNote->setMinimumSize(260, 70);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(false);
    Progress->hide();
    // The fields shown only for some records keep their room while hidden, so
    // the window keeps its size between browsing and editing.
    TieniPostoDaNascosti({cboModalitaPredef, lblModalita, cmdModalita, cboLinkedRis, lblDescLinkedRis});
    // The list keeps its place left of the fields, the progress bar under it.
    for (auto* riga : findChildren<QBoxLayout*>()) {
        const int i = riga->indexOf(lstLst);
        if (i < 0) continue;
        auto* sinistra = new QVBoxLayout;
        riga->insertLayout(i, sinistra);
        sinistra->addWidget(lstLst, 1);
        sinistra->addWidget(Progress);
        break;
    }

    // Connected only after all widgets exist: filling cboTipo earlier in the constructor changes
    // its index, and cboTipo_Click uses cboLinkedRis, which was not yet created then.
    connect(cboTipo, &QComboBox::currentIndexChanged, this, [this] { cboTipo_Click(); });
    // The clicked signal comes from the user only, not from setChecked. MostraCampi and
    // CancellaCampi therefore call AbilitazioneLimiti themselves.
    connect(chkAvvisaLimiti, &QCheckBox::clicked, this, [this] { chkAvvisaLimiti_Click(); });
    connect(cmdModalita, &QPushButton::clicked, this, [this] { cmdModalita_Click(); });
    connect(cmdSaldoIni, &QPushButton::clicked, this, [this] { cmdSaldoIni_Click(); });
    connect(cmdValuta, &QPushButton::clicked, this, [this] { cmdValuta_Click(); });
    connect(txtSaldoIni, &QLineEdit::textChanged, this, [this] { txtSaldoIni_Change(); });
}

void frmTabRisorse::Carica(qint32 ID) {
    Prepara(ID);
    exec();
}

void frmTabRisorse::Prepara(qint32 ID) {
    try {
        // The combo boxes and formats come before the base class's Prepara, because a record is
        // shown by selecting its IDs in these lists and by writing its amounts in this format.
        AggiornaCBORisorsa();
        AggiornaCBOValuta();
        const QString formato = DatiArchivio().FormatoNumeri;
        for (CasellaMascherata* c : {txtSaldoIni, txtLimiteInf, txtLimiteSup})
            c->ImpostaFormato(formato);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmTabRisorse!Form_Load"));
    }
    EditorNoteInUso::Prepara(ID);
    MostraModalita(true);
    AbilitazioneLimiti();
    // The window object is reused between openings, so the mark of a conversion done in an earlier
    // one is cleared here.
    bImportiConvertiti = false;
}

void frmTabRisorse::AggiornaCBORisorsa() {
    CaricaCTR(QStringLiteral("T_RISORSE"), cboLinkedRis, QString(),
              QStringLiteral("InUso<>0 AND (Tipo=10 OR Tipo=20)"));
}

void frmTabRisorse::AggiornaCBOValuta() {
    CaricaCTR(QStringLiteral("T_VALUTE"), cboValuta, QString(), QString());
}

void frmTabRisorse::CaricaModalita(qint32 risorsaID) {
    // Modes belong to one account, so this list has to be reloaded for each record before its
    // default mode can be selected.
    CaricaCTR(QStringLiteral("T_MODALITA"), cboModalitaPredef, QStringLiteral(" "),
              QStringLiteral("RisorsaID = ") + QString::number(risorsaID));
}

void frmTabRisorse::MostraModalita(bool mostra) {
    cboModalitaPredef->setVisible(mostra);
    lblModalita->setVisible(mostra);
    cmdModalita->setVisible(mostra);
}

void frmTabRisorse::AbilitazioneLimiti() {
    // The check box is itself disabled while browsing, so both tests are needed: an account with
    // active limits still shows its limit boxes disabled until it is edited. This has to be called
    // again after each switch between browsing and editing.
    const bool attivi = chkAvvisaLimiti->isEnabled() && chkAvvisaLimiti->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtLimiteInf, txtLimiteSup, lblLimiteInf, lblLimiteSup})
        w->setEnabled(attivi);
}

void frmTabRisorse::chkAvvisaLimiti_Click() { AbilitazioneLimiti(); }

void frmTabRisorse::MostraCampi(jet::Recordset& rs) {
    // All fields are read before the first control is set, so nothing that the controls' change
    // handlers do can alter the values shown. A Null number counts as 0.
    const qint32 id = NzNum(rs.Fields("RisorsaID").Value()).toInt();
    const qint32 tipo = NzNum(rs.Fields("Tipo").Value()).toInt();
    const qint32 valuta = NzNum(rs.Fields("ValutaID").Value()).toInt();
    const double saldoIni = NzNum(rs.Fields("SaldoIni").Value()).toDouble();
    const double saldo = NzNum(rs.Fields("Saldo").Value()).toDouble();
    const bool limite = NzNum(rs.Fields("LimiteAttivo").Value()).toBool();
    const double inf = NzNum(rs.Fields("LimiteInf").Value()).toDouble();
    const double sup = NzNum(rs.Fields("LimiteSup").Value()).toDouble();
    const qint32 link = NzNum(rs.Fields("RisorsaLinkID").Value()).toInt();
    const qint32 modalita = NzNum(rs.Fields("ModalitaPredefID").Value()).toInt();
    EditorNoteInUso::MostraCampi(rs);  // name, notes, in use

    SelezionaID(cboTipo, tipo);
    SelezionaID(cboValuta, valuta);
    txtSaldoIni->ImpostaValore(saldoIni);
    MostraImportoCtl(panSaldo, saldo);
    chkAvvisaLimiti->setChecked(limite);
    txtLimiteInf->ImpostaValore(inf);
    txtLimiteSup->ImpostaValore(sup);
    const bool carta = tipo == kCarta;
    // For other kinds the hidden combo box may keep an earlier choice. That does no harm, as
    // ScriviCampi stores a link only for a card.
    if (carta) SelezionaID(cboLinkedRis, link);
    cboLinkedRis->setVisible(carta);
    lblDescLinkedRis->setVisible(carta);
    CaricaModalita(id);
    SelezionaID(cboModalitaPredef, modalita);
    // Writing the opening balance above can run txtSaldoIni_Change while SaldoMovimenti still
    // belongs to the previous record, so the balance and both members are set after it. A balance
    // of 250 with an opening balance of 100 gives SaldoMovimenti 150.
    SaldoAttuale = saldo;
    SaldoMovimenti = saldo - saldoIni;
    AbilitazioneLimiti();
}

void frmTabRisorse::CancellaCampi() {
    EditorNoteInUso::CancellaCampi();
    chkInUso->setChecked(true);
    // Keeps cboTipo_Click from reacting while the selections are emptied.
    bCambioLista = true;
    cboTipo->setCurrentIndex(-1);
    cboValuta->setCurrentIndex(-1);
    cboLinkedRis->setCurrentIndex(-1);
    bCambioLista = false;
    // Set to 0 before the opening balance is cleared, because clearing runs txtSaldoIni_Change,
    // which computes with it and writes a figure into panSaldo. For the same reason panSaldo is
    // emptied after txtSaldoIni.
    SaldoMovimenti = 0;
    txtSaldoIni->clear();
    panSaldo->clear();
    txtLimiteInf->clear();
    txtLimiteSup->clear();
    chkAvvisaLimiti->setChecked(false);
    cboLinkedRis->hide();
    lblDescLinkedRis->hide();
    SaldoAttuale = 0;
    cboModalitaPredef->clear();
    AbilitazioneLimiti();
}

void frmTabRisorse::cboTipo_Click() {
    if (bCambioLista) return;
    const bool carta = LeggiID(cboTipo) == kCarta && cboTipo->currentIndex() >= 0;
    cboLinkedRis->setVisible(carta);
    lblDescLinkedRis->setVisible(carta);
    // A kind just changed to card gets the first bank as a proposal; a bank already chosen is
    // kept.
    if (carta && cboLinkedRis->currentIndex() < 0) SelezionaPrimo(cboLinkedRis);
}

void frmTabRisorse::txtSaldoIni_Change() {
    // No figure from a value the save refuses ("1,000" with two decimals):
    // beside such a value the current balance shows nothing.
    double v = 0;
    // An empty box counts as 0 and is not an error. With SaldoMovimenti 150, typing 80 shows 230
    // and an empty box shows 150.
    if (!txtSaldoIni->text().trimmed().isEmpty() && !ImportoDigitato(txtSaldoIni, &v)) {
        panSaldo->clear();
        return;
    }
    SaldoAttuale = v + SaldoMovimenti;
    MostraImportoCtl(panSaldo, SaldoAttuale);
}

void frmTabRisorse::cmdSaldoIni_Click() { ApriCalcolatrice(txtSaldoIni); }

void frmTabRisorse::NuovaVoce() {
    CancellaCampi();
    // Modes are stored under an account's ID, which a new account does not have yet. It gets its
    // default ones in DopoMemorizzazione, and the controls come back after the save or on cancel.
    MostraModalita(false);
    cboTipo->setCurrentIndex(0);  // "Cassa", through the kind's change handler
    SelezionaID(cboValuta, DatiArchivio().IDValutaPrincipale);
    txtSaldoIni->setText(QStringLiteral("0"));
}

// After entering edit mode: the currency the account had, and the limits.
void frmTabRisorse::DopoInizioModifica() {
    // ConversioneValuta compares the chosen currency with this one, and takes the old rate from
    // it.
    if (StatoModifica == 2) ValutaIniziale = LeggiID(cboValuta);
    AbilitazioneLimiti();
}

bool frmTabRisorse::ControllaImporto(CasellaMascherata* casella, double& valore) {
    // An empty amount is accepted as 0 and shown as such, so the user sees what will be stored.
    if (casella->text().trimmed().isEmpty()) casella->setText(QStringLiteral("0"));
    if (!ImportoDigitato(casella, &valore))
        return RifiutaValore(QStringLiteral("Digitare un importo valido!"), casella);
    return true;
}

// The checks before storing, each with its message and focus.
bool frmTabRisorse::ControllaDati() {
    // Each save attempt starts from neutral values: equal rates mean no conversion and factor 1
    // leaves amounts as they are. Without this, a factor from an attempt that failed later on
    // would still apply to the next one.
    vecchioCambio_ = nuovoCambio_ = fattore_ = 1;
    decimali_ = short(DatiArchivio().NumDecimali);
    conversione_ = false;
    if (!EditorNoteInUso::ControllaDati()) return false;
    double saldoIni = 0, inf = 0, sup = 0;
    if (!ControllaImporto(txtSaldoIni, saldoIni)) return false;
    if (!ControllaImporto(txtLimiteInf, inf)) return false;
    if (!ControllaImporto(txtLimiteSup, sup)) return false;
    // Equal limits are refused too: 0 and 100 pass, 100 and 100 do not. With the warning switched
    // off the limits are stored whatever their order.
    if (chkAvvisaLimiti->isChecked() && inf >= sup)
        return RifiutaValore(
            QStringLiteral("Il limite superiore deve essere maggiore del limite inferiore!"),
            txtLimiteSup);
    // The entry selected in the list is the account being saved only when StatoModifica is 2,
    // hence that test in front of each query that uses this ID.
    const qint32 id = LeggiID(lstLst);
    const qint32 tipo = cboTipo->currentIndex() >= 0 ? LeggiID(cboTipo) : 0;
    // A bank account with cards linked to it may change between kinds 10 and 20 but to no other.
    // Cards not in use count here as well, while the next check looks only at cards in use.
    if (StatoModifica == 2 && !puoPagareCarta(tipo) &&
        esiste(QStringLiteral("SELECT RisorsaID FROM T_Risorse WHERE RisorsaLinkID=? LIMIT 1"),
               {id})) {
        Avviso(
            QStringLiteral("Altre risorse di tipo 'carta di credito' usano questa come 'banca "
                           "associata'. Impossibile quindi cambiarne il tipo!"));
        // The stored kind is put back, and the handler is run so that the card fields match it
        // again.
        SelezionaID(cboTipo, NzNum(LeggiCampoID(rsTabella, id, QStringLiteral("Tipo"))).toInt());
        cboTipo_Click();
        cboTipo->setFocus();
        return false;
    }
    if (StatoModifica == 2 && !chkInUso->isChecked() &&
        esiste(QStringLiteral(
                   "SELECT RisorsaID FROM T_Risorse WHERE RisorsaLinkID=? AND InUso<>0 LIMIT 1"),
               {id})) {
        Avviso(
            QStringLiteral("Altre risorse in uso di tipo 'carta di credito' usano questa come "
                           "'banca associata'. Impossibile quindi impostare come 'NON IN USO' "
                           "questa risorsa!"));
        chkInUso->setChecked(true);
        return false;
    }
    if (tipo == kCarta && LeggiID(cboLinkedRis) == 0) {
        return RifiutaValore(
            QStringLiteral("Selezionare un c/c bancario collegato a questa carta di credito!"),
            cboLinkedRis);
    }
    // An account is always in a currency: none stored is no currency at all.
    if (LeggiID(cboValuta) == 0) {
        return RifiutaValore(QStringLiteral("Selezionare una valuta!"), cboValuta);
    }
    // Comes last because it may open a dialog: the user is asked about a conversion only when
    // everything else can be stored.
    return ConversioneValuta();
}

// The last check: the conversion's question and its working values.
bool frmTabRisorse::ConversioneValuta() {
    const qint32 id = LeggiID(lstLst);
    const qint32 valuta = LeggiID(cboValuta);
    // The query runs only for an existing account whose currency changed. Without transactions
    // there is nothing to ask: the amounts typed are taken as already in the new currency.
    if (StatoModifica != 2 || valuta == ValutaIniziale ||
        !esiste(QStringLiteral("SELECT MovID FROM T_Mov WHERE RisorsaID=? LIMIT 1"), {id}))
        return true;
    QString risposta;
    short decimali = 0;
    {
        frmTabRisorseConv dialogo(this);
        dialogo.exec();
        risposta = dialogo.RispostaConversione;
        decimali = dialogo.DecimaliConversione;
    }
    // The currency changes but the figures stay; the rates are still both 1, so DopoMemorizzazione
    // converts nothing.
    if (risposta == QLatin1String("NO")) return true;
    // Any answer other than the two known ones, such as a dialog closed without choosing, puts the
    // old currency back and stops the save.
    if (risposta != QLatin1String("SI")) {
        SelezionaID(cboValuta, ValutaIniziale);
        cboValuta->setFocus();
        return false;
    }
    decimali_ = decimali;
    TDatiArchivio& d = DatiArchivio();
    vecchioCambio_ =
        NzNum(LeggiCampoID(d.rsValute, ValutaIniziale, QStringLiteral("Cambio"))).toDouble();
    nuovoCambio_ = NzNum(LeggiCampoID(d.rsValute, valuta, QStringLiteral("Cambio"))).toDouble();
    // The new rate is the divisor of the factor below.
    if (nuovoCambio_ == 0) {
        Avviso(QStringLiteral("Errore: il cambio della nuova valuta non può essere 0"));
        return false;
    }
    // A factor 0 would wipe every amount of the account.
    if (vecchioCambio_ == 0) {
        Avviso(QStringLiteral("Errore: il cambio della valuta precedente non può essere 0"));
        return false;
    }
    // An amount times its old rate, divided by the new rate, is the same value in the new
    // currency. With an old rate of 2 and a new one of 0.5 the factor is 4, so 100 becomes 400.
    fattore_ = vecchioCambio_ / nuovoCambio_;
    return true;
}

void frmTabRisorse::ScriviCampi(jet::Recordset& rs) {
    EditorNoteInUso::ScriviCampi(rs);  // name, notes, in use
    const qint32 tipo = cboTipo->currentIndex() >= 0 ? LeggiID(cboTipo) : 0;
    double saldoIni = 0, inf = 0, sup = 0;
    // The results of these calls are not tested, because ControllaDati has already accepted the
    // three texts.
    txtSaldoIni->Numerico(&saldoIni);
    txtLimiteInf->Numerico(&inf);
    txtLimiteSup->Numerico(&sup);
    SaldoAttuale = saldoIni + SaldoMovimenti;
    // Without a conversion the factor is 1 and this only rounds to the archive's decimals; with
    // one it uses the decimals chosen in the dialog.
    const auto arrotonda = [this](double v) {
        return ArrotondaValore(QVariant(v * fattore_), decimali_);
    };
    rs.Fields("Tipo") = tipo;
    // Any kind but a card stores Null, so a link left from a time as a card cannot block the bank
    // it named in the checks on RisorsaLinkID.
    rs.Fields("RisorsaLinkID") = tipo == kCarta ? QVariant(LeggiID(cboLinkedRis)) : QVariant();
    rs.Fields("ValutaID") = LeggiID(cboValuta);
    // The rounded value is kept because the balance has to build on the opening balance really
    // stored. With opening 100, SaldoMovimenti 150.125, factor 2 and two decimals, 200 is stored
    // and the balance becomes 200 + 300.25 = 500.25.
    const QVariant saldoIniScritto = arrotonda(saldoIni);
    rs.Fields("SaldoIni") = saldoIniScritto;
    // The balance is the stored opening balance and what the transactions add,
    // kept as the transaction store keeps balances: rounding it to the
    // archive's decimals would drop the finer part of converted transfers.
    rs.Fields("Saldo") =
        ArrotondaImporto(saldoIniScritto.toDouble() + SaldoMovimenti * fattore_, 8);
    rs.Fields("LimiteAttivo") = chkAvvisaLimiti->isChecked();
    rs.Fields("LimiteInf") = arrotonda(inf);
    rs.Fields("LimiteSup") = arrotonda(sup);
    rs.Fields("ModalitaPredefID") = NullSeVuoto(LeggiID(cboModalitaPredef));
    // Hands the kind as stored to DopoMemorizzazione, which then does not depend on the combo box.
    tipoMemorizzato_ = short(tipo);
}

// The conversion and a new account's default modes, inside the store's
// transaction: an error undoes the row as well.
void frmTabRisorse::DopoMemorizzazione(jet::Recordset& rs, qint32 id) {
    Q_UNUSED(rs);
    // The rates differ only after an accepted conversion between unlike rates; otherwise both are
    // 1. The account's own amounts were already multiplied in ScriviCampi.
    if (vecchioCambio_ != nuovoCambio_) {
        FinestraDisabilitata disabilitata(this);
        ConvertiImportiRisorsa(id, fattore_, decimali_, Progress);
        conversione_ = true;
    }
    // StatoModifica still tells here which kind of save is running; a changed account keeps the
    // modes it has.
    if (StatoModifica == 1) AggiungiModalitaPredefinite(id, tipoMemorizzato_);
}

// After the commit: what the store's success leaves to this window.
void frmTabRisorse::cmdConferma_Click() {
    // The state is noted first, because the base class's handler sets it back to 0 when the save
    // succeeds.
    const short stato = StatoModifica;
    conversione_ = false;
    EditorNoteInUso::cmdConferma_Click();
    // Nothing was being edited, or the save was refused and editing goes on: only the limit boxes
    // need refreshing. Past this point the record is stored.
    if (stato == 0 || StatoModifica != 0) {
        AbilitazioneLimiti();
        return;
    }
    try {
        // The message waits until here so that it is not shown for a conversion undone with its
        // transaction.
        if (conversione_) {
            Avviso(QStringLiteral("Conversione importi terminata!"));
            bImportiConvertiti = true;
        }
        MostraModalita(true);
        // The account just saved may now belong in the list of linkable banks, or no longer.
        // Reloading the list can lose its selection, so the record is shown again afterwards.
        AggiornaCBORisorsa();
        VisualizzaRecord(LeggiID(lstLst));
        AbilitazioneLimiti();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmTabRisorse!cmdConferma"));
    }
}

void frmTabRisorse::cmdAnnulla_Click() {
    EditorNoteInUso::cmdAnnulla_Click();
    // Cancelling a new account has to bring back the controls that NuovaVoce hid.
    MostraModalita(true);
    AbilitazioneLimiti();
}

void frmTabRisorse::cmdModalita_Click() {
    try {
        const qint32 id = LeggiID(lstLst);
        // A default mode can be chosen only while changing a stored account, since the modes are
        // filed under its ID.
        if (StatoModifica != 2 || id == 0) return;
        // The table left with Escape chose nothing: the default shown stays.
        const qint32 prima = LeggiID(cboModalitaPredef);
        frmTabModalita& m = frmTabModalita::Istanza();
        m.Carica(0, id);
        const qint32 scelta = m.IDSelezionato != 0 ? m.IDSelezionato : prima;
        // The modes may have been edited in that window, so the list is read again and the choice
        // restored by ID. With default 7 and nothing chosen there, 7 is selected again.
        CaricaModalita(id);
        SelezionaID(cboModalitaPredef, scelta);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmTabRisorse!cmdModalita_Click"));
    }
}

void frmTabRisorse::cmdValuta_Click() {
    try {
        // The ID is kept because reloading the list after the currency table closes would
        // otherwise lose the selection.
        const qint32 valuta = LeggiID(cboValuta);
        frmTabValute::Istanza().Carica(valuta);
        QCoreApplication::processEvents();
        AggiornaCBOValuta();
        SelezionaID(cboValuta, valuta);
        cboValuta->update();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmTabRisorse!cmdValuta_Click"));
    }
}

bool frmTabRisorse::PuoEliminare() {
    const qint32 id = LeggiID(lstLst);
    // Only the kinds that cards can be linked to need the query. Cards not in use also keep their
    // bank from being deleted.
    if (cboTipo->currentIndex() >= 0 && puoPagareCarta(LeggiID(cboTipo)) &&
        esiste(QStringLiteral("SELECT RisorsaID FROM T_Risorse WHERE RisorsaLinkID=? LIMIT 1"),
               {id})) {
        Avviso(
            QStringLiteral("Impossibile cancellare una risorsa di tipo 'banca' collegata ad una "
                           "risorsa 'carta di credito'!"));
        return false;
    }
    return true;
}

void frmTabRisorse::EliminaVoce() {
    // The account, its modes (by the archive's cascade) and its totals rows
    // go together; an account a due date deposits into stays, as one that
    // transactions or due dates name does.
    TABCancella(rsTabella, lstLst, QString(), [](qint32 id) {
        // The same ID fills all three question marks, one for each account a due date can name.
        // Raising the error here ends the function before the totals rows are touched.
        if (esiste(QStringLiteral("SELECT ScadenzaID FROM T_Scadenze WHERE risorsa1id=? OR "
                                  "risorsa2id=? OR risorsa3id=? LIMIT 1"),
                   {id, id, id}))
            jet::Solleva(jet::err::InUsoEliminazione);
        DatiArchivio().DbArchivio->Execute(QStringLiteral("DELETE FROM T_Totali WHERE RisorsaID=?"),
                                           {id});
    });
    // A deleted bank must no longer be offered as the account of a card.
    AggiornaCBORisorsa();
}

// The flag stays set from the first converted save until the next Prepara, so a later save without
// conversion does not hide that amounts were changed.
void frmTabRisorse::AggiornaRegistro() { AggiornaRegistroRisorse(bImportiConvertiti); }
