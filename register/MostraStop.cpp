// The stop bubble over the register's active cell, placed by the main window.
#include "register/MostraStop.h"
#include "register/frmMain.h"

void MostraStop(bool mostra, const QString& testo) {
    frmMain& f = frmMain::Istanza();
    if (mostra)
        f.MostraBollaStop(testo);
    else
        f.NascondiBollaStop();
}
