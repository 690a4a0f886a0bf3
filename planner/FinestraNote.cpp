/*
 * Brings the user's and the program's closes together in closeEvent, which saves the note before
 * the window unloads.
 */
#include "planner/FinestraNote.h"

#include <QCloseEvent>

#include "startup/Guida.h"
#include "startup/SupportoEditor.h"

FinestraNote::FinestraNote(const QString& nome, const QString& titolo, int argomentoGuida)
    : QWidget(nullptr, Qt::Window) {
    setObjectName(nome);
    setWindowTitle(titolo);
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("HelpContextID", argomentoGuida);
    AttivaAiutoF1(this);
    EscFinestra(this, [this] { cmdEsci_Click(); });
}

void FinestraNote::cmdEsci_Click() {
    chiusuraUtente_ = true;
    close();
    // Reset even after a refused close, or a later close by the program would count as the user's.
    // WA_DeleteOnClose deletes later, so the member still exists here.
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
