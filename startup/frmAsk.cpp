#include "startup/frmAsk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
    cmdConferma = new QPushButton(QStringLiteral("Conferma"), this);
    cmdConferma->setObjectName(QStringLiteral("cmdConferma"));
    cmdConferma->setDefault(true);
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setAutoDefault(false);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdConferma);
    pulsanti->addWidget(cmdAnnulla);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblAsk);
    layout->addWidget(txtAsk);
    layout->addLayout(pulsanti);
    setMinimumWidth(360);

    connect(cmdConferma, &QPushButton::clicked, this, &frmAsk::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmAsk::cmdAnnulla_Click);
}

void frmAsk::cmdConferma_Click() { accept(); }

void frmAsk::cmdAnnulla_Click() {
    txtAsk->clear();
    QDialog::reject();
}

void frmAsk::reject() { cmdAnnulla_Click(); }
