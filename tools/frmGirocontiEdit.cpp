/*
 * Builds the dialog of one transfer as four parallel legs, held in arrays under one index: 0 is
 * the withdrawal, 1 to 3 the deposits. The static entry members run one sequence: Prepara makes
 * and clears the dialog, a loader fills it when there is something to edit, Mostra runs it modal
 * and Scarica deletes it. A changed account or tick goes through RiaggiornaCambiESaldi, which
 * refreshes cambi_ and then calls RicalcolaSaldo; a changed amount goes straight to
 * RicalcolaSaldo. That method sets sbilancio_, sbilancioNoto_ and whether Conferma is enabled, so
 * it has to run last after any change to the legs.
 */
#include "tools/frmGirocontiEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/grid/FormatoNumero.h"
#include "platform/win/CasellaMascherata.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/ScalaCarattere.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Guida.h"
#include "startup/Importi.h"
#include "startup/Liste.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmGirocontiEdit>;

// Grouped thousands and one to eight decimals: the first decimal is always shown, the other seven
// only when they are not zero.
const QString kFormatoCambio = QStringLiteral("#,##0.0#######");

// Object name of a widget in an array: "cboRis" and 2 give "cboRis_2".
QString Nome(const char* base, int indice) {
    return QString::fromLatin1(base) + '_' + QString::number(indice);
}

QLabel* Etichetta(const QString& testo, QWidget* genitore) {
    return new QLabel(testo, genitore);
}

}  // namespace

// Static, so that a caller can still read the date after the entry member has deleted the dialog.
QVariant frmGirocontiEdit::DataGiroconto;

frmGirocontiEdit::frmGirocontiEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGirocontiEdit"));
    // The flags replace the default set: a title bar with system menu and close box, without
    // minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setProperty("HelpContextID", 48);
    AttivaAiutoF1(this);

    // The buttons come first because Testata hands cmdConferma to the date box and Piede puts all
    // three in its row. Likewise CreaGambe must run before DisponiGambe, which only places widgets
    // that already exist.
    cmdConferma = PulsantePredefinito(this, "cmdConferma", QStringLiteral("Conferma"));
    cmdAnnulla = PulsanteEditor(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdAiuto = PulsanteEditor(this, "cmdAiuto", QStringLiteral("?"), QStringLiteral("Guida in linea"));

    QHBoxLayout* testa = Testata();
    CreaGambe();
    DisponiGambe();
    QHBoxLayout* piede = Piede();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(testa);
    layout->addWidget(fraPrelievo);
    layout->addWidget(fraVersamento);
    layout->addLayout(piede);
    // The layout keeps the dialog at its size hint, so the window follows when a rate or currency
    // text grows and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The date first, then the page as it reads.
    QWidget* ordine[] = {txtDta,     Command3D1, txtDesc,    txtChk,     chkSal,     cboRis[0],
                         txtImp[0],  cmdFill[0], cboMod,     txtRif,     cboRis[1],  txtImp[1],
                         cmdFill[1], chkAbil[2], cboRis[2],  txtImp[2],  cmdFill[2], chkAbil[3],
                         cboRis[3],  txtImp[3],  cmdFill[3], cmdConferma, cmdAnnulla, cmdAiuto};
    // Links each widget to the one before it, in array order. Legs 2 and 3 stay in the chain while
    // switched off, since Qt passes over disabled widgets.
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    connect(cmdConferma, &QPushButton::clicked, this, [this] { cmdConferma_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { cmdAiuto_Click(); });
}

// Date, description, check mark, settled: the line above the frames.
QHBoxLayout* frmGirocontiEdit::Testata() {
    txtDta = new CasellaData(cmdConferma, this);
    txtDta->setObjectName(QStringLiteral("txtDta"));
    DimensionaData(txtDta);
    Command3D1 = PulsanteCalendario(txtDta, this);
    txtDesc = new QLineEdit(this);
    txtDesc->setObjectName(QStringLiteral("txtDesc"));
    txtDesc->setMaxLength(80);
    txtDesc->setMinimumWidth(260);
    txtChk = new QLineEdit(this);
    txtChk->setObjectName(QStringLiteral("txtChk"));
    txtChk->setMaxLength(1);
    txtChk->setFixedWidth(txtChk->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 12);
    chkSal = new QCheckBox(QStringLiteral("Saldato"), this);
    chkSal->setObjectName(QStringLiteral("chkSal"));

    auto* testa = new QHBoxLayout;
    testa->addWidget(Etichetta(QStringLiteral("Data"), this));
    testa->addWidget(txtDta);
    testa->addWidget(Command3D1);
    testa->addSpacing(8);
    testa->addWidget(Etichetta(QStringLiteral("Descrizione"), this));
    testa->addWidget(txtDesc, 1);
    testa->addSpacing(8);
    testa->addWidget(Etichetta(QStringLiteral("Contr."), this));
    testa->addWidget(txtChk);
    testa->addSpacing(8);
    testa->addWidget(chkSal);
    return testa;
}

// The legs: account, amount, currency, fill; the deposits also their rate.
// The withdrawal also its payment mode and reference.
void frmGirocontiEdit::CreaGambe() {
    fraPrelievo = new QGroupBox(QStringLiteral(" Prelievo "), this);
    fraPrelievo->setObjectName(QStringLiteral("fraPrelievo"));
    fraVersamento = new QGroupBox(QStringLiteral(" Versamento "), this);
    fraVersamento->setObjectName(QStringLiteral("fraVersamento"));

    // Turns the minus key into 0 before FiltroNumeri sees it, as amounts carry no sign here. This
    // covers typed keys only; pasted text is judged by ImportoValido.
    const auto filtro = [](int tasto) { return tasto == '-' ? 0 : FiltroNumeri(tasto); };
    for (int i = 0; i < 4; ++i) {
        QWidget* cornice = i == 0 ? static_cast<QWidget*>(fraPrelievo) : fraVersamento;
        chkAbil[i] = new QCheckBox(i >= 2 ? QStringLiteral("... anche nella risorsa") : QString(),
                                   cornice);
        chkAbil[i]->setObjectName(Nome("chkAbil", i));
        cboRis[i] = new QComboBox(cornice);
        cboRis[i]->setObjectName(Nome("cboRis", i));
        cboRis[i]->setMinimumWidth(200);
        txtImp[i] = new CasellaMascherata(cornice);
        txtImp[i]->setObjectName(Nome("txtImp", i));
        txtImp[i]->setAlignment(Qt::AlignRight);
        txtImp[i]->FiltroTasti = filtro;
        txtImp[i]->setFixedWidth(120);
        lblValuta[i] = new QLabel(cornice);
        lblValuta[i]->setObjectName(Nome("lblValuta", i));
        lblValuta[i]->setMinimumWidth(qRound(36 * win::ScalaCarattere(font())));
        cmdFill[i] = new QToolButton(cornice);
        cmdFill[i]->setObjectName(Nome("cmdFill", i));
        cmdFill[i]->setArrowType(Qt::LeftArrow);
        cmdFill[i]->setToolTip(QStringLiteral("Riempire con il valore residuo"));
        // The withdrawal has no rate against itself, so loops over lblCambio must start at 1.
        lblCambio[i] = nullptr;
        if (i > 0) {
            lblCambio[i] = new QLabel(cornice);
            lblCambio[i]->setObjectName(Nome("lblCambio", i));
            lblCambio[i]->setMinimumWidth(qRound(150 * win::ScalaCarattere(font())));
        }
        connect(cboRis[i], &QComboBox::currentIndexChanged, this, [this, i] { cboRis_Click(i); });
        connect(chkAbil[i], &QCheckBox::toggled, this, [this, i] { chkAbil_Click(i); });
        // An amount does not alter the rates, so only the imbalance is worked out again; accounts
        // and ticks take the longer way through RiaggiornaCambiESaldi.
        connect(txtImp[i], &QLineEdit::textChanged, this, [this] { RicalcolaSaldo(); });
        connect(cmdFill[i], &QToolButton::clicked, this, [this, i] { cmdFill_Click(i); });
    }
    // Legs 0 and 1 are always part of the transfer: their hidden boxes stay ticked so that the
    // loops can test chkAbil alike for all four. Ticking them here already fires chkAbil_Click,
    // which must return at once for these two because lblSaldo is not made until Piede.
    for (int i : {0, 1}) {
        chkAbil[i]->setChecked(true);
        chkAbil[i]->setVisible(false);
    }

    cboMod = new QComboBox(fraPrelievo);
    cboMod->setObjectName(QStringLiteral("cboMod"));
    cboMod->setMinimumWidth(200);
    txtRif = new QLineEdit(fraPrelievo);
    txtRif->setObjectName(QStringLiteral("txtRif"));
    txtRif->setMaxLength(30);
}

// One first column for both frames, so that the legs line up.
void frmGirocontiEdit::DisponiGambe() {
    QLabel* lblPrelievo = Etichetta(QStringLiteral("Prelevare dalla risorsa"), fraPrelievo);
    QLabel* lblModalita = Etichetta(QStringLiteral("Modalità"), fraPrelievo);
    QLabel* lblVersamento = Etichetta(QStringLiteral("Versare nella risorsa"), fraVersamento);
    // The widest of the captions and tick boxes that stand in column 0 of either frame; both grids
    // take it as their minimum.
    int prima = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{lblPrelievo, lblModalita, lblVersamento,
                                                      chkAbil[2], chkAbil[3]})
        prima = std::max(prima, w->sizeHint().width());

    auto* gp = new QGridLayout(fraPrelievo);
    gp->setColumnMinimumWidth(0, prima);
    // The hidden tick box shares its cell with the caption, which is what the user sees. Leg 1
    // does the same in the other frame.
    gp->addWidget(chkAbil[0], 0, 0);
    gp->addWidget(lblPrelievo, 0, 0);
    gp->addWidget(cboRis[0], 0, 1);
    gp->addWidget(txtImp[0], 0, 2);
    gp->addWidget(lblValuta[0], 0, 3);
    gp->addWidget(cmdFill[0], 0, 4);
    gp->addWidget(lblModalita, 1, 0);
    gp->addWidget(cboMod, 1, 1);
    auto* rif = new QHBoxLayout;
    rif->addWidget(Etichetta(QStringLiteral("Rif."), fraPrelievo));
    rif->addWidget(txtRif, 1);
    // Spans columns 2 to 5, under the amount, currency and fill button and into the stretching
    // column, which in the deposits' grid holds the rates.
    gp->addLayout(rif, 1, 2, 1, 4);
    gp->setColumnStretch(5, 1);
    gp->setColumnMinimumWidth(5, 150);

    auto* gv = new QGridLayout(fraVersamento);
    gv->setColumnMinimumWidth(0, prima);
    for (int k = 1; k <= 3; ++k) {
        const int r = k - 1;
        gv->addWidget(chkAbil[k], r, 0);
        if (k == 1) gv->addWidget(lblVersamento, r, 0);
        gv->addWidget(cboRis[k], r, 1);
        gv->addWidget(txtImp[k], r, 2);
        gv->addWidget(lblValuta[k], r, 3);
        gv->addWidget(cmdFill[k], r, 4);
        gv->addWidget(lblCambio[k], r, 5);
    }
    gv->setColumnStretch(5, 1);
}

// The imbalance beside the buttons.
QHBoxLayout* frmGirocontiEdit::Piede() {
    lblDescSaldo = new QLabel(QStringLiteral("Sbilancio:"), this);
    lblDescSaldo->setObjectName(QStringLiteral("lblDescSaldo"));
    lblSaldo = new QLabel(this);
    lblSaldo->setObjectName(QStringLiteral("lblSaldo"));
    lblSaldo->setMinimumWidth(qRound(110 * win::ScalaCarattere(font())));
    lblSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSaldo->setFrameShape(QFrame::Panel);
    lblSaldo->setFrameShadow(QFrame::Sunken);

    auto* piede = RigaPulsanti({}, {cmdConferma, cmdAnnulla, cmdAiuto});
    // Inserted at the front of the finished button row, so the imbalance stands to the left of the
    // buttons.
    piede->insertWidget(0, lblDescSaldo);
    piede->insertWidget(1, lblSaldo);
    return piede;
}

// --- The members --------------------------------------------------------------

frmGirocontiEdit& frmGirocontiEdit::Prepara(const QString& titolo, bool scadenza) {
    // Read before the dialog is made, so that the owner is the window the user was working in.
    QWidget* proprietario = QApplication::activeWindow();
    frmGirocontiEdit& f = Unica::Istanza(proprietario);
    f.modoScadenza_ = scadenza;
    f.setWindowTitle(titolo);
    // The order matters: AzzeraCampi selects the first account of lists that must already be
    // loaded, and reads modoScadenza_ to decide which fields to enable.
    f.CaricaRisorseGiroconto();
    f.AzzeraCampi();
    return f;
}

bool frmGirocontiEdit::Mostra() {
    txtDta->setFocus();
    return exec() == QDialog::Accepted;
}

void frmGirocontiEdit::Scarica() { Unica::Scarica(win::Eliminazione::Subito); }

qint32 frmGirocontiEdit::NuovoGiroconto() {
    frmGirocontiEdit& f = Prepara(QStringLiteral("Inserimento giroconto"), false);
    f.Mostra();
    // The new number after a save; Annulla and the close box leave 0.
    const qint32 numero = f.numero_;
    // The number is copied out beforehand because f refers to a deleted dialog from here on.
    Scarica();
    return numero;
}

void frmGirocontiEdit::ModificaGiroconto(qint32 numero) {
    frmGirocontiEdit& f = Prepara(QStringLiteral("Modifica giroconto"), false);
    // Set only after Prepara, whose AzzeraCampi puts the number back to 0.
    f.numero_ = numero;
    if (f.CaricaGiroconto()) {
        f.RiaggiornaCambiESaldi();
        f.Mostra();
    }
    Scarica();
}

bool frmGirocontiEdit::ModificaScadGiroconto(GirocontoScadenza& giroconto,
                                             const QString& descrizione) {
    frmGirocontiEdit& f = Prepara(QStringLiteral("Modifica giroconto scadenzario"), true);
    // A borrowed pointer to the caller's object. It stays valid because the dialog runs modal and
    // is deleted before this call returns.
    f.scadenza_ = &giroconto;
    f.CaricaScadenza(giroconto, descrizione);
    f.RiaggiornaCambiESaldi();
    const bool scritto = f.Mostra();
    Scarica();
    return scritto;
}

// --- Lists and fields ---------------------------------------------------------

void frmGirocontiEdit::CaricaRisorseGiroconto() {
    // Filling a list and resetting its index fire currentIndexChanged; while the flag is up
    // cboRis_Click ignores them. It is a plain flag, not a counter: whoever lowers it ends the
    // suppression for everyone.
    bCambioLista = true;
    for (int i = 0; i < 4; ++i) {
        CaricaCTR(QStringLiteral("T_RISORSE"), cboRis[i], QString(), QStringLiteral("InUso=-1"));
        cboRis[i]->setCurrentIndex(-1);
        txtImp[i]->ImpostaFormato(DatiArchivio().FormatoNumeri);
        lblValuta[i]->clear();
    }
    bCambioLista = false;
}

void frmGirocontiEdit::CaricaModalita() {
    const qint32 risorsa = LeggiID(cboRis[0]);
    // Without an account the list of modes is left as it is.
    if (risorsa == 0) return;
    bCambioLista = true;
    // Only the modes of the withdrawal's account are offered, so this has to run again whenever
    // that account changes.
    CaricaCTR(QStringLiteral("T_MODALITA"), cboMod, QStringLiteral(" "),
              QStringLiteral("[RisorsaID]=") + QString::number(risorsa));
    bCambioLista = false;
    SelezionaPrimo(cboMod);
}

void frmGirocontiEdit::AzzeraCampi() {
    DataGiroconto = QVariant();
    SelezionaPrimo(cboRis[0]);
    SelezionaPrimo(cboRis[1]);
    // Deposits 2 and 3 start without an account, and clearing them needs no recalculation yet; the
    // one at the end covers all legs.
    bCambioLista = true;
    cboRis[2]->setCurrentIndex(-1);
    cboRis[3]->setCurrentIndex(-1);
    bCambioLista = false;
    // Called directly, so that the modes are loaded even if selecting the first account raised no
    // index change.
    CaricaModalita();
    txtDta->ImpostaOggi();
    txtDesc->clear();
    txtRif->clear();
    txtChk->clear();
    chkSal->setChecked(true);
    numero_ = 0;
    // In a new dialog these boxes are already unticked, so setChecked(false) would emit nothing
    // and the fields of the leg would stay enabled. Hence the direct call to ImpostaGamba, with
    // the signals blocked so that a box that was ticked does not run it twice.
    for (int k : {2, 3}) {
        chkAbil[k]->blockSignals(true);
        chkAbil[k]->setChecked(false);
        chkAbil[k]->blockSignals(false);
        ImpostaGamba(k, false, false);
    }
    for (CasellaMascherata* t : txtImp) t->clear();
    // In planner mode the date and description are shown but cannot be edited, and the settled box
    // is hidden while keeping the tick set above.
    txtDta->setEnabled(!modoScadenza_);
    txtDesc->setEnabled(!modoScadenza_);
    Command3D1->setEnabled(!modoScadenza_);
    chkSal->setVisible(!modoScadenza_);
    RiaggiornaCambiESaldi();
}

void frmGirocontiEdit::ImpostaGamba(int k, bool acceso, bool dallUtente) {
    // Enabled before the focus is moved, since a disabled list cannot take it.
    txtImp[k]->setEnabled(acceso);
    cboRis[k]->setEnabled(acceso);
    cmdFill[k]->setEnabled(acceso);
    if (acceso) {
        if (dallUtente) {
            cboRis[k]->setFocus();
            cboRis[k]->showPopup();
        }
    } else {
        // A leg switched off loses its account and amount, so ticking it again starts from blank.
        cboRis[k]->setCurrentIndex(-1);
        txtImp[k]->clear();
    }
    // Needed in its own right: switching a leg on changes neither index nor text, so no other
    // signal would refresh its rate and label.
    RiaggiornaCambiESaldi();
}

// --- Rates and imbalance ------------------------------------------------------

double frmGirocontiEdit::Valore(int gamba) const {
    double v = 0;
    // A text that cannot be read as an amount, an empty one included, counts as 0. Callers that
    // must tell the two apart use ImportoValido.
    return txtImp[gamba]->Importo(&v) ? v : 0.0;
}

void frmGirocontiEdit::RiaggiornaCambiESaldi() {
    TDatiArchivio& d = DatiArchivio();
    for (int i = 0; i < 4; ++i) {
        // 0 stands for "no rate": an unticked leg, no account chosen, or an account or currency
        // not found. The code that divides by a rate tests for it first.
        cambi_[i] = 0;
        if (!chkAbil[i]->isChecked()) {
            lblValuta[i]->clear();
            continue;
        }
        QString simbolo;
        // Two chained lookups: the first places rsRisorse on the leg's account, the second takes
        // the currency from that record. Both leave the shared recordsets on the rows they found.
        if (TrovaID(d.rsRisorse, LeggiID(cboRis[i])) &&
            TrovaID(d.rsValute, d.rsRisorse->Fields("ValutaID").Value())) {
            cambi_[i] = NzNum(d.rsValute->Fields("cambio").Value()).toDouble();
            simbolo = NzStr(d.rsValute->Fields("Valuta").Value());
            if (i == 0)
                lblDescSaldo->setText(QStringLiteral("Sbilancio ") + simbolo + QStringLiteral(" ="));
        }
        lblValuta[i]->setText(simbolo);
    }
    // The label tells how much of the deposit's currency one unit of the withdrawal's is worth,
    // the tooltip the reverse. With rates 1 for the withdrawal and 0.8 for the deposit, the label
    // shows 1 / 0.8 = 1.25 and the tooltip 0.8.
    const QString prelievo = lblValuta[0]->text();
    for (int k = 1; k <= 3; ++k) {
        QLabel* l = lblCambio[k];
        if (!chkAbil[k]->isChecked()) {
            l->clear();
            l->setToolTip(QString());
            continue;
        }
        const QString versamento = lblValuta[k]->text();
        // A leg without a rate leaves its text as it was.
        if (cambi_[k] != 0)
            l->setText(prelievo + '/' + versamento + QStringLiteral(" = ") +
                       grid::FormattaNumeroCella(cambi_[0] / cambi_[k], kFormatoCambio).trimmed());
        if (cambi_[0] != 0)
            l->setToolTip(versamento + '/' + prelievo + QStringLiteral(" = ") +
                          grid::FormattaNumeroCella(cambi_[k] / cambi_[0], kFormatoCambio).trimmed());
    }
    RicalcolaSaldo();
}

bool frmGirocontiEdit::ImportoValido(int gamba) const {
    double v = 0;
    // A pasted negative amount is no amount either.
    return ImportoDigitato(txtImp[gamba], &v) && v >= 0;
}

void frmGirocontiEdit::RicalcolaSaldo() {
    // No imbalance from an amount Conferma refuses ("100,005" with two
    // decimals): in its place, the reason why Conferma is grey. A box not
    // filled in yet counts as 0.
    sbilancioNoto_ = true;
    for (int i = 0; i < 4; ++i)
        if (chkAbil[i]->isChecked() && !txtImp[i]->text().trimmed().isEmpty() && !ImportoValido(i))
            sbilancioNoto_ = false;
    if (!sbilancioNoto_) {
        // sbilancio_ keeps its earlier value on this path, so code that uses it must look at
        // sbilancioNoto_ first, as cmdFill_Click does.
        MostraMotivoLabel(lblSaldo, kImportiNonValidi);
        cmdConferma->setEnabled(false);
        return;
    }
    // Each deposit is converted into the withdrawal's currency before it is taken off. With 100
    // withdrawn at rate 1, deposits of 60 at rate 1 and 50 at rate 0.8 leave 100 - 60 - 40 = 0. A
    // positive result is money not yet deposited. If the withdrawal has no rate nothing is taken
    // off, and if a deposit has none it counts for nothing.
    double s = Valore(0);
    for (int k = 1; k <= 3; ++k)
        if (chkAbil[k]->isChecked() && cambi_[0] != 0) s -= Valore(k) * cambi_[k] / cambi_[0];
    sbilancio_ = s;
    MostraImportoLabel(lblSaldo, s);
    // Compared as the decimal figure it stands for: 10 - 9,998 is 0,002, not
    // the binary 0,00199999...
    cmdConferma->setEnabled(ArrotondaImporto(std::fabs(s), 9) < 0.002);
}

// --- Handlers -----------------------------------------------------------------

void frmGirocontiEdit::cboRis_Click(int indice) {
    if (bCambioLista) return;
    RiaggiornaCambiESaldi();
    // The payment modes hang on the withdrawal's account alone; the deposits have none.
    if (indice == 0) CaricaModalita();
}

void frmGirocontiEdit::chkAbil_Click(int indice) {
    if (indice < 2) return;
    // While caricamento_ is set a tick is not taken as the user's, so the account list neither
    // grabs the focus nor drops open.
    ImpostaGamba(indice, chkAbil[indice]->isChecked(), !caricamento_);
}

void frmGirocontiEdit::cmdFill_Click(int indice) {
    try {
        double a = Valore(indice);
        const double r = cambi_[indice];
        // Without a rate the division below has no meaning, and with an invalid amount in some box
        // sbilancio_ is out of date; the amount is then left alone.
        if (r == 0 || !sbilancioNoto_) return;
        if (indice > 0)
            a = sbilancio_ * cambi_[0] / r + a;  // the leg takes the rest in its currency
        else
            a = std::fabs(a - sbilancio_);  // the sum of the converted deposits
        // The other deposits may already exceed the withdrawal: 100 withdrawn and 120 in leg 1
        // would give leg 2 a rest of -20 at equal rates, so it gets 0. In the normal case, 100 at
        // rate 1 with 10 in a leg at rate 0.8 leaves 92 open, and the leg becomes 92 / 0.8 + 10 =
        // 125.
        if (a < 0) a = 0;
        txtImp[indice]->ImpostaValore(ArrotondaImporto(a, 6));
        // Repeated here because textChanged stays silent when the box already showed the same
        // figure.
        RicalcolaSaldo();
    } catch (...) {
        // Qt does not support exceptions leaving a slot, so they end here with a message.
        GestioneErrore(objectName() + QStringLiteral("!cmdFill_Click"));
    }
}

void frmGirocontiEdit::cmdConferma_Click() {
    // An enabled Conferma says only that the legs balance, which a blank dialog does too with 0
    // against 0. Controlla therefore has to pass before anything is written, in either mode.
    if (!Controlla()) return;
    if (modoScadenza_) {
        ScriviScadenza();
        accept();
        return;
    }
    // When Salva returns false the dialog stays open with the fields as typed.
    if (Salva()) accept();
}

void frmGirocontiEdit::cmdAnnulla_Click() {
    // Makes NuovoGiroconto return 0, and drops a date that an earlier Conferma may have stored
    // before its save failed.
    numero_ = 0;
    DataGiroconto = QVariant();
    // The qualified call is essential: the override of reject comes back to this method, so a
    // plain reject() would recurse without end.
    QDialog::reject();
}

void frmGirocontiEdit::reject() { cmdAnnulla_Click(); }

void frmGirocontiEdit::cmdAiuto_Click() { AiutoContestuale(this); }
