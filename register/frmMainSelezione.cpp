// Whole rows of the register: the active row's transaction and the row of a
// given one, the selected transaction rows read as a range, their deletion
// in one write (transfer legs stay), and the new-transaction
// line made active.
#include <QApplication>
#include <cmath>

#include "platform/grid/F1Book.h"
#include "register/CancellaRec.h"
#include "register/CelleRegistro.h"
#include "register/ChiaviGriglia.h"
#include "register/SalvaRec.h"
#include "register/ScritturaMovimenti.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/modGenerale.h"

qint32 frmMain::MovimentoAttivo() const {
    const int riga = grd->RigaAttiva();
    return riga >= 1 && riga <= NrRigheMese ? IDRiga(grd, riga) : 0;
}

bool frmMain::AttivaMovimento(qint32 movID) {
    for (int r = 1; r <= grd->UltimaRiga(); ++r) {
        if (IDRiga(grd, r) != movID) continue;
        grd->RigaAttiva(r);
        grd->MostraCellaAttiva();
        if (grd->ModoSelezione() == F1Book::Selezione::Righe) grd->SelezionaArea(r, -1, r, -1);
        return true;
    }
    return false;
}

bool frmMain::MostraSelezione(const QString& domanda, qint32& riga1, qint32& riga2) {
    grd->ModoSelezione(F1Book::Selezione::Righe);
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    grd->LeggiSelezione(0, r1, c1, r2, c2);
    // Whole columns stand for every row.
    if (r1 == -1 && r2 == -1) {
        r1 = 1;
        r2 = grd->UltimaRiga();
    }
    if (r2 < r1) std::swap(r1, r2);
    riga1 = r1;
    riga2 = r2;
    if (riga1 > NrRigheMese) {
        grd->ModoSelezione(F1Book::Selezione::Celle);
        return false;
    }
    if (riga2 > NrRigheMese) riga2 = NrRigheMese;
    if (riga1 <= 0 || riga2 <= 0) {
        Avviso(QStringLiteral("Non è stato selezionato alcun movimento!"));
        grd->ModoSelezione(F1Book::Selezione::Celle);
        return false;
    }
    grd->SelezionaArea(riga1, -1, riga2, -1);
    if (!domanda.isEmpty() && Messaggio(domanda, TipoMessaggio::Domanda) != RispostaMessaggio::Si) {
        grd->ModoSelezione(F1Book::Selezione::Celle);
        return false;
    }
    return true;
}

void frmMain::CancellaMovSelezionati(const QString& domanda) {
    qint32 riga1 = 0, riga2 = 0;
    if (!MostraSelezione(domanda, riga1, riga2)) return;
    win::Clessidra clessidra;
    try {
        // One write for the whole selection: after an error nothing of it
        // is deleted.
        ScritturaMovimenti scrittura;
        int riga = riga1;
        for (qint32 n = riga1; n <= riga2; ++n) {
            if (NumeroColonna(grd, riga, ChiaviGriglia::Giroconto) != 0) {
                ++riga;
                continue;
            }
            grd->SelezionaArea(riga, -1, riga, -1);
            if (scrittura.Elimina(IDRiga(grd, riga))) {
                RimuoviRigaMese(riga);
            } else {
                AvvisoDopoCommit(QStringLiteral("Errore durante la cancellazione!"));
                ++riga;
            }
        }
        scrittura.Commit();
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!CancellaMovSelezionati"));
        // The sheet follows the archive again.
        FiltraLettura();
    }
    grd->ModoSelezione(F1Book::Selezione::Celle);
}

void frmMain::cmdPosNuovoMov_Click() {
    try {
        SalvaRec();
        if (RigaInModifica != 0) return;
        const int n = NrRigheMese + 1;
        grd->RigaAttiva(n);
        grd->ColonnaAttiva(1);
        grd->PrimaColonnaVisibile(1);
        grd->PrimaRigaVisibile(n - 10 >= 1 ? n - 10 : 1);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdPosNuovoMov_Click"));
    }
}
