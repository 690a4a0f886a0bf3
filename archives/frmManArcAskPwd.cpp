/*
 * Asks for an archive's access code in a modal dialog with a masked field, kept as a single shared
 * instance. The caller takes Istanza, runs exec, reads txtCodice and then calls Scarica.
 * Confirming keeps the typed text, while cancelling empties it, so a cancelled prompt reads as an
 * empty code.
 */
#include "archives/frmManArcAskPwd.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Unica = win::IstanzaUnica<frmManArcAskPwd>;

}  // namespace

frmManArcAskPwd& frmManArcAskPwd::Istanza() { return Unica::Istanza(); }

bool frmManArcAskPwd::Caricata() { return Unica::Caricata(); }

void frmManArcAskPwd::Scarica() {
    frmManArcAskPwd* f = Unica::Stacca();
    // Nothing to unload: a repeated call does no harm.
    if (!f) return;
    // The typed code is wiped at once, since deleteLater leaves the object alive until the event
    // loop runs.
    f->txtCodice->clear();
    f->hide();
    f->deleteLater();
}

frmManArcAskPwd::frmManArcAskPwd(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmManArcAskPwd"));
    setWindowTitle(QStringLiteral("Codice d'accesso"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    lblDesc = new QLabel(this);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    lblDesc->setWordWrap(true);
    txtCodice = new QLineEdit(this);
    txtCodice->setObjectName(QStringLiteral("txtCodice"));
    txtCodice->setMaxLength(255);
    txtCodice->setEchoMode(QLineEdit::Password);
    txtCodice->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    cmdConferma = new QPushButton(QStringLiteral("Conferma"), this);
    cmdConferma->setObjectName(QStringLiteral("cmdConferma"));
    cmdConferma->setDefault(true);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdConferma);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblDesc);
    layout->addWidget(txtCodice);
    layout->addLayout(pulsanti);
    setMinimumWidth(380);

    connect(cmdConferma, &QPushButton::clicked, this, &frmManArcAskPwd::cmdConferma_Click);
}

void frmManArcAskPwd::cmdConferma_Click() {
    Confermato = true;
    // Hiding ends exec, with the text left for the caller to read.
    hide();
}

void frmManArcAskPwd::reject() {
    Confermato = false;
    // Reached by Escape and by the title bar's close button.
    txtCodice->clear();
    QDialog::reject();
}

void frmManArcAskPwd::showEvent(QShowEvent* e) {
    Confermato = false;
    QDialog::showEvent(e);
    // Focus is set once the pending show has been handled; with txtCodice as context, the call is
    // dropped if the field is destroyed first.
    QTimer::singleShot(0, txtCodice, [t = txtCodice] { t->setFocus(); });
}
