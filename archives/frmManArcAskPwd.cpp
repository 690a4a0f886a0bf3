#include "archives/frmManArcAskPwd.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPointer<frmManArcAskPwd>& istanza() {
    static QPointer<frmManArcAskPwd> f;
    return f;
}

}  // namespace

frmManArcAskPwd& frmManArcAskPwd::Istanza() {
    if (!istanza()) istanza() = new frmManArcAskPwd();
    return *istanza();
}

bool frmManArcAskPwd::Caricata() { return !istanza().isNull(); }

void frmManArcAskPwd::Scarica() {
    if (!istanza()) return;
    frmManArcAskPwd* f = istanza();
    istanza() = nullptr;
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
    hide();
}

void frmManArcAskPwd::reject() {
    Confermato = false;
    txtCodice->clear();
    QDialog::reject();
}

void frmManArcAskPwd::showEvent(QShowEvent* e) {
    Confermato = false;
    QDialog::showEvent(e);
    QTimer::singleShot(0, txtCodice, [t = txtCodice] { t->setFocus(); });
}
