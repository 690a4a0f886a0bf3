// The address book's window: its controls and layout, the opening, showing
// and storing an entry. The commands of the strip and of the bottom row are
// in frmStrRubricaComandi.cpp.
#include "contacts/frmStrRubrica.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "contacts/frmStrRubricaCerca.h"
#include "masterdata/CasellaNote.h"
#include "register/Aperture.h"
#include "register/frmMain.h"
#include "startup/FinestraNelloSchermo.h"
#include "startup/Icone.h"
#include "startup/Liste.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/TestiUtili.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"

namespace {

using Unica = win::IstanzaUnica<frmStrRubrica>;

// Captions by button index: 0 is "A", 6 is "G H", 20 is "#". The same index goes to
// cmdLettera_click, so the order here and the meaning of the index there must change together.
const char* const kLettere[21] = {"A", "B",   "C", "D", "E", "F", "G H", "I J", "K L", "M", "N",
                                  "O", "P Q", "R", "S", "T", "U", "V W", "X Y", "Z",   "#"};

// A box of the panel, as long as its column.
QLineEdit* Casella(const char* nome, int lunghezza) {
    auto* c = new QLineEdit;
    c->setObjectName(QString::fromLatin1(nome));
    // The limit applies to setText as well as to typing. A limit shorter than the column would cut
    // a stored value when it is shown, and the next store would write the cut text.
    c->setMaxLength(lunghezza);
    return c;
}

QLabel* Etichetta(const char* nome, const QString& testo) {
    auto* l = new QLabel(testo);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// Width of a box that shows n characters.
int Larghezza(const QWidget* w, int caratteri) {
    // Half the width of as many capital M, an average for mixed text, plus 16 pixels for the frame
    // and margins. With an M of 10 pixels, 6 characters give 60 / 2 + 16 = 46.
    return QFontMetrics(w->font()).horizontalAdvance(QString(caratteri, 'M')) / 2 + 16;
}

// Several controls on one row of the panel. The row is a sub-panel: the
// controls in it follow the panel's edit mode, the row itself stays enabled
// so that the dial buttons in it can work while browsing.
QWidget* Riga(const char* nome, std::initializer_list<QWidget*> controlli) {
    auto* riga = new QWidget;
    riga->setObjectName(QStringLiteral("panModifiche") + QString::fromLatin1(nome));
    riga->setProperty("Tag", QStringLiteral("NODISABLE"));
    auto* l = new QHBoxLayout(riga);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : controlli) {
        // The controls arrive without a parent; from here the row owns them.
        c->setParent(riga);
        l->addWidget(c);
    }
    return riga;
}

}  // namespace

frmStrRubrica& frmStrRubrica::Istanza() { return Unica::Istanza(); }

bool frmStrRubrica::Caricata() { return Unica::Caricata(); }

// The base receives the table, the recordset, the name's length and the texts of its messages. The
// main window becomes the parent only if it is already loaded; otherwise the window has none.
frmStrRubrica::frmStrRubrica()
    : EditorTabella(
          {QStringLiteral("frmStrRubrica"), QStringLiteral("Rubrica"), 79,
           QStringLiteral("T_RUBRICA"), &TDatiArchivio::rsRubrica, 100,
           QStringLiteral("Denominazione"), QStringLiteral("Specificare una denominazione!"),
           QStringLiteral("txt_sDen"), QStringLiteral("&Crea")},
          frmMain::Caricata() ? &frmMain::Istanza() : nullptr) {
    // Two names for one box: what the base does with txt_sCod happens to the name. That is why the
    // name is missing from colonne_ and from CreaCampi.
    txt_sDen = txt_sCod;
    // The query orders the names; an ordered insertion of each would only
    // slow down a long list.
    lstLst->setProperty("Sorted", false);
    lstLst->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    lstLst->setMinimumHeight(420);
    CreaStriscia();
    CreaCampi();
    CreaPulsanti();
}

void frmStrRubrica::CreaStriscia() {
    panFiltro = new QWidget;
    panFiltro->setObjectName(QStringLiteral("panFiltro"));
    auto* l = new QHBoxLayout(panFiltro);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    lblSoggetto = Etichetta("lblSoggetto", QStringLiteral("Visual. per:"));
    cboSoggetto = new QComboBox;
    cboSoggetto->setObjectName(QStringLiteral("cboSoggetto"));
    cboSoggetto->setMinimumWidth(180);
    l->addWidget(lblSoggetto);
    l->addWidget(cboSoggetto);
    l->addSpacing(8);
    for (int i = 0; i < 21; ++i) {
        const QString testo = QString::fromLatin1(kLettere[i]);
        QPushButton* p = PulsanteEditor(panFiltro, "", testo);
        p->setObjectName(QStringLiteral("cmdLettera(%1)").arg(i));
        p->setFixedWidth(QFontMetrics(p->font()).horizontalAdvance(testo) + 14);
        l->addWidget(p);
        cmdLettera[size_t(i)] = p;
        // The index is captured by value, so each button keeps its own number after the loop has
        // ended.
        connect(p, &QPushButton::clicked, this, [this, i] { cmdLettera_click(i); });
    }
    l->addStretch();
    // On a screen too narrow for it the strip scrolls sideways, the edit
    // buttons under it in view.
    ParteScorrevole(panFiltro, Qt::Horizontal);
    ImpostaStriscia(panFiltro);
    // This signal also fires when code changes the index, not only on a user's choice; Form_Load
    // raises bCambioLista around its fill for that reason. It is connected last, when the strip is
    // complete.
    connect(cboSoggetto, &QComboBox::currentIndexChanged, this, [this] { cboSoggetto_Click(); });
}

void frmStrRubrica::CreaCampi() {
    txt_sInd = Casella("txt_sInd", 100);
    txtNazione = Casella("txtNazione", 30);
    txt_sCAP = Casella("txt_sCAP", 5);
    txt_sCit = Casella("txt_sCit", 100);
    txt_sPrv = Casella("txt_sPrv", 2);
    txt_sTel1 = Casella("txt_sTel1", 18);
    txt_sDsc1 = Casella("txt_sDsc1", 30);
    txt_sTel2 = Casella("txt_sTel2", 18);
    txt_sDsc2 = Casella("txt_sDsc2", 30);
    txt_sTel3 = Casella("txt_sTel3", 18);
    txt_sDsc3 = Casella("txt_sDsc3", 30);
    txt_sFax = Casella("txt_sFax", 18);
    txtPiva = Casella("txtPiva", 20);
    txt_sRif = Casella("txt_sRif", 50);
    txt_sLib = Casella("txt_sLib", 50);
    txtEmail = Casella("txtEmail", 50);
    txtWeb = Casella("txtWeb", 50);
    // Takes the base's cmdConferma, which therefore has to exist before CreaCampi runs.
    txt_sNte = NuovaCasellaNote(cmdConferma);
    txt_sNte->setObjectName(QStringLiteral("txt_sNte"));
    txt_sNte->setMinimumHeight(110);
    cboSoggetto2 = new QComboBox;
    cboSoggetto2->setObjectName(QStringLiteral("cboSoggetto2"));
    // The one table that ties a column to its box. MostraCampi, CancellaCampi and ScriviCampi all
    // loop over it, so a new text column needs a box, an entry here and a larger array in the
    // header. The name, the notes and the payee are handled apart, which makes 17 + 3 = 20 fields.
    colonne_ = {{{"Ind", txt_sInd},
                 {"Nazione", txtNazione},
                 {"cap", txt_sCAP},
                 {"Cit", txt_sCit},
                 {"Prv", txt_sPrv},
                 {"tel1", txt_sTel1},
                 {"dsc1", txt_sDsc1},
                 {"tel2", txt_sTel2},
                 {"dsc2", txt_sDsc2},
                 {"tel3", txt_sTel3},
                 {"dsc3", txt_sDsc3},
                 {"Fax", txt_sFax},
                 {"piva", txtPiva},
                 {"Rif", txt_sRif},
                 {"Lib", txt_sLib},
                 {"email", txtEmail},
                 {"web", txtWeb}}};

    // One character more than the box accepts: 6 for a length of 5 here, 3 for a length of 2
    // below.
    txt_sCAP->setFixedWidth(Larghezza(txt_sCAP, 6));
    txt_sPrv->setFixedWidth(Larghezza(txt_sPrv, 3));
    // The boxes before a second label share one width, so the second labels
    // stand in one column.
    const int primo = Larghezza(txt_sTel1, 22);
    const int etichetta = 70;
    for (QLineEdit* c : {txt_sTel1, txt_sTel2, txt_sTel3, txt_sFax, txt_sRif, txtEmail})
        c->setFixedWidth(primo);

    std::array<QPushButton*, 3> tel;
    for (int i = 0; i < 3; ++i) {
        QPushButton* p =
            PulsanteEditor(nullptr, "", QStringLiteral("\u260E"),
                           QStringLiteral("Composizione automatica numero di telefono"));
        p->setObjectName(QStringLiteral("cmdTel%1").arg(i + 1));
        // Keeps the dial button out of the panel's edit mode, so that it can be used while
        // browsing; its state comes from Form_Load.
        p->setProperty("Tag", QStringLiteral("NODISABLE"));
        p->setFixedWidth(32);
        // Buttons are counted from 0 here but cmdTel_Click takes 1 to 3, matching the names
        // cmdTel1 to cmdTel3.
        connect(p, &QPushButton::clicked, this, [this, i] { cmdTel_Click(i + 1); });
        tel[size_t(i)] = p;
    }
    cmdTel1 = tel[0];
    cmdTel2 = tel[1];
    cmdTel3 = tel[2];
    // Label for the second box of a row. Its fixed width, together with the shared width of the
    // first boxes and the 32 pixels of a dial button or of an empty widget in its place, makes the
    // second boxes start at the same point in the telephone, fax, reference and e-mail rows.
    const auto seconda = [etichetta](const char* nome, const QString& testo) {
        QLabel* l = Etichetta(nome, testo);
        l->setFixedWidth(etichetta);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };

    AggiungiCampo(Etichetta("lbl_sInd", QStringLiteral("Indirizzo")), txt_sInd);
    AggiungiCampo(Etichetta("lblNazione", QStringLiteral("Nazione")), txtNazione);
    AggiungiCampo(Etichetta("lbl_sCAP", QStringLiteral("C.A.P.")),
                  Riga("Citta", {txt_sCAP, seconda("lbl_sCit", QStringLiteral("Citta'")), txt_sCit,
                                 Etichetta("lbl_sPrv", QStringLiteral("Prov.")), txt_sPrv}));
    AggiungiCampo(Etichetta("lbl_sTel1", QStringLiteral("Telefono 1")),
                  Riga("Tel1", {txt_sTel1, cmdTel1, seconda("lbl_sDsc1", QStringLiteral("Descr.")),
                                txt_sDsc1}));
    AggiungiCampo(Etichetta("lbl_sTel2", QStringLiteral("Telefono 2")),
                  Riga("Tel2", {txt_sTel2, cmdTel2, seconda("lbl_sDsc2", QStringLiteral("Descr.")),
                                txt_sDsc2}));
    AggiungiCampo(Etichetta("lbl_sTel3", QStringLiteral("Telefono 3")),
                  Riga("Tel3", {txt_sTel3, cmdTel3, seconda("lbl_sDsc3", QStringLiteral("Descr.")),
                                txt_sDsc3}));
    QLabel* piva = seconda("lblPiva", QStringLiteral("P. Iva"));
    piva->setToolTip(QStringLiteral("Partita Iva o Codice Fiscale"));
    txtPiva->setToolTip(piva->toolTip());
    auto* vuoto = new QWidget;  // the place of a dial button
    vuoto->setFixedWidth(32);
    AggiungiCampo(Etichetta("lbl_sFax", QStringLiteral("Fax")),
                  Riga("Fax", {txt_sFax, vuoto, piva, txtPiva}));
    auto* vuoto2 = new QWidget;
    vuoto2->setFixedWidth(32);
    AggiungiCampo(
        Etichetta("lbl_sRif", QStringLiteral("Riferimento")),
        Riga("Rif", {txt_sRif, vuoto2, seconda("lbl_sLib", QStringLiteral("Libero")), txt_sLib}));
    auto* vuoto3 = new QWidget;
    vuoto3->setFixedWidth(32);
    AggiungiCampo(
        Etichetta("lblEmail", QStringLiteral("E-Mail")),
        Riga("Email", {txtEmail, vuoto3, seconda("lblWeb", QStringLiteral("Web")), txtWeb}));
    AggiungiCampo(Etichetta("lbl_sNte", QStringLiteral("Note")), txt_sNte);
    AggiungiCampo(Etichetta("lblSoggetto2", QStringLiteral("Soggetto")), cboSoggetto2);
}

void frmStrRubrica::CreaPulsanti() {
    cmdStampe =
        PulsanteEditor(nullptr, "cmdStampe", QStringLiteral("Stampa"), QStringLiteral("Stampa"));
    // The second argument is the fallback: where the icon theme has no such name, as is usual on
    // Windows, the style's standard icon is used.
    cmdStampe->setIcon(QIcon::fromTheme(QStringLiteral("document-print"),
                                        IconaStandard(QStyle::SP_FileDialogListView)));
    cmdEsporta = PulsanteEditor(nullptr, "cmdEsporta", QStringLiteral("Esporta"),
                                QStringLiteral("Esportazione rubrica"));
    cmdEsporta->setIcon(IconaStandard(QStyle::SP_DialogSaveButton));
    cmdCerca = PulsanteEditor(nullptr, "cmdCerca", QStringLiteral("Cerca"),
                              QStringLiteral("Inizia ricerca"));
    cmdCerca->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"),
                                       IconaStandard(QStyle::SP_FileDialogContentsView)));
    cmdSucc = PulsanteEditor(nullptr, "cmdSucc", QStringLiteral(">&Succ."),
                             QStringLiteral("Cerca successivo"));
    cmdSucc->setIcon(IconaStandard(QStyle::SP_ArrowForward));
    for (QPushButton* p : {cmdStampe, cmdEsporta, cmdCerca, cmdSucc}) AggiungiPulsante(p);
    connect(cmdStampe, &QPushButton::clicked, this, [this] { cmdStampe_Click(); });
    connect(cmdEsporta, &QPushButton::clicked, this, [this] { cmdEsporta_Click(); });
    connect(cmdCerca, &QPushButton::clicked, this, [this] { cmdCerca_Click(); });
    connect(cmdSucc, &QPushButton::clicked, this, [this] { cmdSucc_Click(); });
}

// Opening.
void frmStrRubrica::Prepara(qint32 ID) {
    // A failure while filling the boxes is reported and the opening still goes on. Form_Load comes
    // before the base's part because CondizioneLista reads the filter box: the list has to be
    // loaded under the fresh "< Tutti >" and not under the choice of the last opening.
    try {
        Form_Load();
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!Form_Load"));
    }
    EditorTabella::Prepara(ID);
}

void frmStrRubrica::Form_Load() {
    // Both boxes list the payees with InUso=-1, the value of True in Jet. They differ in the
    // leading entry: a blank one for an entry without payee, "< Tutti >" for no filter.
    CaricaCTR(QStringLiteral("T_SOGGETTI"), cboSoggetto2, QStringLiteral(" "),
              QStringLiteral("InUso=-1"));
    bCambioLista = true;  // the filter's fill is no choice of the user
    CaricaCTR(QStringLiteral("T_SOGGETTI"), cboSoggetto, QStringLiteral("< Tutti >"),
              QStringLiteral("InUso=-1"));
    bCambioLista = false;
    SelezionaPrimo(cboSoggetto);
    // At an opening no search has been started yet; DopoFineModifica sets the button again from
    // the state of the search dialog.
    cmdSucc->setEnabled(false);
    // Until a dialer exists the dial buttons are shown disabled.
    const bool dialer = aperture::frmStrDial.Disponibile();
    for (QPushButton* p : {cmdTel1, cmdTel2, cmdTel3}) p->setEnabled(dialer);
}

void frmStrRubrica::RicaricaLista() { CaricaLista(); }

QString frmStrRubrica::CondizioneLista() const {
    // Payee 7 gives "SoggettoID=7". An ID of 0, the entry "< Tutti >", gives an empty condition
    // and so the whole list.
    const qint32 id = LeggiID(cboSoggetto);
    return id != 0 ? QStringLiteral("SoggettoID=") + QString::number(id) : QString();
}

// Showing an entry: Null reads as "" and as no payee.
void frmStrRubrica::MostraCampi(jet::Recordset& rs) {
    // The base shows the name through txt_sCod; the lines below fill the other nineteen fields.
    EditorTabella::MostraCampi(rs);
    for (const Colonna& c : colonne_)
        c.casella->setText(NzStr(rs.Fields(QString::fromLatin1(c.campo)).Value()));
    txt_sNte->setPlainText(NzStr(rs.Fields(QStringLiteral("nte")).Value()));
    SelezionaID(cboSoggetto2, NzNum(rs.Fields(QStringLiteral("SoggettoID")).Value()).toInt());
}

void frmStrRubrica::CancellaCampi() {
    EditorTabella::CancellaCampi();
    for (const Colonna& c : colonne_) c.casella->clear();
    txt_sNte->clear();
    // Raised around the change so that emptying the box does not count as a choice of the user,
    // then lowered at once: left raised, it would make real choices look like the code's own.
    bCambioLista = true;
    cboSoggetto2->setCurrentIndex(-1);
    bCambioLista = false;
}

// New and changed entries keep the filter's payee.
void frmStrRubrica::DopoInizioModifica() { PreimpostaSoggetto(); }

void frmStrRubrica::PreimpostaSoggetto() {
    const qint32 filtro = LeggiID(cboSoggetto);
    // Under filter 7 an entry without payee gets payee 7, and the box is then locked so that the
    // entry cannot leave the list being shown. An entry that already has a payee keeps it. With
    // filter 0 nothing is preset and the box stays open.
    if (LeggiID(cboSoggetto2) == 0) SelezionaID(cboSoggetto2, filtro);
    cboSoggetto2->setEnabled(filtro == 0);
}

// Find next follows the search dialog at every return to browsing.
void frmStrRubrica::DopoFineModifica() { cmdSucc->setEnabled(frmStrRubricaCerca::Attiva()); }

// The checks before storing, in this order.
bool frmStrRubrica::ControllaDati() {
    // Has to stay first: at(0) below needs a name that is not empty after trimming.
    if (!EditorTabella::ControllaDati()) return false;
    // Codes 33 to 90 (digits, punctuation, capitals), 97 to 122 (small
    // letters) or an accented letter, which its plain letter's button finds;
    // anything else is refused.
    const QChar primo = txt_sDen->text().trimmed().at(0);
    const char16_t u = primo.unicode();
    // "Rossi" (R is 82) and "3M" (51) pass by the first range, "rossi" (114) by the second.
    // "Èlite" starts with code 200, outside both, and passes only because LetteraBase finds a
    // plain letter for it. "[Rossi" is refused, since 91 lies just past the capitals.
    if (!((u > 32 && u < 91) || (u > 96 && u < 123) || !LetteraBase(primo).isNull())) {
        return RifiutaValore(QStringLiteral("Primo carattere della denominazione non valido!"),
                             txt_sDen);
    }
    QString codice = txtPiva->text();  // checked on a copy: the box keeps what was typed
    if (!ControllaCodiceFiscale(codice)) {
        return RifiutaValore(
            QStringLiteral("La Partita Iva o il Codice Fiscale digitato è sbagliato!"), txtPiva);
    }
    return true;
}

// Every text column trimmed (an empty box is "", never Null); the notes as
// typed, each line break stored as CR LF.
void frmStrRubrica::ScriviCampi(jet::Recordset& rs) {
    EditorTabella::ScriviCampi(rs);
    for (const Colonna& c : colonne_)
        rs.Fields(QString::fromLatin1(c.campo)) = c.casella->text().trimmed();
    // No payee is stored as 0, which MostraCampi reads in the same way as Null.
    rs.Fields(QStringLiteral("SoggettoID")) = LeggiID(cboSoggetto2);
    // toPlainText separates lines with a single LF, so the replacement cannot double a CR that is
    // already there: "a", LF, "b" becomes four characters. When the entry is shown again,
    // setPlainText takes each CR LF as one line break.
    rs.Fields(QStringLiteral("nte")) =
        txt_sNte->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Closing unloads the search dialog with its settings.
void frmStrRubrica::closeEvent(QCloseEvent* e) {
    EditorTabella::closeEvent(e);
    // The base decides first whether the window may close. If it refuses, the search dialog and
    // its settings must stay, as the address book is still in use.
    if (e->isAccepted()) frmStrRubricaCerca::Scarica();
}
