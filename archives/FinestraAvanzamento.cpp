#include "archives/FinestraAvanzamento.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

#include "startup/PosizioneForm.h"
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

void FinestraAvanzamento::MostraDipinta() {
    show();
    CentraForm(this);
    raise();
    // A window manager maps the window and exposes it a moment after the
    // request; two seconds at most, so that a desktop that never does
    // cannot hold the work.
    QElapsedTimer attesa;
    attesa.start();
    while (!(windowHandle() && windowHandle()->isExposed()) && attesa.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
    repaint();
    // What was painted reaches the X server before the work goes on.
    QGuiApplication::sync();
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
