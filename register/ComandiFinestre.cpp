// The menu commands that open a window of another subsystem through its slot
// (register/Aperture.h): commit first where the command asks it, the window,
// then the main window's reload rule.
#include <QApplication>
#include <QDate>
#include <QDialog>

#include "platform/grid/F1Book.h"
#include "register/Aperture.h"
#include "register/ComandiFinestre.h"
#include "register/GrdRefresh.h"
#include "register/GrigliaMese.h"
#include "register/RicalcolaTotali.h"
#include "register/RicaricaListe.h"
#include "register/SalvaRec.h"
#include "register/StatoRegistro.h"
#include "register/frmLST.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "register/RicaricaListe.h"
#include "startup/modGenerale.h"
#include "startup/modMain.h"

namespace {

frmMain& F() { return frmMain::Istanza(); }

// Runs the body, reporting an error as the handler's.
template <class Corpo>
void Gestore(const char* nome, Corpo corpo) {
    // Keeps exceptions from leaving a handler, since they must not travel through Qt's event
    // dispatch. A throw skips the rest of the body, including any reload that follows the window,
    // while a return inside the body ends only the lambda.
    try {
        corpo();
    } catch (...) {
        // Called while the exception is still being handled. The context is built from the name
        // passed in, for example "frmMain!mnuTrova_Click", so that name has to follow the handler
        // when it is renamed.
        GestioneErrore(QStringLiteral("frmMain!") + QString::fromLatin1(nome));
    }
}

// A modal window of a slot over the main window; deleted afterwards when
// the command releases its instance. The command is then its one owner: a
// window that would delete itself on closing is told not to.
void Modale(QDialog* finestra, bool rilascia) {
    // A slot that yields no window is not an error: nothing is shown, and the caller goes on with
    // whatever follows, such as its reload.
    if (!finestra) return;
    // With this attribute left on, Qt would delete the window when it closes and the delete below
    // would then free it a second time.
    if (rilascia) finestra->setAttribute(Qt::WA_DeleteOnClose, false);
    MostraModale(finestra, &F());
    if (rilascia) delete finestra;
}

}  // namespace

// Success is judged by RigaInModifica after the save and not by anything SalvaRec returns: a value
// other than 0 means the row is still being edited. The handlers that call this then stop before
// opening their window, so the unsaved row stays as it is.
bool CommitRiga() {
    SalvaRec();
    return RigaInModifica == 0;
}

void RicaricaR() { F().FiltraLettura(); }

void RicaricaT() { RicalcolaTotali(); }

// The flag is read at the time of the call, so this has to come after the window has closed. It is
// only read here, not cleared.
void RicaricaM() {
    if (DatiArchivio().bMovModificati)
        RicaricaR();
    else
        RicaricaT();
}

// Both conditions are needed for the full reload. With Risorsa() equal to 0 only the totals are
// recomputed, even when transactions were changed; with 3, for example, and the flag set, the
// month is read again.
void RicaricaA() {
    if (Mostrato().Risorsa() != 0 && DatiArchivio().bMovModificati)
        RicaricaR();
    else
        RicaricaT();
}

// The currency is loaded first, so that it is already current when the totals are recomputed.
void RicaricaV() {
    CaricaValutaCorrente();
    RicalcolaTotali();
}

// File.

void mnuSimple_click() {
    Gestore("mnuSimple_click", [] {
        // Comes before the main window is hidden: if the row cannot be stored, the user stays on
        // it with the window still visible.
        if (!CommitRiga()) return;
        F().hide();
        // Lets Qt process the hiding before the slot's window takes over; without it the main
        // window could remain on screen until events are next handled.
        QCoreApplication::processEvents();
        aperture::frmZumboMain();
        QCoreApplication::processEvents();
    });
}

void mnuFileStampaMeseCorrente_Click() { aperture::StampaMeseCorrente(); }

void mnuFileStampaGrigliaVuota_Click() { aperture::StampaGrigliaVuota(); }

// No commit and no reload: a row being edited stays in editing while the window is open, and the
// window is not deleted afterwards.
void mnuFileEsporta_Click() {
    Gestore("mnuFileEsporta_Click", [] { Modale(aperture::frmEsportazioni(), false); });
}

namespace {

// The imports: the windows reload the month themselves, so a row that
// cannot be stored stops them before they open.
void Importa(const char* nome, Apertura<QDialog*()>& finestra, bool liste) {
    // Capturing by reference is sound because Gestore runs the body before it returns. The slot
    // itself is passed, not a finished window, so the dialog is created only after the commit has
    // succeeded.
    Gestore(nome, [&] {
        if (!CommitRiga()) return;
        // The dialog belongs to this command and is deleted as soon as it closes, so nothing after
        // this point may use it.
        Modale(finestra(), true);
        // Only mnuImportaQZ09_Click asks for this. The two lists are refreshed before the month or
        // its totals are brought up to date.
        if (liste) {
            frmLST::Istanza().Carica(ListaRisorse, 0);
            frmLST::Istanza().Carica(ListaSoggetti, 0);
        }
        RicaricaM();
    });
}

}  // namespace

void mnuImportaQZ09_Click() { Importa("mnuImportaQZ09_Click", aperture::frmImportQZ09, true); }

void mnuImportaQZ06_Click() { Importa("mnuImportaQZ06_Click", aperture::frmImportQZ06, false); }

void mnuImportQZ02_Click() { Importa("mnuImportQZ02_Click", aperture::frmImportQZ02, false); }

void mnuImportExcel_Click() {
    Gestore("mnuImportExcel_Click", [] {
        if (!CommitRiga()) return;
        // This slot is run directly, without Modale. The lists and the month are then reloaded in
        // any case, whereas Importa lets RicaricaM decide by the flag.
        aperture::frmImportExcel();
        RicaricaListe();
        RicaricaR();
    });
}

// Edit.

void mnuSpostaMov_Click() {
    Gestore("mnuSpostaMov_Click", [] {
        if (!CommitRiga()) return;
        frmMain& f = F();
        // Read after the commit, so the limits below are tested against the row active at that
        // point. If NrRigheMese is 12, row 12 goes on and row 13 ends the command.
        const int riga = f.grd->RigaAttiva();
        // The new-transaction line has nothing to move.
        if (riga < 1 || riga > NrRigheMese) return;
        // Whole-row mode is set before the selection is made and lasts while the window is open,
        // with the active row as both first and last row of the selection. Cell mode must come
        // back afterwards, as the register is edited cell by cell.
        f.grd->ModoSelezione(F1Book::Selezione::Righe);
        f.grd->SelezionaArea(riga, -1, riga, -1);
        Modale(aperture::frmSpostaMov(), false);
        f.grd->ModoSelezione(F1Book::Selezione::Celle);
        GrdRefresh();
    });
}

void mnuTrova_Click() {
    Gestore("mnuTrova_Click", [] {
        if (!CommitRiga()) return;
        // Shown without waiting, unlike the windows that go through Modale: the command ends at
        // once while the search window stays open, so there is no reload here.
        if (QWidget* w = aperture::frmModTrova()) w->show();
    });
}

// Operations.

void mnuOperazioniGestGiroc_Click() {
    Gestore("mnuOperazioniGestGiroc_Click", [] {
        if (!CommitRiga()) return;
        aperture::frmGiroconti(Mostrato().Primo(), 0);
        // Runs once the slot has returned; with no single account shown it recomputes only the
        // totals.
        RicaricaA();
    });
}

void mnuOperazioniInsGiroc_Click() {
    Gestore("mnuOperazioniInsGiroc_Click", [] {
        if (!CommitRiga()) return;
        aperture::NuovoGiroconto();
        RicaricaA();
    });
}

void mnuOperazioniCartaCr_Click() {
    Gestore("mnuOperazioniCartaCr_Click", [] {
        if (!CommitRiga()) return;
        // The reload that follows depends on the flag alone, whatever account is shown.
        aperture::frmOperAddebitoCartaCr();
        RicaricaM();
    });
}

// Tables.

void mnuTabelleGruppi_Click() {
    // Opens without a commit and without a reload, so a row being edited is left untouched. The
    // destinations, descriptions, subjects and groupings tables below work the same way.
    Gestore("mnuTabelleGruppi_Click", [] { aperture::frmTabGruppi(0); });
}

void mnuTabelleRisorse_Click() {
    // Its exit reloads the month: a row that cannot be stored would be lost.
    Gestore("mnuTabelleRisorse_Click", [] {
        if (!CommitRiga()) return;
        aperture::frmTabRisorse(0);
        RicaricaV();
    });
}

void mnuTabelleDestinazioni_Click() {
    Gestore("mnuTabelleDestinazioni_Click", [] { aperture::frmTabDestinazioni(0); });
}

void mnuTabelleDescrizioni_Click() {
    Gestore("mnuTabelleDescrizioni_Click", [] { aperture::frmTabDescrizioni(0); });
}

void mnuTabelleSoggetti_Click() {
    Gestore("mnuTabelleSoggetti_Click", [] { aperture::frmTabSoggetti(0); });
}

void mnuTabelleValute_Click() {
    Gestore("mnuTabelleValute_Click", [] {
        if (!CommitRiga()) return;
        aperture::frmTabValute(0);
        // The shown account's currency may have been edited in this table, so it is loaded again
        // before the totals.
        RicaricaV();
    });
}

void mnuTabelleRaggruppamenti_Click() {
    Gestore("mnuTabelleRaggruppamenti_Click", [] { aperture::frmTabRaggruppamenti(0); });
}

// Analyses.

namespace {

// Shared path of the analyses that hand back a dialog. The commit comes first so that the row
// being edited is stored before the analysis opens. Nothing is reloaded afterwards, and the dialog
// is not deleted here.
void Analisi(const char* nome, Apertura<QDialog*()>& finestra) {
    Gestore(nome, [&] {
        if (!CommitRiga()) return;
        Modale(finestra(), false);
    });
}

}  // namespace

void mnuAnaDisp_Click() { Analisi("mnuAnaDisp_Click", aperture::frmAnaDisp); }

void mnuAnaAndamentoDisp_Click() { Analisi("mnuAnaAndamentoDisp_Click", aperture::frmAnaSaldi); }

void mnuAnaProiDisp_Click() { Analisi("mnuAnaProiDisp_Click", aperture::frmAnaProiezione); }

void mnuAnaElencoMovFiltrati_Click() {
    Analisi("mnuAnaElencoMovFiltrati_Click", aperture::frmAnaElencoMov);
}

void mnuAnaRiepiloghi_Click() { Analisi("mnuAnaRiepiloghi_Click", aperture::frmAnaRiepiloghi); }

void mnuAnaGrafici_Click() {
    // Calls its slot directly instead of going through Analisi, which accepts only slots that
    // return a QDialog. The commit rule is the same.
    Gestore("mnuAnaGrafici_Click", [] {
        if (!CommitRiga()) return;
        aperture::frmAnaGrafici();
    });
}

void mnuAnaMonitorStat_Click() { Analisi("mnuAnaMonitorStat_Click", aperture::frmAnaMonitorStat); }

void mnuAnaImpostaBudget_Click() {
    Gestore("mnuAnaImpostaBudget_Click", [] {
        if (!CommitRiga()) return;
        aperture::frmTabGruppiBudget(0);
    });
}

void mnuAnaProspettoBudget_Click() {
    Analisi("mnuAnaProspettoBudget_Click", aperture::frmAnaBudgetProspetto);
}

void mnuAnaScostamentiBudget_Click() {
    Gestore("mnuAnaScostamentiBudget_Click", [] {
        if (!CommitRiga()) return;
        // The month and year are taken from the shown period after the commit, when the window is
        // about to open.
        aperture::frmAnaBudgetScostamento(1, Mostrato().Mese(), Mostrato().Anno());
    });
}

// Tools.

void mnuScadenzario_Click() {
    Gestore("mnuScadenzario_Click", [] {
        if (!CommitRiga()) return;
        aperture::frmStrScad(0);
        // The month is read again whatever the flag says, so changes made from this window appear
        // even when bMovModificati is not set.
        RicaricaR();
    });
}

void mnuStrConnessioneTel_Click() {
    Gestore("mnuStrConnessioneTel_Click", [] { aperture::frmStrDial(QString()); });
}

void mnuRubrica_Click() {
    Gestore("mnuRubrica_Click", [] { aperture::frmStrRubrica(0); });
}

void mnuSchLib_Click() {
    Gestore("mnuSchLib_Click", [] { aperture::frmStrSchedeLibere(0); });
}

void mnuStrConversioneValute_Click() {
    Gestore("mnuStrConversioneValute_Click",
            [] { Modale(aperture::frmStrConversioneValute(), false); });
}

void mnuStrCalcoliFinanziari_Click() {
    Gestore("mnuStrCalcoliFinanziari_Click", [] { aperture::frmStrCalcoloRendimenti(0); });
}

void mnuNote_Click() {
    // Passes the shown period's Primo() and leaves the register alone: no commit before, no reload
    // after.
    Gestore("mnuNote_Click", [] { aperture::frmStrNote(Mostrato().Primo()); });
}

void mnuScadMese_Click() {
    Gestore("mnuScadMese_Click", [] {
        if (!CommitRiga()) return;
        Modale(aperture::frmStrScadenzeMese(), false);
    });
}

// Various.

void mnuVariazioni_Click() {
    Gestore("mnuVariazioni_Click", [] {
        if (!CommitRiga()) return;
        Modale(aperture::frmVarVariazioni(), false);
        // Unconditional reload, as for the schedule; it is reached only when the commit succeeded
        // and the window did not throw.
        RicaricaR();
    });
}

void mnuElencoGruppi_Click() {
    Gestore("mnuElencoGruppi_Click", [] {
        if (!CommitRiga()) return;
        Modale(aperture::frmVarElencoGruppi(), false);
    });
}

void mnuConfigurazione_Click() {
    Gestore("mnuConfigurazione_Click", [] {
        if (!CommitRiga()) return;
        // Goes through the main window's own method and not the slot. The command table still
        // lists frmVarImpostazioni for this command, so Esegui does not get here until that slot
        // is filled.
        F().MostraImpostazioni(1);
    });
}
