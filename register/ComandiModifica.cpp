// The Edit menu's row commands: deleting the selection, reloading the month,
// inverting the settled marks of the selection.
#include <QApplication>
#include <optional>

#include "platform/grid/F1Book.h"
#include "register/CelleRegistro.h"
#include "register/CelleRiga.h"
#include "register/ChiaviGriglia.h"
#include "register/ComandiFinestre.h"
#include "register/ComandiModifica.h"
#include "register/GrigliaMese.h"
#include "register/MovimentoSaldato.h"
#include "register/SalvaRec.h"
#include "register/ScritturaMovimenti.h"
#include "register/StatoRegistro.h"
#include "register/StiliRegistro.h"
#include "register/frmMain.h"
#include "startup/modGenerale.h"

void mnuElimina_Click() {
    try {
        if (!CommitRiga()) return;
        frmMain::Istanza().CancellaMovSelezionati(
            QStringLiteral("Vuoi cancellare le righe selezionate?"));
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuElimina_Click"));
    }
}

void mnuRiordina_Click() {
    try {
        if (!CommitRiga()) return;
        RicaricaR();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuRiordina_Click"));
    }
}

void mnuInvSaldo_Click() {
    frmMain& f = frmMain::Istanza();
    std::optional<win::Clessidra> clessidra;
    try {
        if (!CommitRiga()) return;
        qint32 riga1 = 0, riga2 = 0;
        if (!f.MostraSelezione(QString(), riga1, riga2)) return;
        f.grd->ModoSelezione(F1Book::Selezione::Celle);
        clessidra.emplace();
        // The whole selection in one write: each row is saved on its own
        // inside it, and a row the store refuses takes every row back.
        bool rifiutata = false;
        {
            ScritturaMovimenti scrittura;
            for (qint32 riga = riga1; riga <= riga2; ++riga) {
                if (NumeroColonna(f.grd, riga, ChiaviGriglia::Giroconto) != 0) continue;
                const bool saldato =
                    !MovimentoSaldato(TestoColonna(f.grd, riga, ChiaviGriglia::Saldo));
                ScriviTestoColonna(f.grd, riga, ChiaviGriglia::Saldo, MarcaSaldato(saldato));
                ColoraRigaSaldata(saldato, riga);
                RigaInModifica = short(riga);
                SalvaRec();
                if (RigaInModifica != 0) {
                    rifiutata = true;
                    break;
                }
            }
            if (!rifiutata) scrittura.Commit();
        }
        if (rifiutata) {
            RigaInModifica = 0;
            // The sheet follows the archive again.
            f.FiltraLettura();
        }
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuInvSaldo_Click"));
        RigaInModifica = 0;
        f.FiltraLettura();
    }
}
