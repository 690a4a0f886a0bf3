/*
 * Shows one month's transfers in a modal dialog, two grid rows to each, and lets the user add,
 * edit, delete and print them. The month and year lists drive the grid: a change of either calls
 * CaricaGiroconti, unless bCambioLista is up because the code itself is setting the lists. Column
 * 12, which has no width, ties a row to its transfer: NumeroSelezionato reads the number there for
 * editing and deleting, and AggiornaGiroconti searches for it to select a transfer again after a
 * reload. A deletion does not reload; it cuts the two rows out of the grid once the archive has
 * committed.
 */
#include "tools/frmGiroconti.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/grid/F1Book.h"
#include "register/ScritturaMovimenti.h"
#include "startup/AnniRegistro.h"
#include "startup/CaricaMesi.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Guida.h"
#include "startup/Liste.h"
#include "startup/PosizioneForm.h"
#include "startup/Pulsanti.h"
#include "startup/frmStampaGrid.h"
#include "startup/modGenerale.h"
#include "tools/frmGirocontiEdit.h"

namespace {

using Unica = win::IstanzaUnica<frmGiroconti>;

// The Windows virtual key codes of the up and down arrows, compared with the KeyCode that
// grd_KeyDown receives.
constexpr int kSu = 38;
constexpr int kGiu = 40;

QLabel* Avviso(const QString& testo, QWidget* genitore) {
    auto* l = new QLabel(testo, genitore);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

frmGiroconti& frmGiroconti::Istanza(QWidget* proprietario) {
    return Unica::Istanza(proprietario);
}

bool frmGiroconti::Caricata() { return Unica::Caricata(); }

void frmGiroconti::Scarica() { Unica::Scarica(win::Eliminazione::Subito); }

frmGiroconti::frmGiroconti(QWidget* proprietario) : QDialog(proprietario) {
    setObjectName(QStringLiteral("frmGiroconti"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setProperty("HelpContextID", 47);
    AttivaAiutoF1(this);

    cmdPrecMese = PulsanteEditor(this, "cmdPrecMese", QStringLiteral("<"),
                                 QStringLiteral("Mese precedente"));
    cmdProssMese = PulsanteEditor(this, "cmdProssMese", QStringLiteral(">"),
                                  QStringLiteral("Mese successivo"));
    for (QPushButton* p : {cmdPrecMese, cmdProssMese}) p->setFixedWidth(32);
    cboMese = new QComboBox(this);
    cboMese->setObjectName(QStringLiteral("cboMese"));
    cboAnno = new QComboBox(this);
    cboAnno->setObjectName(QStringLiteral("cboAnno"));
    auto* mese = new QHBoxLayout;
    mese->addWidget(cmdPrecMese);
    mese->addWidget(cboMese);
    mese->addWidget(cboAnno);
    mese->addWidget(cmdProssMese);
    mese->addStretch();

    // The grid over the two hints: hiding it shows them.
    pan = new QWidget(this);
    pan->setObjectName(QStringLiteral("pan"));
    Label1 = Avviso(QStringLiteral("Nessun giroconto nel mese selezionato!"), pan);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = Avviso(QStringLiteral("Premere 'Crea nuovo' per aggiungere un nuovo giroconto"), pan);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* avvisi = new QVBoxLayout;
    avvisi->addStretch();
    avvisi->addWidget(Label1);
    avvisi->addWidget(Label2);
    avvisi->addStretch();
    // Made after the two labels, so it is stacked above them in the layout cell they share; made
    // first, it would have their text drawn over it.
    grd = new F1Book(pan);
    grd->setObjectName(QStringLiteral("grd"));
    grd->setMinimumSize(640, 300);
    auto* lp = new QGridLayout(pan);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addLayout(avvisi, 0, 0);
    lp->addWidget(grd, 0, 0);

    panBot = new QWidget(this);
    panBot->setObjectName(QStringLiteral("panBot"));
    cmdNuovo = PulsanteEditor(panBot, "cmdNuovo", QStringLiteral("&Crea nuovo"),
                              QStringLiteral("Crea nuovo giroconto"));
    cmdModifica = PulsanteEditor(panBot, "cmdModifica", QStringLiteral("&Modifica"),
                                 QStringLiteral("Modifica giroconto selezionato"));
    cmdCancella = PulsanteEditor(panBot, "cmdCancella", QStringLiteral("&Elimina"),
                                 QStringLiteral("Cancella giroconto selezionato"));
    cmdStampe = PulsanteEditor(panBot, "cmdStampe", QStringLiteral("Stampa"),
                               QStringLiteral("Stampa"));
    cmdAiuto = PulsanteEditor(panBot, "cmdAiuto", QStringLiteral("?"),
                              QStringLiteral("Guida in linea"));
    cmdEsci = PulsanteEditor(panBot, "cmdEsci", QStringLiteral("Esci"));
    auto* bottoni = RigaPulsanti({cmdNuovo, cmdModifica, cmdCancella, cmdStampe},
                                 {cmdAiuto, cmdEsci});
    bottoni->setContentsMargins(0, 0, 0, 0);
    panBot->setLayout(bottoni);

    // The anchoring: the grid stretches both ways, the buttons keep to the
    // bottom edge, help and exit to the right one.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(mese);
    layout->addWidget(pan, 1);
    layout->addWidget(panBot);
    resize(760, 460);

    // currentIndexChanged also fires when code fills, clears or sets a list, not only on the
    // user's choice. That is why the code that sets both lists raises bCambioLista first.
    connect(cboAnno, &QComboBox::currentIndexChanged, this, [this] { cboAnno_Click(); });
    connect(cboMese, &QComboBox::currentIndexChanged, this, [this] { cboMese_Click(); });
    connect(cmdPrecMese, &QPushButton::clicked, this, [this] { cmdPrecMese_Click(); });
    connect(cmdProssMese, &QPushButton::clicked, this, [this] { cmdProssMese_Click(); });
    connect(cmdNuovo, &QPushButton::clicked, this, [this] { cmdNuovo_Click(); });
    connect(cmdModifica, &QPushButton::clicked, this, [this] { cmdModifica_Click(); });
    connect(cmdCancella, &QPushButton::clicked, this, [this] { cmdCancella_Click(); });
    connect(cmdStampe, &QPushButton::clicked, this, [this] { cmdStampe_Click(); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { cmdAiuto_Click(); });
    connect(grd, &F1Book::SelChange, this, [this] { grd_SelChange(); });
    connect(grd, &F1Book::MouseUp, this, [this](int, int, long, long) { grd_SelChange(); });
    connect(grd, &F1Book::DblClick, this, [this](int, int) { cmdModifica_Click(); });
    // The ">" button and a double click take the same path as cmdModifica, so the test for a row
    // without a transfer is made in one place.
    connect(grd, &F1Book::ObjClick, this, [this](const QString&, long) { cmdModifica_Click(); });
    connect(grd, &F1Book::KeyDown, this,
            [this](int& KeyCode, int Shift) { grd_KeyDown(KeyCode, Shift); });

    QWidget* ordine[] = {cmdPrecMese, cboMese,     cboAnno,   cmdProssMese, grd,
                         cmdNuovo,    cmdModifica, cmdCancella, cmdStampe,  cmdAiuto, cmdEsci};
    // Each call links a widget to the one before it, so the pairs must run in the order of the
    // array for the chain to hold from cmdPrecMese to cmdEsci.
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    // Comes last because it sets up grd, which must exist by then.
    Form_Load();
}

void frmGiroconti::Form_Load() {
    setWindowTitle(QStringLiteral("Gestione giroconti"));
    CaricaPosizioneForm(this, QString(), !DatiArchivio().bWinRepos);
    InizializzaGriglia(grd);
    grd->ModificaInCella(false);
    grd->MostraIntestazioniRighe(false);
    grd->UltimaColonna(12);
    const char* titoli[] = {" ",
                            "   Data   ",
                            "   Prelievo   ",
                            "  Versamento 1  ",
                            "  Versamento 2  ",
                            "  Versamento 3  ",
                            "    Descrizione    ",
                            "Mov1",
                            "Mov2",
                            "Mov3",
                            "MOv4",
                            ""};
    // Columns count from 1 and the array from 0: column 2 takes titoli[1], the date. The array
    // needs an entry for each of the 12 columns.
    for (int c = 1; c <= 12; ++c) grd->TitoloColonna(c, QString::fromLatin1(titoli[c - 1]));
    grd->LarghezzaColonna(1, 435);  // about 1.7 digits
    // Columns 8 to 12 get no width but are still read by the code: the transfer's number is in
    // column 12. A change in the number of columns must keep that position in step with
    // NumeroSelezionato and AggiornaGiroconti.
    grd->ImpostaLarghezzaColonne(8, 12, 0, false);
    // One button serves the whole grid: it is made at the first cell and then put beside the
    // selected transfer.
    grd->CreaOggetto(F1Book::OggettoPulsante, 1.0, 1.0, 1.0, 1.0, IDPulsante);
    grd->NomeOggetto(IDPulsante, QStringLiteral("Pulsante"));
    grd->TestoOggetto(IDPulsante, QStringLiteral(">"));
}

// Escape, the window's close button and cmdEsci's close() all end here through QDialog, so the
// position is saved whichever way the user leaves.
void frmGiroconti::done(int r) {
    // Form_Unload.
    SalvaPosizioneForm(this, QString());
    QDialog::done(r);
}

// Fills both lists and selects the month of d, without loading the grid. The indexes are offsets:
// the year counts from PrimoAnnoRegistro, and March is index 2. The year of d must therefore be
// among those listed.
void frmGiroconti::ImpostaData(const QDate& d) {
    bCambioLista = true;
    CaricaAnni(cboAnno);
    // Emptied first, or a second call would add the months again below the first twelve.
    cboMese->clear();
    CaricaMesi(cboMese);
    cboAnno->setCurrentIndex(d.year() - PrimoAnnoRegistro);
    cboMese->setCurrentIndex(d.month() - 1);
    bCambioLista = false;
}

// Moves the lists to the month of the given date, since an edit may have changed it, reloads, and
// selects the transfer with that number. With no number or no date, the lists and the grid stay as
// they are.
void frmGiroconti::AggiornaGiroconti(qint32 numero, const QVariant& data) {
    if (data.isNull() || numero == 0) return;
    const QDate d = data.toDate();
    bCambioLista = true;
    cboAnno->setCurrentIndex(d.year() - PrimoAnnoRegistro);
    cboMese->setCurrentIndex(d.month() - 1);
    bCambioLista = false;
    // Called directly rather than left to the lists' signals: a list set to the index it already
    // has sends none, and the grid would keep its old rows.
    CaricaGiroconti(0);
    // A transfer's first rows are the odd ones, 1, 3, 5, hence the step of 2.
    for (int r = 1; r <= grd->UltimaRiga(); r += 2) {
        if (qint32(grd->NumeroCella(r, 12)) == numero) {
            grd->RigaAttiva(r);  // its SelChange puts the ">" beside it
            grd->MostraCellaAttiva();
            break;
        }
    }
}

// --- Months -------------------------------------------------------------------

void frmGiroconti::cboAnno_Click() {
    if (!bCambioLista) CaricaGiroconti(0);
}

void frmGiroconti::cboMese_Click() {
    if (!bCambioLista) CaricaGiroconti(0);
}

// Within a year only the month changes, and its signal makes the reload. In January of the first
// year listed nothing happens.
void frmGiroconti::cmdPrecMese_Click() {
    const int m = cboMese->currentIndex();
    if (m > 0) {
        cboMese->setCurrentIndex(m - 1);
    } else if (cboAnno->currentIndex() > 0) {
        // One reload, for December of the year before.
        bCambioLista = true;
        cboMese->setCurrentIndex(11);
        // Lowered before the year changes, so that the year's signal makes the reload with
        // December already chosen.
        bCambioLista = false;
        cboAnno->setCurrentIndex(cboAnno->currentIndex() - 1);
    }
}

// The mirror of cmdPrecMese_Click: December goes to January of the next year with one reload, and
// December of the last year listed stays.
void frmGiroconti::cmdProssMese_Click() {
    const int m = cboMese->currentIndex();
    if (m < 11) {
        cboMese->setCurrentIndex(m + 1);
    } else if (cboAnno->currentIndex() < cboAnno->count() - 1) {
        bCambioLista = true;
        cboMese->setCurrentIndex(0);
        bCambioLista = false;
        cboAnno->setCurrentIndex(cboAnno->currentIndex() + 1);
    }
}

// --- New, edit, delete, print -------------------------------------------------

qint32 frmGiroconti::NumeroSelezionato() const {
    // Callers take 0 as no transfer selected and do nothing.
    return qint32(grd->NumeroCella(grd->RigaAttiva(), 12));
}

void frmGiroconti::cmdNuovo_Click() {
    const qint32 n = frmGirocontiEdit::NuovoGiroconto();
    // Needs no test of n: AggiornaGiroconti ignores a 0.
    AggiornaGiroconti(n, frmGirocontiEdit::DataGiroconto);
    grd->setFocus();
}

void frmGiroconti::cmdModifica_Click() {
    const qint32 n = NumeroSelezionato();
    if (n == 0) return;
    frmGirocontiEdit::ModificaGiroconto(n);
    // DataGiroconto is shared with the edit window, so it is read only after that has returned.
    AggiornaGiroconti(n, frmGirocontiEdit::DataGiroconto);
    grd->setFocus();
}

void frmGiroconti::cmdCancella_Click() {
    const qint32 n = NumeroSelezionato();
    if (n == 0) return;
    if (Messaggio(QStringLiteral("Vuoi cancellare il giroconto correntemente selezionato?"),
                  TipoMessaggio::Domanda) != RispostaMessaggio::Si)
        return;
    try {
        // Every leg in one write: after an error the archive and the grid
        // are as they were.
        ScritturaMovimenti scrittura;
        scrittura.EliminaGiroconto(n);
        scrittura.Commit();
    } catch (...) {
        SegnalaErroreMovimenti(QStringLiteral("frmGiroconti!cmdCancella_Click"));
        return;
    }
    // The active row is the transfer's first, so r and r + 1 are its two rows.
    const int r = grd->RigaAttiva();
    caricamento_ = true;
    grd->EliminaIntervallo(r, -1, r + 1, -1, F1Book::Spostamento::RigheIntere);
    const int righe = grd->UltimaRiga();
    // With 6 rows, deleting at 3 brings rows 5 and 6 up to 3 and 4, and the last row becomes 4.
    // Deleting at 5 first moves the active row to 4, so that it is not beyond the new end. When
    // only 2 rows are left the count stays, as the grid would otherwise have none.
    if (righe > 2) {
        if (r > righe - 2) grd->RigaAttiva(righe - 2);
        grd->UltimaRiga(righe - 2);
    }
    caricamento_ = false;
    // Reached only after the commit; a failed deletion has returned above.
    DatiArchivio().bMovModificati = true;
    grd->setFocus();
    grd_SelChange();
}

void frmGiroconti::cmdStampe_Click() {
    // The button belongs to the screen: it is hidden while the print window is given the grid, and
    // shown again afterwards.
    grd->OggettoVisibile(IDPulsante, false);
    // On paper the date names each transfer on every band of columns, a
    // transfer's two rows stay on one page, and its withdrawal and deposits
    // on one band.
    grid::DisposizioneStampa disposizione{.colonneTitolo = {2}, .colonneConLaSeguente = {3, 4, 5}};
    // Lists each transfer's first row as kept with the next: 1, 3 and 5 when there are 6 rows.
    for (int r = 1; r < grd->UltimaRiga(); r += 2) disposizione.conLaSeguente.push_back(r);
    frmStampaGrid::Istanza().Mostra(grd, QStringLiteral("Giroconti"), true, disposizione);
    grd->OggettoVisibile(IDPulsante, true);
}

void frmGiroconti::cmdEsci_Click() { close(); }

void frmGiroconti::cmdAiuto_Click() { AiutoContestuale(this); }

void frmGiroconti::grd_KeyDown(int& KeyCode, int Shift) {
    // Up and down move from one transfer to the next: the selection always
    // takes a transfer's first row, so a move of one row would stay on it.
    if (Shift != 0 || (KeyCode != kGiu && KeyCode != kSu)) return;
    // From row 3, down gives 5 and up gives 1. With 6 rows, down from 5 gives 7 and up from 1
    // gives -1; both fail the test below, and the selection stays.
    const int r = grd->RigaAttiva() + (KeyCode == kGiu ? 2 : -2);
    if (r >= 1 && r < grd->UltimaRiga()) {
        grd->RigaAttiva(r);
        grd->MostraCellaAttiva();
    }
    // Cleared even when there is no transfer to move to, so that the grid does not make its own
    // move of one row.
    KeyCode = 0;
}
