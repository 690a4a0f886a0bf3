// Finding a register row by the value of one of its cells.
#include "platform/grid/F1Book.h"
#include "register/ColonneGriglia.h"
#include "register/TrovaValoreColonna.h"
#include "register/frmMain.h"

void TrovaValoreColonna(const QVariant& valore, short colonna, bool dallInizio) {
    F1Book* g = frmMain::Istanza().grd;
    const bool testo = valore.typeId() == QMetaType::QString;
    const QString t = testo ? valore.toString() : QString();
    const double n = testo ? 0 : valore.toDouble();
    // A search from the active row tests that row too, so repeating it after a match stays there.
    for (int r = dallInizio ? 1 : g->RigaAttiva(); r <= g->UltimaRiga(); ++r) {
        const bool uguale =
            testo ? g->TestoCella(r, colonna) == t : g->NumeroCella(r, colonna) == n;
        if (uguale) {
            g->RigaAttiva(r);
            return;
        }
    }
}
