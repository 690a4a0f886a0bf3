// Progress bars of the long jobs: one step per record.
#include "startup/Griglie.h"
#include "startup/Progresso.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
    // The bar is painted with the pending events, not at once: the bar's
    // own repaint at each visible step redrew the window.
    bar->setUpdatesEnabled(false);
    if (bar->value() == bar->maximum()) bar->setValue(0);
    bar->setValue(bar->value() + 1);
    bar->setUpdatesEnabled(true);
    // Pending events run about fifty times a second and at the last step:
    // letting them through at every record cost more than the record's own
    // work on jobs of many thousand rows.
    static QElapsedTimer ultimi;
    if (!ultimi.isValid() || ultimi.elapsed() >= 20 || bar->value() == bar->maximum()) {
        QCoreApplication::processEvents();
        ultimi.restart();
    }
}
