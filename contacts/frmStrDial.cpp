/*
 * Dials a typed number through the line interface, with the status label lblInfo holding the state
 * that drives the buttons. A call goes from cmdChiama_Click to DialTAPI, which reduces the text to
 * what can be dialled, initialises the line with lblInfo as its status display and then places the
 * call. The line functions report by a string: empty means success, ERR53 closes the window and
 * other text is shown as a message. EndTAPI hangs up, called by the button or by done when the
 * window closes.
 */
#include "contacts/frmStrDial.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "contacts/modTAPI.h"
#include "platform/win/Telefonia.h"
#include "startup/Guida.h"
#include "startup/Icone.h"
#include "startup/Pulsanti.h"
#include "startup/modGenerale.h"

frmStrDial::frmStrDial(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmStrDial"));
    setWindowTitle(QStringLiteral("Connessione telefonica"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", 1201);

    SSTab1 = new QTabWidget;
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto* chiama = new QWidget;
    auto* lblNumero = new QLabel(QStringLiteral("Numero telefonico"));
    txtNumero = new QLineEdit;
    txtNumero->setObjectName(QStringLiteral("txtNumero"));
    txtNumero->setMinimumWidth(260);
    lblNumero->setBuddy(txtNumero);
    lblInfo = new EtichettaStato;
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setFrameShape(QFrame::Panel);
    lblInfo->setFrameShadow(QFrame::Sunken);
    lblInfo->setMinimumHeight(lblInfo->fontMetrics().height() + 8);
    // Created without a parent: the page's layout and then addTab hand the buttons to this window,
    // which deletes them with itself.
    cmdChiama = PulsantePredefinito(nullptr, "cmdChiama", QStringLiteral("&Chiama"));
    cmdRiaggancia = PulsanteEditor(nullptr, "cmdRiaggancia", QStringLiteral("&Riaggancia"));
    auto* g = new QGridLayout(chiama);
    g->addWidget(lblNumero, 0, 0, 1, 2);
    g->addWidget(txtNumero, 1, 0, 1, 2);
    g->addWidget(lblInfo, 2, 0, 1, 2);
    g->addWidget(cmdChiama, 3, 0);
    g->addWidget(cmdRiaggancia, 3, 1);
    g->setRowStretch(4, 1);
    SSTab1->addTab(chiama, QStringLiteral("Chiama numero"));

    auto* configurazione = new QWidget;
    cmdConfigComposizione =
        PulsanteEditor(nullptr, "cmdConfigComposizione", QStringLiteral("Composizione ..."),
                       QStringLiteral("Proprietà di composizione"));
    cmdConfigModem = PulsanteEditor(nullptr, "cmdConfigModem", QStringLiteral("Modem ..."),
                                    QStringLiteral("Configurazione del modem o del telefono"));
    auto* c = new QVBoxLayout(configurazione);
    c->addWidget(cmdConfigComposizione);
    c->addWidget(cmdConfigModem);
    c->addStretch();
    SSTab1->addTab(configurazione, QStringLiteral("Configurazione"));

    cmdAiuto = PulsanteEditor(nullptr, "cmdAiuto", QStringLiteral("Guida in linea"));
    cmdAiuto->setIcon(IconaStandard(QStyle::SP_DialogHelpButton));
    cmdEsci = PulsanteEditor(nullptr, "cmdEsci", QStringLiteral("Esci"));
    cmdEsci->setIcon(IconaStandard(QStyle::SP_DialogCloseButton));
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(SSTab1);
    tutto->addLayout(RigaPulsanti({}, {cmdAiuto, cmdEsci}));
    tutto->setSizeConstraint(QLayout::SetFixedSize);

    // Set once the buttons exist, because lblInfo_Change enables and disables four of them.
    lblInfo->Change = [this] { lblInfo_Change(); };
    connect(cmdChiama, &QPushButton::clicked, this, [this] { cmdChiama_Click(); });
    connect(cmdRiaggancia, &QPushButton::clicked, this, [this] { cmdRiaggancia_Click(); });
    connect(cmdConfigComposizione, &QPushButton::clicked, this, [this] { cmdConfig_Click(true); });
    connect(cmdConfigModem, &QPushButton::clicked, this, [this] { cmdConfig_Click(false); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
    connect(cmdEsci, &QPushButton::clicked, this, &QDialog::close);
    AttivaAiutoF1(this);
    lblInfo_Change();  // idle
}

void frmStrDial::Mostra(const QString& numero) {
    txtNumero->setText(numero);
    txtNumero->setFocus();
    // Blocks until the window closes, so the number and the focus have to be set before it.
    exec();
}

void frmStrDial::cmdChiama_Click() {
    // The text comes before the dialling: a status that is not empty is what counts as a call in
    // progress. DialTAPI called directly does not write it.
    lblInfo->Testo(QStringLiteral("Chiamata in corso..."));
    DialTAPI();
}

// A number with nothing to dial places no call and leaves the window idle.
void frmStrDial::DialTAPI() {
    const QString numero = CifreComponibili(txtNumero->text());
    if (numero.isEmpty()) {
        lblInfo->Testo(QString());
        return;
    }
    // EseguiChiamata runs only after an initialisation that returned no error, and esito then
    // carries the result of whichever step came last.
    QString esito = InizializzaTAPI(lblInfo);
    if (esito.isEmpty()) esito = EseguiChiamata(numero);
    // On success the status text stays, as the call is still in progress. The test for ERR53 has
    // an effect of its own: it shows its message and closes the window, so nothing is left to do
    // here.
    if (esito.isEmpty() || MancaSupporto(esito)) return;
    MessaggioSemplice(esito);
    lblInfo->Testo(QString());
}

// The status shown is this window's, also before its first call.
void frmStrDial::EndTAPI() {
    lblInfo->Testo(QStringLiteral("Disconnessione..."));
    StatoTAPI().ctlStatoTAPI = lblInfo;
    InterrompiChiamata();
}

void frmStrDial::cmdConfig_Click(bool bComposizione) {
    const QString esito = DialogoTAPI(bComposizione, this);
    if (esito.isEmpty() || MancaSupporto(esito)) return;
    MessaggioSemplice(esito);
}

bool frmStrDial::MancaSupporto(const QString& esito) {
    if (esito != ERR53) return false;
    MessaggioSemplice(
        QStringLiteral("TAPI32.DLL non presente. Installare il supporto per la telefonia di Windows!"));
    // Closing goes through done, so this path hangs up too.
    close();
    return true;
}

// Idle: call and the dialogs (where the backend has them); a call: hang-up.
void frmStrDial::lblInfo_Change() {
    // With "Chiamata in corso..." in the label libero is false: hang-up is enabled, and call and
    // both dialogs are disabled.
    const bool libero = lblInfo->text().isEmpty();
    const bool dialoghi = win::Telefonia::Corrente().OffreDialoghi();
    cmdChiama->setEnabled(libero);
    cmdConfigModem->setEnabled(libero && dialoghi);
    cmdConfigComposizione->setEnabled(libero && dialoghi);
    cmdRiaggancia->setEnabled(!libero);
}

void frmStrDial::done(int risultato) {
    // QDialog leads its close box, Escape and close() here, so one override covers them. The
    // hang-up comes first, while the window is still open.
    EndTAPI();
    QDialog::done(risultato);
}
