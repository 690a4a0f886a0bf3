#include "planner/FinestraNote.h"

#include <QCloseEvent>
#include <QShortcut>

#include "startup/Guida.h"

FinestraNote::FinestraNote(const QString& nome, const QString& titolo, int argomentoGuida)
    : QWidget(nullptr, Qt::Window) {
    setObjectName(nome);
    setWindowTitle(titolo);
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("HelpContextID", argomentoGuida);
    AttivaAiutoF1(this);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { cmdEsci_Click(); });
}

void FinestraNote::cmdEsci_Click() {
    chiusuraUtente_ = true;
    close();
    chiusuraUtente_ = false;
}

void FinestraNote::closeEvent(QCloseEvent* e) {
    if (!Salva() && (chiusuraUtente_ || e->spontaneous())) {
        e->ignore();
        return;
    }
    Scarica();
    QWidget::closeEvent(e);
}
