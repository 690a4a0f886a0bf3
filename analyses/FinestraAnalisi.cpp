/*
 * Holds what the grid analysis windows have in common: making the controls, switching between the
 * settings and result faces, guarding a build and closing. An Elaborazione object brackets a build
 * and sets occupata_; closeEvent, done and ImpostaAbilitato read that flag, so closing is refused
 * and enabling is put off until the object goes. AzzeraFoglio, Riempi and LineaSopra format
 * through the grid's selection, so each of them moves it. MostraModale shows the window and
 * returns only when the dialog has ended.
 */
#include "analyses/FinestraAnalisi.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/grid/F1Book.h"
#include "startup/DatiArchivio.h"
#include "startup/EsportaGriglia.h"
#include "startup/Griglie.h"
#include "startup/Guida.h"
#include "startup/PosizionamentoFinestre.h"
#include "startup/PosizioneForm.h"
#include "startup/frmStampaGrid.h"

// The grid must outlive this object, because the destructor calls it without a test.
SenzaRidisegno::SenzaRidisegno(F1Book* grd) : grd_(grd) { grd_->Ridisegno(false); }

SenzaRidisegno::~SenzaRidisegno() { grd_->Ridisegno(true); }

FinestraAnalisi::FinestraAnalisi(const Descrizione& d, QWidget* parent)
    : QDialog(parent), descrizione_(d) {
    setObjectName(d.nome);
    setWindowTitle(d.titolo);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint |
                   (d.dimensioneFissa ? Qt::WindowFlags() : Qt::WindowMinMaxButtonsHint));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setProperty("HelpContextID", d.argomentoGuida);
    AttivaAiutoF1(this);

    panGrid = new QWidget(this);
    panGrid->setObjectName(d.nomePannelloGriglia);
    grd = new F1Book(panGrid);
    grd->setObjectName(QStringLiteral("grd"));
    auto* lg = new QVBoxLayout(panGrid);
    lg->setContentsMargins(0, 0, 0, 0);
    lg->addWidget(grd);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(false);
    Progress->setFormat(QString());  // never shown: no text made at every step
    Progress->setVisible(false);

    cmdStampa = new QPushButton(QStringLiteral("&Stampa"), this);
    cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    cmdToExcel = new QPushButton(QStringLiteral("Excel"), this);
    cmdToExcel->setObjectName(QStringLiteral("cmdToExcel"));
    cmdToExcel->setToolTip(QStringLiteral("Analizza su Microsoft Excel"));
    cmdAiuto = new QPushButton(QStringLiteral("?"), this);
    cmdAiuto->setObjectName(QStringLiteral("cmdAiuto"));
    cmdAiuto->setToolTip(QStringLiteral("Guida in linea"));
    cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));

    // The layout does what the anchoring of the controls asks: the panels
    // stretch both ways, the progress bar across, the buttons follow the
    // bottom edge (help and exit the right one too).
    pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdStampa);
    pulsanti->addWidget(cmdToExcel);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addWidget(cmdEsci);
    corpo = new QVBoxLayout(this);
    corpo->addWidget(panGrid, 1);
    corpo->addWidget(Progress);
    corpo->addLayout(pulsanti);
    resize(760, 460);

    // The lambda makes a virtual call, so a window that overrides cmdStampa_Click gets the click
    // without connecting the button again.
    connect(cmdStampa, &QPushButton::clicked, this, [this] { cmdStampa_Click(); });
    connect(cmdToExcel, &QPushButton::clicked, this, [this] { cmdToExcel_Click(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { cmdAiuto_Click(); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });

    // Form_Load.
    if (!d.dimensioneFissa) CaricaPosizioneForm(this, QString(), !DatiArchivio().bWinRepos);
    InizializzaGriglia(grd);
    grd->ModificaInCella(false);  // results are read, not edited
}

void FinestraAnalisi::FissaDimensioni(int larghezza, int altezza) {
    // The size comes first, so that the centring works on the final one.
    setFixedSize(larghezza, altezza);
    CentraForm(this);
}

void FinestraAnalisi::MostraModale(QWidget* proprietario) {
    if (!proprietario) proprietario = QApplication::activeWindow();
    if (proprietario == this) proprietario = nullptr;
    // setParent with the parent alone would clear the window flags and turn the dialog into a
    // child embedded in its owner, so the flags are passed again.
    if (proprietario && parentWidget() != proprietario)
        setParent(proprietario, windowFlags() | Qt::Dialog);
    // With WA_DeleteOnClose set, exec() deletes the dialog before it returns: nothing of this
    // object may be used after this line.
    exec();
}

void FinestraAnalisi::ImpostaFacce(QWidget* impostazioni,
                                   const QList<QWidget*>& pulsantiImpostazioni,
                                   const QList<QWidget*>& pulsantiRisultati) {
    impostazioni_ = impostazioni;
    pulsantiImpostazioni_ = pulsantiImpostazioni;
    pulsantiRisultati_ = pulsantiRisultati;
    // Both panels get stretch 1 in neighbouring places; since only one is visible at a time, the
    // shown one fills the whole space.
    corpo->insertWidget(corpo->indexOf(panGrid), impostazioni, 1);
    MostraElaborazione(false);
}

void FinestraAnalisi::MostraElaborazione(bool mostra) {
    if (!impostazioni_) return;
    QWidget* lasciata = mostra ? impostazioni_ : panGrid;
    const QWidget* fuoco = focusWidget();
    // Worked out before anything is hidden, because hiding the focused control makes Qt move the
    // focus. No focus at all counts as being on the face that is left, so the new face then takes
    // it.
    const bool fuocoNellaLasciata = !fuoco || fuoco == lasciata || lasciata->isAncestorOf(fuoco) ||
                                    (mostra ? pulsantiImpostazioni_ : pulsantiRisultati_).contains(fuoco);
    // What hides goes first, so that the window never holds both faces.
    for (QWidget* w : mostra ? pulsantiImpostazioni_ : pulsantiRisultati_) w->setVisible(false);
    (mostra ? impostazioni_ : panGrid)->setVisible(false);
    (mostra ? panGrid : impostazioni_)->setVisible(true);
    for (QWidget* w : mostra ? pulsantiRisultati_ : pulsantiImpostazioni_) w->setVisible(true);
    // The keyboard follows to the face shown, not to a button beside it.
    if (fuocoNellaLasciata)
        if (QWidget* primo = PrimoCampo(mostra ? panGrid : impostazioni_)) primo->setFocus();
}

FinestraAnalisi::Elaborazione::Elaborazione(FinestraAnalisi* finestra) : finestra_(finestra) {
    // A guard that does not take hold leaves attiva_ false, and its destructor then returns at
    // once; otherwise an inner attempt would release the window while the outer build still runs.
    if (!finestra || finestra->occupata_) return;
    attiva_ = true;
    attesa_.emplace();
    finestra->occupata_ = true;
    finestra->abilitazioni_.clear();
    fuoco_ = finestra->focusWidget();
    // Everything the user could press or change, outside the result grid.
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (!(qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
              qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)))
            continue;
        if (w == finestra->panGrid || finestra->panGrid->isAncestorOf(w)) continue;
        if (qobject_cast<QComboBox*>(w->parentWidget())) continue;  // a combo's own parts
        // Controls already disabled are left out of the list, so the destructor does not enable
        // something that was off before the build.
        if (!w->isEnabled()) continue;
        disabilitati_ << w;
    }
    // Disabling waits until the list is complete: disabling a control also disables its children,
    // and the isEnabled test above would then skip them.
    for (const QPointer<QWidget>& w : disabilitati_) w->setEnabled(false);
}

FinestraAnalisi::Elaborazione::~Elaborazione() {
    if (!attiva_ || !finestra_) return;
    FinestraAnalisi* f = finestra_;
    for (const QPointer<QWidget>& w : disabilitati_)
        if (w) w->setEnabled(true);
    // Requests made during the build come after the general restore and in the order they were
    // made, so the last one for a control wins.
    for (const auto& [w, abilitato] : f->abilitazioni_)
        if (w) w->setEnabled(abilitato);
    f->abilitazioni_.clear();
    f->occupata_ = false;
    if (fuoco_ && fuoco_->isEnabled() && fuoco_->isVisible()) fuoco_->setFocus();
    // The work may have hidden the control that had the keyboard, or have
    // started before the window had it.
    FuocoNellaFinestra(f);
}

void FinestraAnalisi::ImpostaAbilitato(QWidget* controllo, bool abilitato) {
    if (occupata_)
        abilitazioni_.append({controllo, abilitato});
    else
        controllo->setEnabled(abilitato);
}

void FinestraAnalisi::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!descrizione_.elaboraAllaPrimaAttivazione || bAttivato) return;
    // Set before the timer is started, so that a second show event does not queue a second build.
    // The zero timer lets the window appear first, and with this as its context it is dropped if
    // the window is destroyed. The base does not show grd again: PrimaAttivazione has to.
    bAttivato = true;
    grd->setVisible(false);
    QTimer::singleShot(0, this, [this] { PrimaAttivazione(); });
}

void FinestraAnalisi::closeEvent(QCloseEvent* e) {
    if (occupata_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void FinestraAnalisi::done(int r) {
    if (occupata_) return;  // Escape or Esci while a build runs
    // Form_Unload.
    bAttivato = false;
    // Saved before QDialog::done hides the window and ends exec().
    if (!descrizione_.dimensioneFissa) SalvaPosizioneForm(this, QString());
    QDialog::done(r);
}

void FinestraAnalisi::AzzeraFoglio(const QStringList& titoli) {
    grd->SelezionaArea(-1, -1, -1, -1);
    grd->CancellaArea(F1Book::Cancellazione::Tutto);
    grd->SelezionaArea(-1, -1, -1, -1);
    grd->ColoreCarattere(colori_analisi::Nero);
    grd->PrimaRigaVisibile(1);
    grd->PrimaColonnaVisibile(1);
    grd->UltimaColonna(int(titoli.size()));
    // Grid columns count from 1 and the list from 0: column 1 takes titoli[0].
    for (int c = 1; c <= titoli.size(); ++c) grd->TitoloColonna(c, titoli[c - 1]);
    grd->UltimaRiga(1);
}

void FinestraAnalisi::Riempi(int r1, int c1, int r2, int c2, long colore) {
    grd->SelezionaArea(r1, c1, r2, c2);
    grd->ImpostaRiempimento(1, colore, colore);
}

void FinestraAnalisi::LineaSopra(int r, short stile, long colore) {
    grd->SelezionaArea(r, -1, r, -1);
    grd->ImpostaBordi({.sopra = {stile, colore}});
}

void FinestraAnalisi::RidimensionaGriglia() {
    const int colonne = grd->UltimaColonna();
    // At least one row is measured, even when the grid reports none. If columns 2 to 4 come out at
    // 900, 1200 and 1100 twips, all three get 1200, while column 1 keeps its own fit.
    grd->AdattaColonne(1, 1, std::max(1, grd->UltimaRiga()), colonne, false);
    int larga = 0;
    for (int c = 2; c <= colonne; ++c) larga = std::max(larga, grd->LarghezzaColonnaTwip(c));
    if (larga > 0)
        for (int c = 2; c <= colonne; ++c) grd->LarghezzaColonnaTwip(c, larga);
}

void FinestraAnalisi::RiempiLarghezza(int colonna, qint32 margine, bool soloSeStretto) {
    // A layout change is normally carried out later by the event loop; these two calls carry it
    // out now, so that panGrid has its real width before the column is measured against it.
    layout()->invalidate();
    layout()->activate();
    if (!grd->isVisible()) grd->resize(panGrid->size());
    AllargaColonna(grd, colonna, margine, soloSeStretto);
}

void FinestraAnalisi::cmdStampa_Click() {
    frmStampaGrid::Istanza().Mostra(grd, descrizione_.tipoStampa, descrizione_.sfondoBianco,
                                    DisposizioneStampa(), windowTitle());
}

void FinestraAnalisi::cmdToExcel_Click() { EsportaGrigliaExcel(grd); }

void FinestraAnalisi::cmdAiuto_Click() { AiutoContestuale(this); }

// Going through close() rather than done() makes the button meet the busy test in closeEvent
// first.
void FinestraAnalisi::cmdEsci_Click() { close(); }
