/*
 * Builds and runs a modal message box whose second button opens the help topic attached to the
 * window. Carica creates the window, records it in a static guarded pointer, fills it in and
 * blocks in exec; Corrente reads that same pointer, which becomes null once the window is
 * destroyed.
 */
#include "startup/frmMsgBoxHelp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/win/Interfaccia.h"
#include "startup/Guida.h"

namespace {

QPointer<frmMsgBoxHelp>& corrente() {
    static QPointer<frmMsgBoxHelp> f;
    return f;
}

}  // namespace

frmMsgBoxHelp* frmMsgBoxHelp::Corrente() { return corrente(); }

void frmMsgBoxHelp::Carica(const QString& titolo, const QString& messaggio, short argomento) {
    // Guarded and local: the window may be destroyed while exec runs its event loop, and a Carica
    // called meanwhile replaces corrente(), so the delete below relies on this pointer alone.
    QPointer<frmMsgBoxHelp> f = new frmMsgBoxHelp();
    corrente() = f;
    f->setWindowTitle(titolo);
    f->lblMessaggio->setText(win::ACapo(messaggio));
    // Set before exec because AiutoContestuale receives the window and no topic number.
    f->setProperty("HelpContextID", int(argomento));
    f->exec();
    if (f) delete f.data();
}

frmMsgBoxHelp::frmMsgBoxHelp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMsgBoxHelp"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    lblMessaggio = new QLabel(this);
    lblMessaggio->setObjectName(QStringLiteral("lblMessaggio"));
    lblMessaggio->setWordWrap(true);
    lblMessaggio->setMinimumWidth(360);
    cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setDefault(true);
    cmdAiuto = new QPushButton(QStringLiteral("Maggiori informazioni"), this);
    cmdAiuto->setObjectName(QStringLiteral("cmdAiuto"));

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addWidget(cmdEsci);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessaggio);
    layout->addLayout(pulsanti);

    connect(cmdEsci, &QPushButton::clicked, this, &frmMsgBoxHelp::cmdEsci_Click);
    connect(cmdAiuto, &QPushButton::clicked, this, &frmMsgBoxHelp::cmdAiuto_Click);
    AttivaAiutoF1(this);
}

void frmMsgBoxHelp::cmdEsci_Click() { close(); }

void frmMsgBoxHelp::cmdAiuto_Click() { AiutoContestuale(this); }
