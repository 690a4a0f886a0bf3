// Progress bars of the long jobs: one step per record.
#include "startup/Griglie.h"

#include <QCoreApplication>
#include <QProgressBar>

void ImpostaProgresso(QProgressBar* bar, const jet::RecordsetPtr& rs) {
    try {
        if (!rs || rs->Eof() || rs->Bof()) return;
        rs->MoveLast();
        rs->MoveFirst();
        ImpostaProgresso(bar, rs->RecordCount());
    } catch (...) {
        // Errors are ignored: the bar stays as it was.
    }
}

void ImpostaProgresso(QProgressBar* bar, long righe) {
    if (righe <= 0) return;
    bar->setMinimum(0);
    bar->setMaximum(int(righe + 1));
    bar->setValue(0);
    bar->setVisible(true);
}

void AvanzaProgresso(QProgressBar* bar) {
    if (bar->value() == bar->maximum()) bar->setValue(0);
    bar->setValue(bar->value() + 1);
    QCoreApplication::processEvents();
}
