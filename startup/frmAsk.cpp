/*
 * Asks for one line of text, which stays in txtAsk for the caller to read once the dialog has
 * closed. Confirming keeps the text as typed; cancelling empties it first, so only the dialog's
 * result tells a cancelled entry from a confirmed empty one.
 */
#include "startup/frmAsk.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "startup/Pulsanti.h"
#include "startup/modGenerale.h"

frmAsk::frmAsk(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAsk"));
    setWindowTitle(TitoloProgramma);
    setProperty("HelpContextID", 0);

    lblAsk = new QLabel(this);
    lblAsk->setObjectName(QStringLiteral("lblAsk"));
    lblAsk->setWordWrap(true);
    txtAsk = new QLineEdit(this);
    txtAsk->setObjectName(QStringLiteral("txtAsk"));
    cmdConferma = PulsantePredefinito(this, "cmdConferma", QStringLiteral("Conferma"));
    cmdAnnulla = PulsanteEditor(this, "cmdAnnulla", QStringLiteral("Annulla"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblAsk);
    layout->addWidget(txtAsk);
    layout->addLayout(RigaPulsanti({}, {cmdConferma, cmdAnnulla}));
    setMinimumWidth(360);

    connect(cmdConferma, &QPushButton::clicked, this, &frmAsk::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmAsk::cmdAnnulla_Click);
}

void frmAsk::cmdConferma_Click() { accept(); }

void frmAsk::cmdAnnulla_Click() {
    txtAsk->clear();
    // Named with its class because the plain reject() is overridden to call this slot, and the two
    // would call each other without end.
    QDialog::reject();
}

void frmAsk::reject() { cmdAnnulla_Click(); }
