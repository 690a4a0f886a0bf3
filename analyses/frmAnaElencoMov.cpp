// The filtered list window: its controls, opening, enabling rules,
// validation and the buttons of both faces.
#include "analyses/frmAnaElencoMov.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/grid/F1Book.h"
#include "register/ChiaviGriglia.h"
#include "register/ColonneGriglia.h"
#include "register/StatoRegistro.h"
#include "startup/CasellaData.h"
#include "startup/ControllaData.h"
#include "startup/Controlli.h"
#include "startup/DatiArchivio.h"
#include "startup/Icone.h"
#include "startup/Liste.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace {

using Unica = win::IstanzaUnica<frmAnaElencoMov>;

// Whether the register shows its column of that key.
bool ColonnaVisibile(const char* chiave) {
    // IndiceColonna can give a negative index, which must be ruled out before it is used on
    // ColonneGriglia.
    const short i = IndiceColonna(QString::fromLatin1(chiave));
    return i >= 0 && ColonneGriglia[i].visible;
}

QLineEdit* Testo(QWidget* genitore, const char* nome, int lunghezza) {
    auto* t = new QLineEdit(genitore);
    t->setObjectName(QString::fromLatin1(nome));
    t->setMaxLength(lunghezza);
    return t;
}

// A date of the interval after its label: the box, shown as "dd-mm-yyyy",
// hands Enter to invio.
CasellaData* DataIntervallo(QWidget* p, QLabel*& etichetta, const char* nomeEtichetta,
                            const QString& testo, const char* nome, QPushButton* invio) {
    // etichetta is a reference to the caller's pointer: the new label is stored there, while the
    // box is the return value.
    etichetta = Etichetta(p, nomeEtichetta, testo);
    auto* c = new CasellaData(invio, p);
    c->setObjectName(QString::fromLatin1(nome));
    c->RiscriviData = true;
    DimensionaData(c);
    etichetta->setBuddy(c);
    return c;
}

}  // namespace

// IstanzaCaricata runs Form_Load on first use, after the constructor, so the lists and the
// interval are filled before a caller touches the window.
frmAnaElencoMov& frmAnaElencoMov::Istanza() { return Unica::IstanzaCaricata(); }

bool frmAnaElencoMov::Caricata() { return Unica::Caricata(); }

frmAnaElencoMov::frmAnaElencoMov()
    : FinestraAnalisi({.nome = QStringLiteral("frmAnaElencoMov"),
                       .titolo = QStringLiteral("Elenco movimenti filtrati"),
                       .argomentoGuida = 69,
                       .tipoStampa = QStringLiteral("Selezioni"),
                       .sfondoBianco = false,
                       .elaboraAllaPrimaAttivazione = false,
                       .nomePannelloGriglia = QStringLiteral("panGrd")},
                      nullptr) {
    // The date boxes hand Enter to cmdElabora once they are left.
    cmdElabora = PulsantePredefinito(this, "cmdElabora", QStringLiteral("Visualizza elenco"));
    cmdFiltra = PulsanteEditor(this, "cmdFiltra", QStringLiteral("&Criteri di ricerca"));
    // cmdElabora must already exist here: RigaDate passes its pointer to both date boxes, which
    // would otherwise get an unset one.
    CostruisciImpostazioni();

    // The label and the bar of a build, at the bottom left: the bar keeps
    // its width when the window grows.
    lblElab = Etichetta(this, "lblElab", QStringLiteral("Elaborazione in corso..."));
    lblElab->setVisible(false);
    Progress->setFixedWidth(240);
    // The position is read before the removal, since afterwards indexOf would give -1 and the new
    // row would land at the end of the layout.
    const int posto = corpo->indexOf(Progress);
    corpo->removeWidget(Progress);
    auto* avanzamento = new QHBoxLayout;
    avanzamento->addWidget(lblElab);
    avanzamento->addWidget(Progress);
    avanzamento->addStretch();
    corpo->insertLayout(posto, avanzamento);

    // One spot for the two: only one of them is ever shown.
    pulsanti->insertWidget(0, cmdFiltra);
    pulsanti->insertWidget(0, cmdElabora);
    cmdStampa->setText(QStringLiteral("&Stampa  "));
    cmdEsci->setText(QStringLiteral("Esci   "));
    cmdEsci->setIcon(IconaStandard(QStyle::SP_DialogCloseButton));
    cmdStampa->setIcon(IconaStandard(QStyle::SP_FileDialogDetailedView));
    cmdAiuto->setIcon(IconaStandard(QStyle::SP_DialogHelpButton));
    cmdAiuto->setText(QString());
    // Splits the window into two faces: the settings with cmdElabora, and the list with cmdFiltra,
    // cmdStampa and cmdToExcel. MostraElaborazione switches between them.
    ImpostaFacce(panImpostazioni, {cmdElabora}, {cmdFiltra, cmdStampa, cmdToExcel});
    resize(760, 480);

    // The keyboard order of both faces in one list. It can only be built once the controls exist;
    // a new control needs just its place here, as the loop below links each entry to the one
    // before.
    QList<QWidget*> ordine{cboRicerche, cmdSalva,     cmdElimina,    txt_Da,      Command3D1,
                           txt_A,       SSCommand4,   optSintetico,  optEsteso,   optSal1,
                           optSal2,     optSal3,      optEnt,        optUsc,      optEntUsc,
                           chkRaggruppamento,         cboRaggruppamento,          chkGruppo,
                           cboGruppo,   chkSottogruppo, cboSottogruppo, chkRisorsa, cboRisorsa,
                           chkModalita, cboModalita,  chkDestinazione, cboDestinazione,
                           chkSoggetto, cboSoggetto,  txtDescrizione, txtRif,     txtCheck,
                           cmdElabora,  cmdFiltra,    grd,           cmdStampa,   cmdToExcel,
                           cmdAiuto,    cmdEsci};
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    cboRicerche->setFocus();

    // The signals are connected last, so the initial ticks and states set during construction
    // reach no handler.
    connect(cmdElabora, &QPushButton::clicked, this, [this] { cmdElabora_Click(); });
    connect(cmdFiltra, &QPushButton::clicked, this, [this] { cmdFiltra_Click(); });
    // clicked comes from the user and not from setChecked, so the boxes AbilitaControlli clears by
    // code do not call chkFiltro_Click again.
    for (QCheckBox* c : {chkRaggruppamento, chkGruppo, chkSottogruppo, chkRisorsa, chkModalita,
                         chkDestinazione, chkSoggetto})
        connect(c, &QCheckBox::clicked, this, [this, c] { chkFiltro_Click(c); });
    // The list handlers act on every change, also one made by code.
    connect(cboGruppo, &QComboBox::currentIndexChanged, this, [this] { cboGruppo_Click(); });
    connect(cboRisorsa, &QComboBox::currentIndexChanged, this, [this] { cboRisorsa_Click(); });
    connect(cboRicerche, &QComboBox::currentIndexChanged, this, [this] { cboRicerche_Click(); });
    connect(cmdSalva, &QPushButton::clicked, this, [this] { cmdSalva_Click(); });
    connect(mnuSalvaNuova, &QAction::triggered, this, [this] { mnuSalvaNuova_Click(); });
    connect(mnuSalvaCorrente, &QAction::triggered, this, [this] { mnuSalvaCorrente_Click(); });
    connect(cmdElimina, &QPushButton::clicked, this, [this] { cmdElimina_Click(); });
}

// Builds the settings face from top to bottom: saved searches, dates and list kind, the two option
// frames, then the filters. The helpers create their controls as children of p and, except for
// PannelloRicerche, return a layout that is placed here.
void frmAnaElencoMov::CostruisciImpostazioni() {
    panImpostazioni = new QWidget(this);
    panImpostazioni->setObjectName(QStringLiteral("panImpostazioni"));
    QWidget* p = panImpostazioni;

    PannelloRicerche(p);
    // The two headings.
    QFont grassetto = font();
    grassetto.setBold(true);
    Label4[0] = Etichetta(p, "Label4(0)", QStringLiteral("Intervallo date"));
    Label4[1] = Etichetta(p, "Label4(1)", QStringLiteral("Filtro"));
    for (QLabel* l : Label4) l->setFont(grassetto);
    // RigaDate puts Label4[0] in its row, so the headings have to be created before this call.
    QHBoxLayout* date = RigaDate(p);
    QHBoxLayout* cornici = CorniciTipo(p);
    QGridLayout* filtri = GrigliaFiltri(p);

    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(panSave);
    l->addSpacing(6);
    l->addLayout(date);
    l->addLayout(cornici);
    l->addSpacing(6);
    l->addWidget(Label4[1]);
    l->addLayout(filtri);
    l->addStretch();
}

// The saved searches: their list, Salva with its menu, Elimina.
void frmAnaElencoMov::PannelloRicerche(QWidget* p) {
    auto* save = new QFrame(p);
    save->setFrameShape(QFrame::StyledPanel);
    panSave = save;
    panSave->setObjectName(QStringLiteral("panSave"));
    Label2 = Etichetta(panSave, "Label2", QStringLiteral("Impostazioni di ricerca predefinite"));
    cboRicerche = Elenco(panSave, "cboRicerche");
    cmdSalva = PulsanteEditor(panSave, "cmdSalva", QStringLiteral("Salva"));
    cmdElimina = PulsanteEditor(panSave, "cmdElimina", QStringLiteral("Elimina"));
    mnuSalva = new QMenu(QStringLiteral("Salva"), this);
    mnuSalva->setObjectName(QStringLiteral("mnuSalva"));
    mnuSalvaNuova = mnuSalva->addAction(QStringLiteral("Salva su nuova ricerca"));
    mnuSalvaNuova->setObjectName(QStringLiteral("mnuSalvaNuova"));
    mnuSalvaCorrente = mnuSalva->addAction(QStringLiteral("Salva su ricerca corrente"));
    mnuSalvaCorrente->setObjectName(QStringLiteral("mnuSalvaCorrente"));
    auto* ls = new QHBoxLayout(panSave);
    ls->addWidget(Label2);
    ls->addWidget(cboRicerche, 1);
    ls->addWidget(cmdSalva);
    ls->addWidget(cmdElimina);
}

// The dates of the list and its kind.
QHBoxLayout* frmAnaElencoMov::RigaDate(QWidget* p) {
    CasellaData* da =
        DataIntervallo(p, Label1[0], "Label1(0)", QStringLiteral("&Dal"), "txt_Da", cmdElabora);
    txt_Da = da;
    Command3D1 = PulsanteCalendario(da, p);
    CasellaData* a =
        DataIntervallo(p, Label1[1], "Label1(1)", QStringLiteral("al"), "txt_A", cmdElabora);
    // txt_A and txt_Da are kept under a more general type, but both point to a CasellaData;
    // Form_Load relies on this when it casts them back.
    txt_A = a;
    SSCommand4 = PulsanteCalendario(a, p);
    SSCommand4->setObjectName(QStringLiteral("SSCommand4"));

    Label3 = Etichetta(p, "Label3", QStringLiteral("Tipo elenco"));
    auto* tipoElenco = new QWidget(p);  // its own group of options
    optSintetico = Opzione(tipoElenco, "optSintetico", QStringLiteral("Sintetico"));
    optEsteso = Opzione(tipoElenco, "optEsteso", QStringLiteral("Esteso"));
    // One option of each group is ticked from the start, so a reader of the group finds a choice
    // even if the user touches nothing.
    optSintetico->setChecked(true);
    auto* lt = new QHBoxLayout(tipoElenco);
    lt->setContentsMargins(0, 0, 0, 0);
    lt->addWidget(optSintetico);
    lt->addWidget(optEsteso);

    auto* date = new QHBoxLayout;
    date->addWidget(Label4[0]);
    date->addSpacing(12);
    date->addWidget(Label1[0]);
    date->addWidget(txt_Da);
    date->addWidget(Command3D1);
    date->addSpacing(8);
    date->addWidget(Label1[1]);
    date->addWidget(txt_A);
    date->addWidget(SSCommand4);
    date->addStretch();
    date->addWidget(Label3);
    date->addWidget(tipoElenco);
    return date;
}

// The settled state and the kind of the transactions.
QHBoxLayout* frmAnaElencoMov::CorniciTipo(QWidget* p) {
    // Qt makes radio buttons with the same parent exclude each other. Giving each frame its own
    // three options keeps a choice in one from clearing the choice in the other.
    Frame4 = new QGroupBox(QStringLiteral(" Tipo mov. "), p);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    optSal1 = Opzione(Frame4, "optSal1", QStringLiteral("Saldati"));
    optSal2 = Opzione(Frame4, "optSal2", QStringLiteral("Non saldati"));
    optSal3 = Opzione(Frame4, "optSal3", QStringLiteral("Tutti"));
    optSal3->setChecked(true);
    Frame3 = new QGroupBox(QStringLiteral(" Tipo operazione "), p);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    optEnt = Opzione(Frame3, "optEnt", QStringLiteral("Entrate"));
    optUsc = Opzione(Frame3, "optUsc", QStringLiteral("Uscite"));
    optEntUsc = Opzione(Frame3, "optEntUsc", QStringLiteral("Tutti"));
    optEntUsc->setChecked(true);
    for (QGroupBox* g : {Frame4, Frame3}) {
        auto* l = new QHBoxLayout(g);
        // The children come in creation order, which becomes the order on screen. The new layout
        // is a child of the frame too, hence the cast that lets only the options through. They
        // already belong to the frame, so adding them does not change the list being walked.
        for (QObject* o : g->children())
            if (auto* w = qobject_cast<QRadioButton*>(o)) l->addWidget(w);
    }

    auto* cornici = new QHBoxLayout;
    cornici->addWidget(Frame4);
    cornici->addWidget(Frame3);
    cornici->addStretch();
    return cornici;
}

// The texts a transaction's description, reference and check mark hold.
void frmAnaElencoMov::CampiTesto(QWidget* p) {
    lblDescrizione = Etichetta(p, "lblDescrizione", QStringLiteral("Descrizione"));
    txtDescrizione = Testo(p, "txtDescrizione", 80);
    lblRif = Etichetta(p, "lblRif", QStringLiteral("Riferimento"));
    txtRif = Testo(p, "txtRif", 30);
    lblCheck = Etichetta(p, "lblCheck", QStringLiteral("C (controllo)"));
    txtCheck = Testo(p, "txtCheck", 1);
    // The field takes a single character; the width fits two wide letters plus 12 pixels for the
    // borders.
    txtCheck->setFixedWidth(txtCheck->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 12);
    lblDescrizione->setBuddy(txtDescrizione);
    lblRif->setBuddy(txtRif);
    lblCheck->setBuddy(txtCheck);
}

// The filters: a box and its list for each table, then the texts.
QGridLayout* frmAnaElencoMov::GrigliaFiltri(QWidget* p) {
    chkRaggruppamento = Casella(p, "chkRaggruppamento", QStringLiteral("Raggrupp."));
    cboRaggruppamento = Elenco(p, "cboRaggruppamento");
    chkGruppo = Casella(p, "chkGruppo", QStringLiteral("Gruppo"));
    cboGruppo = Elenco(p, "cboGruppo");
    chkSottogruppo = Casella(p, "chkSottogruppo", QStringLiteral("Sottogruppo"));
    cboSottogruppo = Elenco(p, "cboSottogruppo");
    chkRisorsa = Casella(p, "chkRisorsa", QStringLiteral("Risorsa"));
    cboRisorsa = Elenco(p, "cboRisorsa");
    chkModalita = Casella(p, "chkModalita", QStringLiteral("Modalità"));
    cboModalita = Elenco(p, "cboModalita");
    chkDestinazione = Casella(p, "chkDestinazione", QStringLiteral("Destinazione"));
    cboDestinazione = Elenco(p, "cboDestinazione");
    chkSoggetto = Casella(p, "chkSoggetto", QStringLiteral("Soggetto"));
    cboSoggetto = Elenco(p, "cboSoggetto");
    // Starting state, in line with boxes that are not ticked: a subgroup needs a group first, and
    // a list opens only with its own box. AbilitaControlli keeps the same rule from then on.
    chkSottogruppo->setEnabled(false);
    for (QComboBox* c : {cboRaggruppamento, cboGruppo, cboSottogruppo, cboRisorsa, cboModalita,
                         cboDestinazione, cboSoggetto})
        c->setEnabled(false);

    CampiTesto(p);

    auto* filtri = new QGridLayout;
    // Only the columns of lists and texts stretch; the boxes and labels in columns 0 and 2 keep
    // their natural width.
    filtri->setColumnStretch(1, 1);
    filtri->setColumnStretch(3, 1);
    filtri->addWidget(chkRaggruppamento, 0, 0);
    filtri->addWidget(cboRaggruppamento, 0, 1);
    filtri->addWidget(chkGruppo, 1, 0);
    filtri->addWidget(cboGruppo, 1, 1);
    filtri->addWidget(chkSottogruppo, 1, 2);
    filtri->addWidget(cboSottogruppo, 1, 3);
    filtri->addWidget(chkRisorsa, 2, 0);
    filtri->addWidget(cboRisorsa, 2, 1);
    filtri->addWidget(chkModalita, 2, 2);
    filtri->addWidget(cboModalita, 2, 3);
    filtri->addWidget(chkDestinazione, 3, 0);
    filtri->addWidget(cboDestinazione, 3, 1);
    filtri->addWidget(chkSoggetto, 3, 2);
    filtri->addWidget(cboSoggetto, 3, 3);
    filtri->addWidget(lblDescrizione, 4, 0);
    filtri->addWidget(txtDescrizione, 4, 1, 1, 3);
    filtri->addWidget(lblRif, 5, 0);
    filtri->addWidget(txtRif, 5, 1);
    auto* controllo = new QHBoxLayout;
    controllo->addWidget(lblCheck);
    controllo->addWidget(txtCheck);
    controllo->addStretch();
    filtri->addLayout(controllo, 5, 2, 1, 2);
    return filtri;
}

// Prepares the window after construction: opens the saved searches, adapts the filters to the
// columns the register shows, fills the lists and sets the interval. The subgroup and modalità
// lists are not filled here, because they depend on the chosen group and account.
void frmAnaElencoMov::Form_Load() {
    win::Clessidra clessidra;

    // Opened as a table and kept in a member, unlike a snapshot, which would only allow reading.
    rsRicerche = DatiArchivio().DbArchivio->OpenRecordset(QStringLiteral("T_Ricerche"),
                                                          jet::dbOpenTable);

    // These flags are taken at load. AbilitaControlli needs colModalita_ later, to avoid enabling
    // a filter on a column the register does not show.
    colSoggetto_ = ColonnaVisibile(ChiaviGriglia::Soggetto);
    colRif_ = ColonnaVisibile(ChiaviGriglia::Rif);
    colDestinazione_ = ColonnaVisibile(ChiaviGriglia::Destinazione);
    colDescrizione_ = ColonnaVisibile(ChiaviGriglia::Descrizione);
    colCheck_ = ColonnaVisibile(ChiaviGriglia::Check);
    colModalita_ = ColonnaVisibile(ChiaviGriglia::Modalita);
    // For a column that is not shown, the filters with a box are disabled while the text filters
    // are hidden together with their label.
    chkModalita->setEnabled(colModalita_);
    chkSoggetto->setEnabled(colSoggetto_);
    chkDestinazione->setEnabled(colDestinazione_);
    lblDescrizione->setVisible(colDescrizione_);
    txtDescrizione->setVisible(colDescrizione_);
    lblRif->setVisible(colRif_);
    txtRif->setVisible(colRif_);
    lblCheck->setVisible(colCheck_);
    txtCheck->setVisible(colCheck_);

    const QString inUso = QStringLiteral("InUso = -1");
    RiempiLista(cboGruppo, QStringLiteral("T_GRUPPI"), inUso);
    RiempiLista(cboRisorsa, QStringLiteral("T_RISORSE"), inUso);
    RiempiLista(cboSoggetto, QStringLiteral("T_SOGGETTI"), inUso);
    RiempiLista(cboDestinazione, QStringLiteral("T_DESTINAZIONI"), inUso);
    // An empty condition sets no filter: these two lists take the whole table, while the four
    // above take only the rows in use.
    RiempiLista(cboRaggruppamento, QStringLiteral("T_RAGGRUPPAMENTI"), QString());
    RiempiLista(cboRicerche, QStringLiteral("T_RICERCHE"), QString());

    // The interval starts as the first and last day of the period shown in the register. The casts
    // hold because RigaDate created both boxes as CasellaData.
    static_cast<CasellaData*>(txt_Da)->ImpostaData(Mostrato().Primo());
    static_cast<CasellaData*>(txt_A)->ImpostaData(Mostrato().Ultimo());
}

void frmAnaElencoMov::RiempiLista(QComboBox* lista, const QString& tabella,
                                  const QString& condizione) {
    // A fill selects nothing, so it raises no click.
    const QSignalBlocker silenzio(lista);
    CaricaCTR(tabella, lista, QString(), condizione);
    // A combo box that receives its first entry selects it by itself; -1 restores the state
    // without a choice, which ControlloImmissioni recognises as missing. With the signals blocked,
    // refilling a list does not start the handlers that fill its dependent list.
    lista->setCurrentIndex(-1);
}

// Pairs each box with its list, for the loops that treat the filters alike. A new filter needs a
// pair here and a larger array size, besides its own rule in AbilitaControlli.
std::array<std::pair<QCheckBox*, QComboBox*>, 7> frmAnaElencoMov::Filtri() const {
    return {{{chkRaggruppamento, cboRaggruppamento},
             {chkGruppo, cboGruppo},
             {chkSottogruppo, cboSottogruppo},
             {chkRisorsa, cboRisorsa},
             {chkModalita, cboModalita},
             {chkDestinazione, cboDestinazione},
             {chkSoggetto, cboSoggetto}}};
}

// Brings boxes and lists in line with the ticks. Raggruppamento and gruppo exclude each other,
// sottogruppo needs gruppo, and modalità needs risorsa. It can be called after any change of the
// ticks, by the user or by code, and calling it twice gives the same result.
void frmAnaElencoMov::AbilitaControlli() {
    const auto spunta = [](QCheckBox* c) { return c->isChecked(); };
    bool cambiato = true;
    // Clearing one box can change what another one allows, so the rules run again until a pass
    // clears nothing. The loop ends because togli only removes ticks. Example: unticking gruppo
    // with sottogruppo ticked clears sottogruppo in the first pass, and the second finds nothing
    // to do.
    while (cambiato) {
        cambiato = false;
        const auto togli = [&](QCheckBox* c) {
            if (!c->isChecked()) return;
            c->setChecked(false);
            cambiato = true;
        };
        cboRaggruppamento->setEnabled(spunta(chkRaggruppamento));
        chkGruppo->setEnabled(!spunta(chkRaggruppamento));
        // If both are ticked, raggruppamento wins: gruppo is cleared here, so the opposite test
        // further down no longer finds it ticked.
        if (spunta(chkRaggruppamento)) togli(chkGruppo);
        cboGruppo->setEnabled(spunta(chkGruppo));
        chkSottogruppo->setEnabled(spunta(chkGruppo));
        if (!spunta(chkGruppo)) togli(chkSottogruppo);
        chkRaggruppamento->setEnabled(!spunta(chkGruppo));
        if (spunta(chkGruppo)) togli(chkRaggruppamento);
        cboRisorsa->setEnabled(spunta(chkRisorsa));
        // When the column is not shown the box stays disabled as Form_Load left it, whatever the
        // account box says.
        if (colModalita_) chkModalita->setEnabled(spunta(chkRisorsa));
        if (!spunta(chkRisorsa)) togli(chkModalita);
        cboSottogruppo->setEnabled(spunta(chkSottogruppo));
        cboModalita->setEnabled(spunta(chkModalita));
        cboDestinazione->setEnabled(spunta(chkDestinazione));
        cboSoggetto->setEnabled(spunta(chkSoggetto));
    }
    // A list whose box is not ticked loses its selection, so no old choice stays behind a disabled
    // filter. No entry has the id -1, so nothing is selected. The change does reach
    // cboGruppo_Click and cboRisorsa_Click, which ignore an empty choice.
    for (const auto& [chk, lista] : Filtri())
        if (!chk->isChecked()) SelezionaID(lista, -1);
}

void frmAnaElencoMov::chkFiltro_Click(QCheckBox* chk) {
    // While a saved search is being loaded the boxes are not yet all set; applying the rules
    // halfway could clear ticks or selections still to be completed.
    if (bCaricamentoRicerca) return;
    AbilitaControlli();
    // Only a newly ticked box opens its list. AbilitaControlli has run first, so the list is
    // already enabled and can take the focus.
    if (!chk->isChecked()) return;
    for (const auto& [c, lista] : Filtri())
        if (c == chk) {
            lista->setFocus();
            lista->showPopup();
        }
}

// Checks the dates and the ticked filters before a build, and shows at most one message.
bool frmAnaElencoMov::ControlloImmissioni() {
    QString messaggio;
    QWidget* fuoco = nullptr;
    // Each failing check replaces the one before, so the message shown is that of the last failure
    // in the order below. With inverted dates and no group chosen, the user is asked for the group
    // first and hears about the dates at the next attempt. Moving a check changes its priority.
    const auto manca = [&](bool condizione, QWidget* controllo, const QString& testo) {
        if (!condizione) return;
        fuoco = controllo;
        messaggio = testo;
    };
    const QVariant da = DataDaTesto(txt_Da->text());
    const QVariant a = DataDaTesto(txt_A->text());
    manca(!da.isValid(), txt_Da, "Data non valida!");
    manca(!a.isValid(), txt_A, "Data non valida!");
    // The order is compared only when both dates are valid, so an unreadable date keeps its own
    // message. Equal dates pass: the interval is then a single day.
    manca(da.isValid() && a.isValid() && da.toDate() > a.toDate(), txt_Da, TestoPeriodoInvertito);
    const auto senza = [](QCheckBox* c, QComboBox* l) {
        return c->isChecked() && l->currentIndex() < 0;
    };
    manca(senza(chkRaggruppamento, cboRaggruppamento), cboRaggruppamento,
          "Scegliere un raggruppamento!");
    manca(senza(chkGruppo, cboGruppo), cboGruppo, "Scegliere un gruppo!");
    manca(senza(chkSottogruppo, cboSottogruppo), cboSottogruppo, "Scegliere un sottogruppo!");
    manca(senza(chkRisorsa, cboRisorsa), cboRisorsa, "Scegliere una risorsa!");
    manca(senza(chkDestinazione, cboDestinazione), cboDestinazione,
          "Scegliere una destinazione!");
    manca(senza(chkSoggetto, cboSoggetto), cboSoggetto, "Scegliere un soggetto!");
    if (!fuoco) return true;
    // After the message the focus goes to the control it names.
    return RifiutaValore(messaggio, fuoco);
}

void frmAnaElencoMov::cmdElabora_Click() {
    // Stops a second click that arrives while a build is still running.
    if (InElaborazione()) return;
    if (!ControlloImmissioni()) return;
    {
        // Marks the window as busy until the end of the block, so the mark is gone before the
        // focus moves to the grid.
        Elaborazione occupata(this);
        lblElab->setVisible(true);
        Progress->setVisible(true);
        // The list face appears only if the build succeeds; otherwise the user stays on the
        // settings. The label and the bar are hidden again in both cases.
        if (ElaboraElenco()) MostraElaborazione(true);
        lblElab->setVisible(false);
        Progress->setVisible(false);
    }
    // Looks at the face now on show rather than at the result: the grid takes the focus only if
    // its panel is not hidden.
    if (!panGrid->isHidden()) grd->setFocus();
}

// Goes back to the settings without touching them, so the criteria can be adjusted and the list
// built again.
void frmAnaElencoMov::cmdFiltra_Click() { MostraElaborazione(false); }

// Refills the subgroups with those in use of the chosen group, which drops any subgroup selected
// before. Code that sets both must therefore choose the group first. With no group the old entries
// stay, and the next choice replaces them.
void frmAnaElencoMov::cboGruppo_Click() {
    const qint32 id = LeggiID(cboGruppo);
    if (id != 0)
        RiempiLista(cboSottogruppo, QStringLiteral("T_SOTTOGRUPPI"),
                    QStringLiteral("GruppoID = %1 AND InUso = -1").arg(id));
}

// The same link between account and modalità: the account must be chosen first, since choosing it
// empties the selection of cboModalita. Here the entries are filtered by account alone, with no
// condition on InUso.
void frmAnaElencoMov::cboRisorsa_Click() {
    const qint32 id = LeggiID(cboRisorsa);
    if (id != 0)
        RiempiLista(cboModalita, QStringLiteral("T_MODALITA"),
                    QStringLiteral("RisorsaID = %1").arg(id));
}
