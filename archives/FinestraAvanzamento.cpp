#include "archives/FinestraAvanzamento.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "startup/modGenerale.h"

FinestraAvanzamento::FinestraAvanzamento(const QString& nome, const QString& testo,
                                         QWidget* parent)
    : QDialog(parent) {
    setObjectName(nome);
    setWindowTitle(TitoloProgramma);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    Label1 = new QLabel(testo, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Progress);
    setMinimumWidth(380);
}

void FinestraAvanzamento::closeEvent(QCloseEvent* e) {
    if (inCorso_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void FinestraAvanzamento::reject() {
    if (inCorso_) return;  // Esc does not stop the work
    QDialog::reject();
}
