/*
 * Builds the dialog in its constructor and carries the user's one choice, which balance is
 * recomputed from the other, to AvviaRiorganizzazione. Istanza, Caricata and Scarica all go
 * through the same win::IstanzaUnica. The rebuild is not done here: the start button reads the
 * radio buttons, makes the call and closes the dialog.
 */
#include "archives/frmVarRiorganizzazione.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "startup/AvviaRiorganizzazione.h"
#include "startup/Guida.h"
#include "startup/PosizioneForm.h"
#include "startup/Pulsanti.h"

namespace {

using Unica = win::IstanzaUnica<frmVarRiorganizzazione>;

}  // namespace

frmVarRiorganizzazione& frmVarRiorganizzazione::Istanza() { return Unica::Istanza(); }

bool frmVarRiorganizzazione::Caricata() { return Unica::Caricata(); }

void frmVarRiorganizzazione::Scarica() { Unica::Scarica(win::Eliminazione::Differita); }

frmVarRiorganizzazione::frmVarRiorganizzazione(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVarRiorganizzazione"));
    setWindowTitle(QStringLiteral("Riorganizzazione archivio"));
    // setWindowFlags replaces the whole set, so the wanted hints are listed in full; the border is
    // the fixed-size one of Windows.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", 90);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setText(QStringLiteral(
        "Questa funzione deve essere utilizzata per aggiustare eventuali incongruenze di dati fra "
        "i totali mensili/annuali, i saldi periodici, i saldi risorsa e i movimenti immessi: "
        "questi errori possono, in rari casi, essere causati da interruzioni di corrente "
        "elettrica o per errori di sistema durante l'utilizzo di ZOQ. Questa elaborazione "
        "potrebbe richiedere molto tempo poiché rielabora tutti i movimenti presenti "
        "nell'archivio corrente."));
    Frame3D1 = new QGroupBox(this);
    Frame3D1->setObjectName(QStringLiteral("Frame3D1"));
    // Go by the captions when changing these: optIni2Fin keeps the final balance and recomputes
    // the opening one, optFin2Ini the reverse. Sharing the parent Frame3D1 makes the two
    // exclusive.
    optIni2Fin = new QRadioButton(
        QStringLiteral("Ricalcola saldo iniziale risorse dal saldo finale"), Frame3D1);
    optIni2Fin->setObjectName(QStringLiteral("optIni2Fin"));
    optFin2Ini = new QRadioButton(
        QStringLiteral("Ricalcola saldo finale risorse dal saldo iniziale (consigliato)"),
        Frame3D1);
    optFin2Ini->setObjectName(QStringLiteral("optFin2Ini"));
    // One button is checked from the start, and a click cannot clear both of an exclusive pair, so
    // cmdAvvia_Click needs to test only one.
    optFin2Ini->setChecked(true);
    auto* opzioni = new QVBoxLayout(Frame3D1);
    opzioni->addWidget(optIni2Fin);
    opzioni->addWidget(optFin2Ini);

    cmdAvvia = PulsantePredefinito(this, "cmdAvvia", QStringLiteral("&Avvia elaborazione"));
    cmdAiuto = PulsanteEditor(this, "cmdAiuto", QStringLiteral("Guida in linea"));
    cmdEsci = PulsanteEditor(this, "cmdEsci", QStringLiteral("Esci"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Frame3D1);
    layout->addLayout(RigaPulsanti({cmdAvvia}, {cmdAiuto, cmdEsci}));
    setMinimumWidth(460);

    connect(cmdAvvia, &QPushButton::clicked, this, &frmVarRiorganizzazione::cmdAvvia_Click);
    connect(cmdAiuto, &QPushButton::clicked, this, &frmVarRiorganizzazione::cmdAiuto_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmVarRiorganizzazione::cmdEsci_Click);
    AttivaAiutoF1(this);
}

// Runs at each showing, so a dialog hidden and shown again is centred anew.
void frmVarRiorganizzazione::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    CentraForm(this);
}

// The choice is read first and handed over as true when the opening balances are to be recomputed.
// The dialog closes only once AvviaRiorganizzazione has returned.
void frmVarRiorganizzazione::cmdAvvia_Click() {
    const bool daFinale = optIni2Fin->isChecked();
    AvviaRiorganizzazione(daFinale);
    close();
}

void frmVarRiorganizzazione::cmdAiuto_Click() { AiutoContestuale(this); }

void frmVarRiorganizzazione::cmdEsci_Click() { close(); }
