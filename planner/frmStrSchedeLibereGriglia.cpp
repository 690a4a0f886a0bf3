// The free sheets' grid: keys and typed characters, the rules of each
// column's edit, the row tools, print and export.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <cmath>

#include "planner/frmStrSchedeLibere.h"
#include "platform/grid/F1Book.h"
#include "platform/grid/FormatoNumero.h"
#include "platform/win/CasellaMascherata.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/Numeri.h"
#include "startup/ControllaData.h"
#include "startup/EsportaGriglia.h"
#include "startup/Griglie.h"
#include "startup/Importi.h"
#include "startup/LarghezzaStampa.h"
#include "startup/Liste.h"
#include "startup/frmStampaGrid.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"

namespace {

bool Cifra(int c) { return c >= '0' && c <= '9'; }

}  // namespace

// Keys, only while a sheet is being edited.
void frmStrSchedeLibere::grd_KeyDown(int& KeyCode, int) {
    if (StatoModifica == 0) return;
    switch (KeyCode) {
        case 113:  // F2
        case 115:  // F4
            if (!grd->InModifica()) grd->IniziaModifica();
            KeyCode = 0;
            break;
        case 13:
            if (grd->InModifica()) {
                grd->TerminaModifica();
            } else if (grd->RigaAttiva() < grd->UltimaRiga()) {
                grd->SelezionaArea(grd->RigaAttiva() + 1, 1, grd->RigaAttiva() + 1, 1);
                grd->PrimaColonnaVisibile(1);
                grd->MostraCellaAttiva();
                grd_SelChange();
            }
            KeyCode = 0;
            break;
        case 46:  // Delete
            if (!grd->InModifica()) {
                grd->TestoCella(grd->RigaAttiva(), grd->ColonnaAttiva(), QString());
                KeyCode = 0;
            }
            break;
        default:
            break;
    }
}

// Characters: dates take digits and separators, values digits, the decimal
// separator and the minus; control keys always pass.
void frmStrSchedeLibere::grd_KeyPress(int& KeyAscii) {
    if (StatoModifica == 0 || KeyAscii < 32) return;
    switch (grd->ColonnaAttiva()) {
        case 1:
            if (!Cifra(KeyAscii) && KeyAscii != '-' && KeyAscii != '/') KeyAscii = 0;
            break;
        case 3:
            if (KeyAscii == '.' || KeyAscii == ',') KeyAscii = SeparatoreDecimale.unicode();
            if (!Cifra(KeyAscii) && KeyAscii != SeparatoreDecimale.unicode() && KeyAscii != '-')
                KeyAscii = 0;
            break;
        default:
            break;
    }
}

void frmStrSchedeLibere::grd_StartEdit(QString&, bool& Cancel) {
    if (StatoModifica == 0) {
        Cancel = true;
        return;
    }
    bModificaCella = true;
    // A spare row always follows the lines.
    if (grd->RigaAttiva() >= grd->UltimaRiga() && grd->UltimaRiga() < RigaTotale)
        grd->UltimaRiga(grd->RigaAttiva() + 1);
}

void frmStrSchedeLibere::grd_EndEdit(QString& EditString, bool& Cancel) {
    const int colonna = grd->ColonnaAttiva();
    if (colonna == 1) {
        QString t = EditString.trimmed();
        // Day and month only: handed to the grid month first, as it reads them.
        const int separatori = int(t.count('-') + t.count('/'));
        if (separatori == 0) {
            // Digits alone, as a date box reads them: "16122026" is 16-12-2026.
            const QString data = DataDigitata(t);
            if (!data.isEmpty()) t = data;
        } else if (separatori == 1) {
            const int i = int(std::max(t.indexOf('-'), t.indexOf('/')));
            t = t.mid(i + 1).left(10) + '/' + t.left(i);
        }
        double giorno = 0;
        if (!t.isEmpty() &&
            !grid::LeggiDataCella(t, win::Interfaccia::Corrente().Adesso().date().year(), giorno))
            t.clear();
        EditString = t;
    } else if (colonna == 2) {
        QString t = EditString.left(100);
        t.replace('\r', ' ').replace('\n', ' ');
        EditString = t;
    } else if (colonna == 3) {
        const QString t = EditString.trimmed();
        double v = 0;
        // Read as the register reads an amount, with the sheet's decimals: a
        // text that is no amount ("1,234,56", "nan", one beyond an amount's
        // range: the sheet's total must stay a number) or "1,005" where the
        // sheet keeps two decimals is refused with the register's message,
        // never emptied nor stored rounded; the edit stays open on the text,
        // selected. An empty cell stays empty, not 0.
        if (t.isEmpty()) {
            EditString.clear();
        } else if (!ImportoCellaDigitato(grd, t, &v, std::max(0, cboDec->currentIndex()))) {
            Avviso(QStringLiteral("Importo non valido!"));
            Cancel = true;
            return;
        } else {
            EditString = grid::NumeroGenerale(v);
        }
    }
    bModificaCella = false;
    // Column 2 follows its text once the grid has stored it.
    if (colonna == 2)
        QMetaObject::invokeMethod(
            this, [this] { AllargaDescrizione(250); }, Qt::QueuedConnection);
}

void frmStrSchedeLibere::grd_SelChange() {
    if (grd->RigaAttiva() > UltimaRigaScheda) grd->RigaAttiva(UltimaRigaScheda);
}

// Row tools.
void frmStrSchedeLibere::RigheSelezionate(int& r1, int& r2) const {
    int c1, c2;
    grd->LeggiSelezione(0, r1, c1, r2, c2);
    if (r1 < 1 || r2 < 1) r1 = r2 = grd->RigaAttiva();
    if (r1 > r2) std::swap(r1, r2);
    r2 = std::min(r2, grd->UltimaRiga() - 1);
}

bool frmStrSchedeLibere::CellaChiusa() { return !grd->InModifica() || grd->TerminaModifica(); }

void frmStrSchedeLibere::FineStrumento(int riga, int colonna) {
    grd->SelezionaArea(riga, colonna, riga, colonna);
    grd->MostraCellaAttiva();
    grd->setFocus();
}

void frmStrSchedeLibere::cmdInsRig_Click() {
    if (StatoModifica == 0 || !CellaChiusa()) return;
    const int r = grd->RigaAttiva(), c = grd->ColonnaAttiva();
    try {
        int r1, c1, r2, c2;
        grd->LeggiSelezione(0, r1, c1, r2, c2);
        if (r1 < 1 || r2 < 1) r1 = r2 = r;
        const int n = std::abs(r2 - r1) + 1;
        // No line may be pushed beyond the last one the total counts.
        if (grd->UltimaRiga() - 1 + n <= UltimaRigaScheda) {
            grd->SelezionaArea(std::min(r1, r2), -1, std::max(r1, r2), -1);
            grd->InserisciArea(F1Book::Spostamento::RigheIntere);
        }
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdInsRig"));
    }
    FineStrumento(r, c);
}

void frmStrSchedeLibere::cmdCancRig_Click() {
    if (StatoModifica == 0 || !CellaChiusa()) return;
    const int r = grd->RigaAttiva(), c = grd->ColonnaAttiva();
    if (r >= grd->UltimaRiga()) return;
    try {
        int r1, r2;
        RigheSelezionate(r1, r2);
        if (r2 >= r1) {
            const int righe = grd->UltimaRiga();
            grd->EliminaIntervallo(r1, -1, r2, -1, F1Book::Spostamento::RigheIntere);
            grd->UltimaRiga(std::max(1, righe - (r2 - r1 + 1)));
        }
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdCancRig"));
    }
    FineStrumento(std::min(r, grd->UltimaRiga()), c);
}

void frmStrSchedeLibere::cmdDupRig_Click() {
    if (StatoModifica == 0 || !CellaChiusa()) return;
    const int r = grd->RigaAttiva(), c = grd->ColonnaAttiva();
    if (r >= grd->UltimaRiga() || grd->UltimaRiga() > UltimaRigaScheda) return;
    try {
        grd->SelezionaArea(r, -1, r, -1);
        grd->CopiaArea();
        grd->InserisciArea(F1Book::Spostamento::RigheIntere);
        grd->IncollaArea();
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdDupRig"));
    }
    FineStrumento(r, c);
}

void frmStrSchedeLibere::SpostaRiga(short passo) {
    if (StatoModifica == 0 || (passo != -1 && passo != 1) || !CellaChiusa()) return;
    const int r = grd->RigaAttiva(), c = grd->ColonnaAttiva(), s = grd->UltimaRiga();
    // Row 1 up, the last line down and the spare row move nothing.
    const int verso = r + passo;
    if (r >= s || verso < 1 || verso >= s) return;
    try {
        // The line leaves its place and comes back at its neighbour's.
        grd->SelezionaArea(r, -1, r, -1);
        grd->CopiaArea();
        grd->EliminaIntervallo(r, -1, r, -1, F1Book::Spostamento::RigheIntere);
        grd->SelezionaArea(verso, -1, verso, -1);
        grd->InserisciArea(F1Book::Spostamento::RigheIntere);
        grd->IncollaArea();
        grd->UltimaRiga(s);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!SpostaRiga"));
    }
    FineStrumento(verso, c);
}

void frmStrSchedeLibere::cmdOrdina_Click() {
    if (StatoModifica == 0 || !CellaChiusa() || grd->UltimaRiga() < 2) return;
    const int c = grd->ColonnaAttiva();
    try {
        grd->OrdinaArea(1, 1, grd->UltimaRiga() - 1, 3, 1);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdOrdina"));
    }
    FineStrumento(grd->RigaAttiva(), c);
}

// Print: the sheet with its total and the multiplied total, then the sheet
// as stored again.
void frmStrSchedeLibere::cmdStampa_Click() {
    if (StatoModifica != 0) return;
    const qint32 id = LeggiID(lstLst);
    if (id == 0 || grd->UltimaRiga() < 2) return;
    try {
        grd->RicalcoloAutomatico(false);
        const int n = grd->UltimaRiga();
        const double t = grd->NumeroCella(RigaTotale, 3);
        grd->TestoCella(n, 2, QStringLiteral("Totale scheda ") + txt_sCod->text());
        grd->NumeroCella(n, 3, t);
        double m = 0;
        if (chkMol->isChecked() && win::TestoNumerico(txtMol->text(), &m)) {
            // The total as the sheet shows it, in its own number format.
            grd->TestoCella(n + 1, 2,
                            QStringLiteral("Totale Importo: ") +
                                grd->TestoCella(RigaTotale, 3).trimmed() + QStringLiteral(" x ") +
                                txtMol->text() + QStringLiteral(" ="));
            grd->NumeroCella(n + 1, 3, m * t);
            const QString f = DatiArchivio().FormatoNumeri;
            grd->SelezionaArea(n + 1, 3, n + 1, 3);
            grd->FormatoNumeroSelezione(f + QStringLiteral(";[RED]-") + f);
        }
        grd->SelezionaArea(n - 1, -1, n - 1, -1);
        grd->ImpostaBordi({.sotto = {2, 0}});
        grd->UltimaRiga(n + 1);
        // The totals' names widen no column: they wrap beside their figures.
        // The description is as wide as its texts within the page, and
        // wraps there: date, description and value side by side on paper,
        // the date and the description naming each row on any band.
        AutoLarghezzaColonne(grd, {n, n + 1});
        AdattaColonneAllaPagina(grd, 2, 2, LarghezzaPagina, {n, n + 1});
        frmStampaGrid::Istanza().Mostra(grd, QStringLiteral("Schede"), true,
                                        {.colonneTitolo = {1, 2}},
                                        QStringLiteral("Scheda ") + txt_sCod->text());
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdStampa"));
    }
    grd->RicalcoloAutomatico(true);
    try {
        MostraScheda(id);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdStampa"));
    }
}

void frmStrSchedeLibere::cmdToExcel_Click() {
    if (StatoModifica != 0) return;
    EsportaGrigliaExcel(grd);
}
