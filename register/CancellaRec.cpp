// Deleting the transaction of the register's active row.
#include "platform/grid/F1Book.h"
#include "register/CancellaRec.h"
#include "register/CelleRegistro.h"
#include "register/ScritturaMovimenti.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

void RimuoviRigaMese(int riga) {
    F1Book* grd = frmMain::Istanza().grd;
    grd->SelezionaArea(riga, -1, riga, -1);
    grd->EliminaArea(F1Book::Spostamento::RigheIntere);
    grd->SelezionaArea(riga, 1, riga, 1);
    // The count drops first because the sheet's end is derived from it, one row past the month's
    // transactions: deleting one of 10 leaves NrRigheMese at 9 and the last row at 10.
    --NrRigheMese;
    grd->UltimaRiga(NrRigheMese + 1);
}

void CancellaRec() {
    try {
        F1Book* grd = frmMain::Istanza().grd;
        const int riga = grd->RigaAttiva();
        // Rows past NrRigheMese, such as the extra one at the sheet's end, hold no transaction of
        // the month, so nothing is done there.
        if (riga > NrRigheMese) return;

        bool trovato = false;
        {
            // This block closes the write before the sheet is touched: if Elimina or Commit
            // throws, RimuoviRigaMese is skipped and the row stays visible.
            ScritturaMovimenti scrittura;
            trovato = scrittura.Elimina(IDRiga(grd, riga));
            if (trovato) scrittura.Commit();
        }
        if (!trovato) {
            Avviso(QStringLiteral("Errore durante la cancellazione!"));
            return;
        }
        RimuoviRigaMese(riga);
    } catch (...) {
        SegnalaErroreMovimenti(QStringLiteral("CancellaRec!CancellaRec"));
    }
}
