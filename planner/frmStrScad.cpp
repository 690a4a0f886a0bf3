/*
 * Builds and runs the editor for recurring due-date rules, either a transaction or a transfer
 * between accounts. The constructor lays out the rows, fills the lists and then connects the
 * signals. A stored row reaches the screen through VisualizzaRecord and MostraCampi; on the way
 * back Valori gathers the boxes into one ValoriScadenza for ControllaDati, ScriviCampi and
 * DopoConferma. The transfer's values live in the member GirocontoScadenza, which a separate
 * editor changes and IllustraGiroconto shows as text. StatoModifica, zero while browsing, and the
 * shared flag bCambioLista hold back some of the handlers.
 */
#include "planner/frmStrScad.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QStyle>

#include "planner/Scadenze.h"
#include "planner/frmStrScadStampa.h"
#include "platform/win/CasellaMascherata.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Icone.h"
#include "startup/Liste.h"
#include "startup/PosizionamentoFinestre.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/TABCancella.h"
#include "startup/frmCalc.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"
#include "startup/modUtilKTV.h"
#include "tools/frmGirocontiEdit.h"

namespace {

// The position is the value a rule keeps: Sunday is 0 and Saturday 6, for Per with weekly rules
// and for Gio with monthly ones. Reordering the names would change the meaning of rules already
// stored.
const char* const kGiorni[] = {"Domenica", "Lunedi",  "Martedi", "Mercoledi",
                               "Giovedi",  "Venerdi", "Sabato"};
// Position in the month list filled by CaricaPeriodi: days 1 to 31 take 0 to 30, "ultimo giorno"
// is 31, the dashes are 32, and "primo" to "ultimo" are 33 to 36. Adding or removing an entry
// before the dashes means changing this number.
constexpr int kSeparatore = 32;  // the month list's "----------------"

const QString kNonDefinito = QStringLiteral("- giroconto non definito -");

// Returns the widget with its own type, so creating and naming fit in one expression. The name has
// a use at run time: ControllaDati finds the box to focus by it.
template <class W>
W* Nominato(W* w, const char* nome) {
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// A list of names: it fits its longest name up to a width at which the
// window still fits a screen 1024 pixels wide; longer names are cut.
QComboBox* Combo(const char* nome) {
    auto* c = Nominato(new QComboBox, nome);
    c->setMinimumWidth(180);
    c->setMaximumWidth(200);
    c->setMaxVisibleItems(20);
    return c;
}

// Used for the two counts of the schedule, txtOgniN and txtPerN. Their content stays text as far
// as Valori, and ControllaDati writes the checked form back.
CasellaMascherata* CasellaIntera(const char* nome) {
    auto* c = Nominato(new CasellaMascherata, nome);
    c->FiltroTasti = FiltroInteri;
    c->setMaxLength(15);
    c->setMaximumWidth(60);
    return c;
}

// Set on panels, frames, labels and the progress bar, which take no input themselves. Disabling a
// parent in Qt disables its children too, so the state of a panel matters to the boxes inside it.
void NonDisabilitare(QWidget* w) { w->setProperty("Tag", QStringLiteral("NODISABLE")); }

// A row of the edit panel: a named container, so that the browse/edit switch
// treats its controls as the panel's.
QWidget* Riga(const char* nome, std::initializer_list<QWidget*> controlli) {
    // The layout makes the row the parent of its controls. Radio buttons exclude each other among
    // siblings, so optMov/optGir and optTpoSca1/optTpoSca2, lying in different rows, form two
    // independent pairs.
    auto* w = Nominato(new QWidget, nome);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : controlli) l->addWidget(c);
    l->addStretch();
    return w;
}

// A selection made by code, with the control's handler run once afterwards
// whatever the index was before.
void Imposta(QComboBox* c, int indice) {
    // The earlier value is put back instead of false, so a call made while the flag is already set
    // leaves it set.
    const bool prima = bCambioLista;
    bCambioLista = true;
    // A stored index beyond the list selects nothing: 40 in the month list of 37 entries becomes
    // -1.
    c->setCurrentIndex(indice < c->count() ? indice : -1);
    bCambioLista = prima;
}

// The amount as the archive writes numbers, with the account's currency.
QString ImportoValuta(double importo, qint32 risorsaID) {
    return FormattaNumero(importo) + ' ' + DescValutaRisorsa(risorsaID);
}

// An empty or invalid date gives an empty text, which leaves the box blank; 5 March 2026 gives
// "05-03-2026".
QString TestoData(const QVariant& valore) {
    const QDate d = jet::ComeData(valore).toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

}  // namespace

frmStrScad::frmStrScad(QWidget* parent)
    : EditorTabella({QStringLiteral("frmStrScad"), QStringLiteral("Scadenzario"), 76,
                     QStringLiteral("T_SCADENZE"), &TDatiArchivio::rsScadenze, 80,
                     QStringLiteral("Descrizione:"),
                     QStringLiteral("Specificare una descrizione della scadenza!")},
                    parent) {
    txt_sCod->setMinimumWidth(380);
    // Narrow enough for a screen 1024 pixels wide.
    lstLst->setFixedWidth(220);

    // The calls follow the order of the rows on screen. Both detail panels must exist before
    // PannelliDettaglio stacks them, and the combo boxes before CaricaListe fills them.
    CampoTipo();
    PannelloMovimento();
    PannelloGiroconto();
    PannelliDettaglio();
    RigaInizio();
    RigaPeriodo();
    RigaFine();
    CampiTotale();
    PulsanteStampa();
    CaricaListe();

    // Connected after the lists are loaded, so filling them runs no handler. The radio buttons use
    // clicked, which setChecked does not emit: code that sets an option must update the panels
    // itself. The combo boxes signal a change of index made by code as well.
    connect(optMov, &QRadioButton::clicked, this, [this] { ImpostaTipoScadenza(); });
    connect(optGir, &QRadioButton::clicked, this, [this] { ImpostaTipoScadenza(); });
    connect(optTpoSca1, &QRadioButton::clicked, this, [this] { ImpostaFineScadenza(); });
    connect(optTpoSca2, &QRadioButton::clicked, this, [this] { ImpostaFineScadenza(); });
    connect(cboTpoPer, &QComboBox::currentIndexChanged, this, [this] { cboTpoPer_Click(); });
    connect(cboPer, &QComboBox::currentIndexChanged, this, [this] { cboPer_Click(); });
    connect(cboGruppo, &QComboBox::currentIndexChanged, this, [this] { cboGruppo_Click(); });
    connect(cboRisorsa, &QComboBox::currentIndexChanged, this, [this] { cboRisorsa_Click(); });
    connect(cmdGiroconto, &QPushButton::clicked, this, [this] { cmdGiroconto_Click(); });
    connect(cmdImporto, &QPushButton::clicked, this, [this] { ApriCalcolatrice(txtImporto); });
    connect(cmdStampa, &QPushButton::clicked, this, [this] { cmdStampa_Click(); });
    IllustraGiroconto();
}

// The kind of rule: a transaction or a transfer.
void frmStrScad::CampoTipo() {
    optMov = Nominato(new QRadioButton(QStringLiteral("Movimento")), "optMov");
    optGir = Nominato(new QRadioButton(QStringLiteral("Giroconto")), "optGir");
    optMov->setChecked(true);
    AggiungiCampo(new QLabel(QStringLiteral("Tipo scadenza:")),
                  Riga("panModificheTipo", {optMov, optGir}));
}

// The transaction panel.
void frmStrScad::PannelloMovimento() {
    // Tagged as a container; its children get their own names so that they can be handled one by
    // one.
    panModificheMov = Nominato(new QWidget, "panModificheMov");
    NonDisabilitare(panModificheMov);
    cboGruppo = Combo("cboGruppo");
    cboSottogruppo = Combo("cboSottogruppo");
    cboRisorsa = Combo("cboRisorsa");
    cboModalita = Combo("cboModalita");
    cboSoggetto = Combo("cboSoggetto");
    cboDestinazione = Combo("cboDestinazione");
    lblValutaImporto = Nominato(new QLabel(QStringLiteral("Importo singolo")), "lblValutaImporto");
    // The label keeps the room of its longest text, with a currency symbol of
    // four letters: showing an account's rule does not widen the window.
    lblValutaImporto->setMinimumWidth(lblValutaImporto->fontMetrics().horizontalAdvance(
        QStringLiteral("Importo singolo (WWWW)")));
    txtImporto = Nominato(new CasellaMascherata, "txtImporto");
    txtImporto->FiltroTasti = FiltroNumeri;
    txtImporto->setAlignment(Qt::AlignRight);
    cmdImporto = PulsanteEditor(nullptr, "cmdImporto", QString(), QStringLiteral("Calcolatrice"));
    cmdImporto->setIcon(IconaStandard(QStyle::SP_ComputerIcon));
    txtRif = Nominato(new QLineEdit, "txtRif");
    txtRif->setMaxLength(30);
    txtCheck = Nominato(new QLineEdit, "txtCheck");
    txtCheck->setMaxLength(1);
    txtCheck->setMaximumWidth(30);
    {
        auto* g = new QGridLayout(panModificheMov);
        g->setContentsMargins(0, 0, 0, 0);
        // Puts a label in column c and its field in the next one, so c = 2 fills columns 2 and 3,
        // the right half of the row.
        const auto riga = [g](int r, const QString& testo, QWidget* campo, int c = 0) {
            g->addWidget(new QLabel(testo), r, c);
            g->addWidget(campo, r, c + 1);
        };
        riga(0, QStringLiteral("Gruppo"), cboGruppo);
        riga(0, QStringLiteral("Sottogruppo"), cboSottogruppo, 2);
        riga(1, QStringLiteral("Risorsa"), cboRisorsa);
        riga(1, QStringLiteral("Modalità"), cboModalita, 2);
        riga(2, QStringLiteral("Soggetto"), cboSoggetto);
        riga(2, QStringLiteral("Destinazione"), cboDestinazione, 2);
        g->addWidget(lblValutaImporto, 3, 0);
        g->addWidget(Riga("panModificheImporto", {txtImporto, cmdImporto}), 3, 1);
        g->addWidget(new QLabel(QStringLiteral("Rif.")), 3, 2);
        g->addWidget(
            Riga("panModificheRif",
                 {txtRif, Nominato(new QLabel(QStringLiteral("C.")), "lblCheck"), txtCheck}),
            3, 3);
        // The empty fifth row takes the spare height, which keeps the four rows of fields together
        // at the top.
        g->setRowStretch(4, 1);
    }
}

// A box of the transfer panel: its title over the label that shows a leg.
QFrame* frmStrScad::Riquadro(const char* nome, const char* nomeEtichetta, const QString& titolo,
                             QLabel*& etichetta) {
    // The frame is born as a child of panModificheGir, which must therefore exist already. The new
    // label goes back through etichetta, which is how lblPrelievo and lblVersamento get their
    // value.
    auto* p = Nominato(new QFrame(panModificheGir), nome);
    p->setFrameShape(QFrame::StyledPanel);
    NonDisabilitare(p);
    etichetta = Nominato(new QLabel, nomeEtichetta);
    NonDisabilitare(etichetta);
    etichetta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    etichetta->setMinimumSize(230, 100);
    auto* l = new QVBoxLayout(p);
    auto* t = new QLabel(QStringLiteral("<b>%1</b>").arg(titolo.toHtmlEscaped()));
    t->setTextFormat(Qt::RichText);
    NonDisabilitare(t);
    l->addWidget(t);
    l->addWidget(etichetta, 1);
    return p;
}

// The transfer panel, in the same place.
void frmStrScad::PannelloGiroconto() {
    panModificheGir = Nominato(new QWidget, "panModificheGir");
    NonDisabilitare(panModificheGir);
    panPrelievo = Riquadro("panPrelievo", "lblPrelievo", QStringLiteral("Prelievo"), lblPrelievo);
    panVersamento =
        Riquadro("panVersamento", "lblVersamento", QStringLiteral("Versamento"), lblVersamento);
    cmdGiroconto = PulsanteEditor(panModificheGir, "cmdGiroconto",
                                  QStringLiteral("Modifica giroconto ..."));
    {
        auto* g = new QGridLayout(panModificheGir);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(panPrelievo, 0, 0);
        g->addWidget(panVersamento, 0, 1);
        g->addWidget(cmdGiroconto, 1, 1, Qt::AlignRight);
    }
}

void frmStrScad::PannelliDettaglio() {
    // Unnamed: the switch leaves the holder of both panels alone.
    auto* dettaglio = new QWidget;
    // A stacked layout shows one page and takes the size of the largest, so switching between
    // transaction and transfer does not move the rows below. The first page added is the one
    // shown, which matches optMov being checked at the start.
    dettaglio_ = new QStackedLayout(dettaglio);
    dettaglio_->addWidget(panModificheMov);
    dettaglio_->addWidget(panModificheGir);
    AggiungiCampo(nullptr, dettaglio);
}

// The schedule: its first date and its period.
void frmStrScad::RigaInizio() {
    // Enter in a date box is Conferma's, as in every field of the panel.
    txtDtaDa = Nominato(new CasellaData, "txtDtaDa");
    txtDtaDa->RiscriviData = true;
    txtDtaDa->setMaximumWidth(100);
    cmdDtaDa = Nominato(PulsanteCalendario(txtDtaDa), "cmdDtaDa");
    txtOgniN = CasellaIntera("txtOgniN");
    cboTpoPer = Nominato(new QComboBox, "cboTpoPer");
    // The order is the meaning of TpoPer: 0 days, 1 weeks, 2 months. CaricaPeriodi switches on the
    // same numbers.
    for (const char* t : {"Giorni", "Settimane", "Mesi"}) cboTpoPer->addItem(QString::fromLatin1(t));
    // Qt selects the first entry added to an empty list, so the selection is removed to start with
    // no period chosen.
    cboTpoPer->setCurrentIndex(-1);
    AggiungiCampo(new QLabel(QStringLiteral("Dalla data")),
                  Riga("panModificheDal", {txtDtaDa, cmdDtaDa, new QLabel(QStringLiteral("ogni n.")),
                                           txtOgniN, cboTpoPer}));
}

// The day of a period of weeks or months.
void frmStrScad::RigaPeriodo() {
    lblPeriodi = Nominato(new QLabel(QStringLiteral("il")), "lblPeriodi");
    cboPer = Nominato(new QComboBox, "cboPer");
    cboPer->setMaxVisibleItems(20);
    cboPer->setMinimumWidth(130);
    cboGio = Nominato(new QComboBox, "cboGio");
    for (const char* g : kGiorni) cboGio->addItem(QString::fromLatin1(g));
    cboGio->setCurrentIndex(-1);
    lblMese = Nominato(new QLabel(QStringLiteral("del mese")), "lblMese");
    AggiungiCampo(nullptr, Riga("panModifichePeriodo", {lblPeriodi, cboPer, cboGio, lblMese}));
    // The row keeps its room while its controls are hidden, so that choosing a
    // kind of period moves nothing under the pointer.
    TieniPostoDaNascosti({lblPeriodi, cboPer, cboGio, lblMese});
    for (QWidget* w : std::initializer_list<QWidget*>{lblPeriodi, cboPer, cboGio, lblMese}) w->hide();
}

// How the schedule ends: after n times or on a date.
void frmStrScad::RigaFine() {
    optTpoSca1 = Nominato(new QRadioButton(QStringLiteral("per n.")), "optTpoSca1");
    // Rules end after a number of times unless the user chooses a date; this check runs no
    // handler.
    optTpoSca1->setChecked(true);
    txtPerN = CasellaIntera("txtPerN");
    optTpoSca2 = Nominato(new QRadioButton(QStringLiteral("fino alla data")), "optTpoSca2");
    txtDtaA = Nominato(new CasellaData, "txtDtaA");
    txtDtaA->RiscriviData = true;
    txtDtaA->setMaximumWidth(100);
    cmdDtaA = Nominato(PulsanteCalendario(txtDtaA), "cmdDtaA");
    AggiungiCampo(nullptr, Riga("panModificheFine", {optTpoSca1, txtPerN,
                                                     new QLabel(QStringLiteral("volte")),
                                                     optTpoSca2, txtDtaA, cmdDtaA}));
}

// The total of the rule, and the bar of a long count.
void frmStrScad::CampiTotale() {
    lblTotale = Nominato(new QLabel, "lblTotale");
    NonDisabilitare(lblTotale);
    // Room for its two lines, as tall as the font draws them.
    lblTotale->setMinimumHeight(
        lblTotale->fontMetrics()
            .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, QStringLiteral("X\nX"))
            .height());
    AggiungiCampo(nullptr, lblTotale);
    Progress = Nominato(new QProgressBar, "Progress");
    NonDisabilitare(Progress);
    Progress->setTextVisible(false);
    AggiungiCampo(nullptr, Progress);
    // Kept out of sight until it is needed; DopoConferma hands it to Ricalcola.
    Progress->hide();
}

void frmStrScad::PulsanteStampa() {
    cmdStampa = PulsanteEditor(nullptr, "cmdStampa", QStringLiteral("&Stampa"),
                               QStringLiteral("Stampa"));
    // The desktop theme's printer icon comes first; the style's own icon stands in where the theme
    // has none.
    cmdStampa->setIcon(QIcon::fromTheme(QStringLiteral("document-print"),
                                        IconaStandard(QStyle::SP_FileDialogListView)));
    AggiungiPulsante(cmdStampa);
    ComandoVoce(cmdStampa);
}

// The lists of the window's lifetime.
void frmStrScad::CaricaListe() {
    // The subgroup and payment mode lists are missing here because they depend on a choice:
    // cboGruppo_Click and MostraRisorsa load them for the selected group or account.
    CaricaCTR(QStringLiteral("T_GRUPPI"), cboGruppo, QString(), QString());
    CaricaCTR(QStringLiteral("T_RISORSE"), cboRisorsa, QString(), QString());
    CaricaCTR(QStringLiteral("T_SOGGETTI"), cboSoggetto, QStringLiteral(" "), QString());
    CaricaCTR(QStringLiteral("T_DESTINAZIONI"), cboDestinazione, QStringLiteral(" "), QString());
    for (QComboBox* c : {cboGruppo, cboRisorsa, cboSoggetto, cboDestinazione}) Imposta(c, -1);
    txtImporto->ImpostaFormato(DatiArchivio().FormatoNumeri);
}

// Showing a rule.
void frmStrScad::VisualizzaRecord(qint32 ID) {
    // With no ID, no open table or no matching row the fields are emptied, so the previous rule
    // does not stay on screen. When TrovaID succeeds, the table stands on the row that MostraCampi
    // reads.
    if (ID == 0 || !rsTabella || !TrovaID(rsTabella, ID)) {
        PulisciCampi(QString());
        return;
    }
    MostraCampi(*rsTabella);
}

// Fills the kind and its panel first, then the total, then the schedule. The steps depend on each
// other, since clearing a panel also clears the total and choosing a kind of period rebuilds the
// list of days.
void frmStrScad::MostraCampi(jet::Recordset& rs) {
    const auto id = [&rs](const char* campo) { return NzNum(rs[campo].Value()).toInt(); };
    const auto numero = [&rs](const char* campo) { return NzNum(rs[campo].Value()).toDouble(); };
    txt_sCod->setText(NzStr(rs["Desc"].Value()));
    // "M" marks a transaction; any other value is shown as a transfer.
    const bool movimento = NzStr(rs["Tipo"].Value()) == QLatin1String("M");
    lblTotale->clear();
    if (!movimento) {
        optGir->setChecked(true);
        // Empties the panel that this rule does not use, so values of the rule shown before do not
        // linger behind the visible page.
        PulisciCampi(QStringLiteral("M"));
        ::GirocontoScadenza& g = GirocontoScadenza;
        g.GirRisorsaID = id("RisorsaID");
        g.GirRisorsa1ID = id("risorsa1id");
        g.GirRisorsa2ID = id("risorsa2id");
        g.GirRisorsa3ID = id("risorsa3id");
        g.GirImp = numero("imp");
        g.GirImp1 = numero("imp1");
        g.GirImp2 = numero("imp2");
        g.GirImp3 = numero("imp3");
        g.GirModalitaID = id("ModalitaID");
        g.GirRif = NzStr(rs["Rif"].Value());
        g.GirCheck = NzStr(rs["check"].Value());
        IllustraGiroconto();
    } else {
        optMov->setChecked(true);
        PulisciCampi(QStringLiteral("G"));
        // The group goes before the subgroup: its change of index runs cboGruppo_Click, which
        // loads the list that the next line searches.
        SelezionaID(cboGruppo, id("GruppoID"));
        SelezionaID(cboSottogruppo, id("SottogruppoID"));
        SelezionaID(cboRisorsa, id("RisorsaID"));
        // Loads the account's payment modes and selects the first one. It has to run before the
        // stored mode is selected, which then replaces that default.
        MostraRisorsa();
        SelezionaID(cboModalita, id("ModalitaID"));
        SelezionaID(cboSoggetto, id("SoggettoID"));
        SelezionaID(cboDestinazione, id("DestinazioneID"));
        txtImporto->ImpostaValore(numero("imp"));
        txtRif->setText(NzStr(rs["Rif"].Value()));
        txtCheck->setText(NzStr(rs["check"].Value()));
    }
    // Comes after PulisciCampi, which empties this label. The total is the count times the single
    // amount: 12 rows of 50 give 600 in the account's currency. A rule with no generated rows
    // shows nothing.
    if (const int n = id("nrscadenze"); n != 0)
        lblTotale->setText(QString::number(n) +
                           (movimento ? QStringLiteral(" movimenti") : QStringLiteral(" giroconti")) +
                           QStringLiteral(" generati\n Totale: ") +
                           ImportoValuta(n * numero("imp"), id("RisorsaID")));
    // Checking the radio button by code emits no clicked signal, so the matching panel is brought
    // forward here.
    ImpostaTipoScadenza();
    txtDtaDa->setText(TestoData(rs["dtaDa"].Value()));
    txtOgniN->setText(NzStr(rs["OgniN"].Value()));
    Imposta(cboTpoPer, id("TpoPer"));
    // Called directly because an unchanged TpoPer emits no signal. The list must be full before
    // Per is selected in it.
    CaricaPeriodi();
    Imposta(cboPer, NzNum(rs["Per"].Value()).toInt());
    // Settles whether the weekday controls show, also when the index did not change. It may preset
    // Monday, so the stored Gio is selected after it.
    cboPer_Click();
    Imposta(cboGio, NzNum(rs["Gio"].Value()).toInt());
    // Value 1 means a number of times; other values mean an end date. The box of the other option
    // is emptied, so one rule's end is not mixed with another's.
    if (id("tposca") == 1) {
        txtPerN->setText(NzStr(rs["perN"].Value()));
        optTpoSca1->setChecked(true);
        txtDtaA->clear();
    } else {
        txtPerN->clear();
        optTpoSca2->setChecked(true);
        txtDtaA->setText(TestoData(rs["dtaA"].Value()));
    }
}

void frmStrScad::CancellaCampi() { PulisciCampi(QString()); }

// MostraCampi passes the part it is not about to fill. The total is cleared in each case, as it
// belongs to the rule as a whole.
void frmStrScad::PulisciCampi(const QString& parte) {
    lblTotale->clear();
    if (parte.isEmpty() || parte == QLatin1String("G")) {
        // The member has the same name as its type, so the leading :: is needed to reach the type.
        GirocontoScadenza = ::GirocontoScadenza();
        IllustraGiroconto();
    }
    if (parte.isEmpty() || parte == QLatin1String("M")) {
        for (QComboBox* c : {cboGruppo, cboRisorsa, cboSoggetto, cboDestinazione}) Imposta(c, -1);
        // These two lists are emptied, not just deselected, because their entries belong to a
        // group or an account. With no group chosen cboGruppo_Click returns early and would leave
        // the old entries.
        cboSottogruppo->clear();
        cboModalita->clear();
        lblValutaImporto->setText(QStringLiteral("Importo singolo"));
        txtRif->clear();
        txtCheck->clear();
        txtImporto->clear();
    }
    if (parte.isEmpty()) {
        optMov->setChecked(true);
        for (QLineEdit* c : std::initializer_list<QLineEdit*>{txt_sCod, txtDtaDa, txtDtaA, txtPerN,
                                                              txtOgniN})
            c->clear();
        Imposta(cboTpoPer, -1);
        // Needed even if no period was selected before, when setting -1 again emits no signal and
        // the old entries would remain.
        CaricaPeriodi();
        Imposta(cboGio, -1);
        ImpostaTipoScadenza();
    }
}

void frmStrScad::ImpostaTipoScadenza() {
    dettaglio_->setCurrentWidget(optGir->isChecked() ? panModificheGir : panModificheMov);
}

// The end of the rule: the boxes of the chosen option.
void frmStrScad::ImpostaFineScadenza() {
    // While browsing, a click must not empty a box that shows the stored rule.
    if (StatoModifica == 0) return;
    const bool volte = optTpoSca1->isChecked();
    txtPerN->setEnabled(volte);
    txtDtaA->setEnabled(!volte);
    cmdDtaA->setEnabled(!volte);
    // The box of the option not chosen is emptied as well as disabled, so Valori reads one kind of
    // end.
    if (volte)
        txtDtaA->clear();
    else
        txtPerN->clear();
}

// Editing begins with both ends open, whichever option is set. The next click on either option
// lets ImpostaFineScadenza close the other one.
void frmStrScad::DopoInizioModifica() {
    for (QWidget* w : std::initializer_list<QWidget*>{txtPerN, txtDtaA, cmdDtaA}) w->setEnabled(true);
}

// The period lists.
void frmStrScad::cboTpoPer_Click() { CaricaPeriodi(); }

// Rebuilds cboPer for the chosen kind of period and leaves it without a selection. Days need no
// further choice, so the list stays empty; with no kind chosen it is empty too and the controls
// keep their visibility.
void frmStrScad::CaricaPeriodi() {
    const bool prima = bCambioLista;
    bCambioLista = true;
    cboPer->clear();
    bCambioLista = prima;
    switch (cboTpoPer->currentIndex()) {
    case 0:
        for (QWidget* w : std::initializer_list<QWidget*>{cboPer, lblPeriodi, cboGio, lblMese})
            w->hide();
        break;
    case 1:
        for (const char* g : kGiorni) cboPer->addItem(QString::fromLatin1(g));
        lblPeriodi->setText(QStringLiteral("di"));
        cboPer->show();
        lblPeriodi->show();
        cboGio->hide();
        lblMese->hide();
        break;
    case 2:
        // The leading space is part of the entry, so day 7 reads " 7". Positions start at 0, which
        // puts day 7 at 6.
        for (int g = 1; g <= 31; ++g) cboPer->addItem(' ' + QString::number(g));
        for (const char* t :
             {"ultimo giorno", "----------------", "primo", "secondo", "terzo", "ultimo"})
            cboPer->addItem(QString::fromLatin1(t));
        lblPeriodi->setText(QStringLiteral("il"));
        // The weekday controls are not touched here: Qt selects the first day as it is added, and
        // cboPer_Click then hides them.
        cboPer->show();
        lblPeriodi->show();
        break;
    default:
        break;
    }
    // Removes the selection Qt made on the first entry, so the user or MostraCampi has to choose
    // one.
    Imposta(cboPer, -1);
}

void frmStrScad::cboPer_Click() {
    if (cboPer->currentIndex() < 0) return;
    // Among the entries of both lists the dashes alone begin with '-'. They cannot be a choice, so
    // the selection moves on from 32 to 33, "primo".
    if (cboPer->currentText().startsWith('-')) {
        cboPer->setCurrentIndex(cboPer->currentIndex() + 1);  // runs this again
        return;
    }
    // True for "primo" to "ultimo", which need a weekday, as in the first Monday of the month. Day
    // 15 at position 14 and "ultimo giorno" at 31 need none, nor do weekly entries, which end at
    // 6.
    const bool settimana = cboPer->currentIndex() > kSeparatore;
    cboGio->setVisible(settimana);
    lblMese->setVisible(settimana);
    // Offers Monday, position 1, when no weekday is chosen yet; an existing choice is kept.
    if (settimana && cboGio->currentIndex() < 0) cboGio->setCurrentIndex(1);
}

// Category and account.
void frmStrScad::cboGruppo_Click() {
    // Runs for changes made by code too, as it does not look at bCambioLista; MostraCampi counts
    // on that. Group 4 loads the subgroups matching "GruppoID = 4".
    const qint32 gruppo = LeggiID(cboGruppo);
    if (gruppo == 0) return;
    CaricaCTR(QStringLiteral("T_SOTTOGRUPPI"), cboSottogruppo, QStringLiteral(" "),
              QStringLiteral("GruppoID = %1").arg(gruppo));
    // A subgroup is left for the user to choose, or for MostraCampi to select from the stored row.
    Imposta(cboSottogruppo, -1);
}

void frmStrScad::cboRisorsa_Click() {
    // Changes made through Imposta are skipped; MostraCampi calls MostraRisorsa itself once the
    // account is selected.
    if (bCambioLista) return;
    MostraRisorsa();
}

void frmStrScad::MostraRisorsa() {
    const qint32 risorsa = LeggiID(cboRisorsa);
    if (risorsa == 0) return;
    lblValutaImporto->setText(QStringLiteral("Importo singolo (") + DescValutaRisorsa(risorsa) +
                              ')');
    CaricaCTR(QStringLiteral("T_MODALITA"), cboModalita, QStringLiteral(" "),
              QStringLiteral("RisorsaID = %1").arg(risorsa));
    // The user starts from the account's first mode, whereas subgroups start without a selection.
    SelezionaPrimo(cboModalita);
}

// The planned transfer.
void frmStrScad::IllustraGiroconto() {
    const ::GirocontoScadenza& g = GirocontoScadenza;
    // A zero source account means that no transfer has been defined, so the other values are not
    // read.
    if (g.GirRisorsaID == 0) {
        lblPrelievo->setText(kNonDefinito);
        lblVersamento->clear();
        return;
    }
    const TDatiArchivio& dati = DatiArchivio();
    const QString cinque(5, ' ');
    QString prelievo = LeggiDescID(dati.rsRisorse, g.GirRisorsaID) + '\n' + cinque +
                       ImportoValuta(g.GirImp, g.GirRisorsaID) + QStringLiteral("\n\n");
    if (g.GirModalitaID != 0)
        prelievo += QStringLiteral("Modalità: ") + LeggiDescID(dati.rsModalita, g.GirModalitaID) +
                    '\n';
    if (!g.GirRif.isEmpty()) prelievo += QStringLiteral("Rif.: ") + g.GirRif + '\n';
    if (!g.GirCheck.isEmpty()) prelievo += QStringLiteral("Contr.: ") + g.GirCheck + '\n';
    lblPrelievo->setText(prelievo);
    QString versamento;
    // Up to three accounts receive the transfer, each amount in its own account's currency. Legs
    // with account 0 are skipped: accounts 7, 0 and 9 give two entries.
    const std::pair<qint32, double> versamenti[] = {
        {g.GirRisorsa1ID, g.GirImp1}, {g.GirRisorsa2ID, g.GirImp2}, {g.GirRisorsa3ID, g.GirImp3}};
    for (const auto& [risorsa, importo] : versamenti)
        if (risorsa != 0)
            versamento += LeggiDescID(dati.rsRisorse, risorsa) + '\n' + cinque +
                          ImportoValuta(importo, risorsa) + '\n';
    lblVersamento->setText(versamento);
}

void frmStrScad::cmdGiroconto_Click() {
    if (StatoModifica == 0) return;
    try {
        // The description is handed to the transfer editor, so it is asked for before that window
        // opens.
        if (txt_sCod->text().trimmed().isEmpty()) {
            RifiutaValore(QStringLiteral("Inserire la descrizione della scadenza!"), txt_sCod);
            return;
        }
        frmGirocontiEdit::ModificaScadGiroconto(GirocontoScadenza, txt_sCod->text());
        // The editor works on the member itself, so the two labels are written again from its new
        // values.
        IllustraGiroconto();
    } catch (...) {
        // Exceptions stop here because Qt does not support letting them pass through its event
        // loop.
        GestioneErrore(objectName() + QStringLiteral("!cmdGiroconto_Click"));
    }
}

// What the boxes hold.
ValoriScadenza frmStrScad::Valori() const {
    // Both halves are read whatever the kind, and Giroconto tells the reader which one counts.
    // List positions are passed as they are, with -1 for no choice.
    ValoriScadenza v;
    v.Giroconto = optGir->isChecked();
    v.Descrizione = txt_sCod->text();
    v.GruppoID = LeggiID(cboGruppo);
    v.SottogruppoID = LeggiID(cboSottogruppo);
    v.RisorsaID = LeggiID(cboRisorsa);
    v.ModalitaID = LeggiID(cboModalita);
    v.SoggettoID = LeggiID(cboSoggetto);
    v.DestinazioneID = LeggiID(cboDestinazione);
    v.Importo = txtImporto->TestoLetto();
    v.Rif = txtRif->text();
    v.Check = txtCheck->text();
    v.OgniN = txtOgniN->text();
    v.PerN = txtPerN->text();
    v.Dal = txtDtaDa->text();
    v.Al = txtDtaA->text();
    v.TpoPer = cboTpoPer->currentIndex();
    v.Per = cboPer->currentIndex();
    v.Gio = cboGio->currentIndex();
    v.PerNVolte = optTpoSca1->isChecked();
    v.Trasferimento = GirocontoScadenza;
    return v;
}

// Confirmation: the checks, the store, then the generation.
bool frmStrScad::ControllaDati() {
    // ControllaScadenza may put corrected texts in v. ScriviCampi calls Valori again and does not
    // see this copy, so corrections have to go back into the boxes to be stored.
    ValoriScadenza v = Valori();
    const EsitoControllo esito = ControllaScadenza(v);
    const auto correggi = [](QLineEdit* casella, const QString& testo) {
        // An equal text is left alone, which spares the box a needless rewrite.
        if (casella->text() != testo) casella->setText(testo);
    };
    // A blank amount becomes "0"; the box's own grouping stays as it shows.
    if (!v.Giroconto && txtImporto->text().trimmed().isEmpty()) correggi(txtImporto, v.Importo);
    correggi(txtOgniN, v.OgniN);
    correggi(txtPerN, v.PerN);
    // Checked after the corrections, so the boxes show them even when the rule is refused.
    if (esito.Messaggio.isEmpty()) return true;
    // Fuoco holds the object name of the control at fault; without one no control is passed on.
    return RifiutaValore(esito.Messaggio,
                         esito.Fuoco.isEmpty() ? nullptr : findChild<QWidget*>(esito.Fuoco));
}

void frmStrScad::ScriviCampi(jet::Recordset& rs) { ScriviScadenza(rs, Valori()); }

bool frmStrScad::DopoConferma(qint32 id) {
    const bool generati = Ricalcola(id, CaselleDi(Valori()), Progress);
    // The rule is already stored at this point, so Annulla could no longer undo it after a failed
    // generation. A later Conferma that succeeds enables it again.
    cmdAnnulla->setEnabled(generati);
    if (generati) {
        // Reads the row again so that the total shows the newly generated count.
        VisualizzaRecord(id);
    }
    return generati;
}

void frmStrScad::EliminaVoce() {
    // A rule that settled rows still name stays, without its unsettled rows.
    TABCancella(rsTabella, lstLst, QString(), EliminaScadenza, LavoroSeInUso::Tenuto);
}

// The print of the selected rule.
void frmStrScad::cmdStampa_Click() {
    // Not during an edit: the ID comes from the list, while the boxes may hold values not yet
    // stored.
    if (StatoModifica != 0) return;
    const qint32 id = LeggiID(lstLst);
    if (id == 0) return;
    try {
        frmStrScadStampa stampa(*this);
        stampa.Stampa(id);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdStampa_Click"));
    }
}
