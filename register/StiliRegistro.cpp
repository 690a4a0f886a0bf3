// Styles of the register sheet: settled and transfer rows, the marker of the
// new-transaction line, the cleared sheet.
#include "platform/grid/F1Book.h"
#include "register/ChiaviGriglia.h"
#include "register/ColonneGriglia.h"
#include "register/GrigliaMese.h"
#include "register/StatoRegistro.h"
#include "register/StiliRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"

namespace {

constexpr long kNero = 0;
// Colours are packed as red + green * 256 + blue * 65536, so 100 in each gives the grey 6579300,
// while 255 alone fills just the red part.
constexpr long kGrigio = 100 + 100 * 256 + 100 * 65536;
constexpr long kRosso = 255;

// Keeps the active cell and the repaint state of a styling call, whatever way
// it ends. The active cell comes back without a SelChange.
class StatoCella {
public:
    explicit StatoCella(F1Book* g)
        : g_(g), riga_(g->RigaAttiva()), colonna_(g->ColonnaAttiva()), ridisegno_(g->Ridisegno()) {
        g_->Ridisegno(false);
    }
    // The selection goes back while repaint is still off, so the move is not painted; the repaint
    // state then returns to what the caller had, which may itself be off.
    ~StatoCella() {
        g_->SelezionaArea(riga_, colonna_, riga_, colonna_);
        g_->Ridisegno(ridisegno_);
    }
    StatoCella(const StatoCella&) = delete;
    StatoCella& operator=(const StatoCella&) = delete;

private:
    F1Book* g_;
    int riga_, colonna_;
    bool ridisegno_;
};

// A -1 stands for the whole extent: in the column places it takes the entire row, and in the row
// places too it takes the entire sheet.
void SelezionaRiga(F1Book* g, int riga) {
    if (riga == -1)
        g->SelezionaArea(-1, -1, -1, -1);
    else
        g->SelezionaArea(riga, -1, riga, -1);
}

}  // namespace

void ColoraRigaSaldata(bool saldato, int riga) {
    F1Book* g = frmMain::Istanza().grd;
    StatoCella stato(g);
    SelezionaRiga(g, riga);
    g->ColoreCarattere(saldato ? kNero : kGrigio);
    const short uscita = NumColonna(ChiaviGriglia::Uscita);
    // Without an USCITA column the row keeps its single colour; the guard still puts the active
    // cell back.
    if (uscita < 1) return;
    if (riga == -1)
        g->SelezionaArea(-1, uscita, -1, uscita);
    else
        g->SelezionaArea(riga, uscita, riga, uscita);
    // Has to come after the whole row is coloured, which would otherwise paint over the red.
    g->ColoreCarattere(saldato ? kRosso : kGrigio);
}

void CorsivoGiroconto(bool corsivo, int riga) {
    F1Book* g = frmMain::Istanza().grd;
    StatoCella stato(g);
    SelezionaRiga(g, riga);
    g->Corsivo(corsivo);
}

void ScriviNuovoMov(bool b) {
    F1Book* g = frmMain::Istanza().grd;
    const short gruppo = NumColonna(ChiaviGriglia::Gruppo);
    // The target is whatever row is last now, so the sheet's row count must be set before the
    // call; with no GRUPPO column or no rows nothing is written.
    if (gruppo < 1 || g->UltimaRiga() < 1) return;
    g->TestoCella(g->UltimaRiga(), gruppo, b ? QStringLiteral("<< nuovo mov. >>") : QString());
}

void PulisciFoglio() {
    // Declared outside the try so that the handler can turn repaint on again, unless the failure
    // came before the grid was obtained.
    F1Book* g = nullptr;
    try {
        g = frmMain::Istanza().grd;
        RigaInModifica = 0;
        g->Ridisegno(false);
        g->Svuota();
        // Both calls style every row. Each saves and restores a repaint state that is already off,
        // so the sheet stays unpainted until the end of this function.
        CorsivoGiroconto(false, -1);
        ColoraRigaSaldata(true, -1);
        for (short i = 0; i <= NrColonne; ++i) {
            const ColonnaGriglia& c = ColonneGriglia[i];
            const bool importo =
                c.name.compare(QLatin1String(ChiaviGriglia::Entrata), Qt::CaseInsensitive) == 0 ||
                c.name.compare(QLatin1String(ChiaviGriglia::Uscita), Qt::CaseInsensitive) == 0;
            // The number format goes on the income and expense columns alone, and only where their
            // type is NUM and they have a place on the sheet (Column of 1 or more).
            if (!importo || c.type.compare(QLatin1String("NUM"), Qt::CaseInsensitive) != 0 ||
                c.Column < 1)
                continue;
            g->SelezionaArea(-1, c.Column, -1, c.Column);
            g->FormatoNumeroSelezione(DatiArchivio().FormatoNumeri);
        }
        // The loop leaves a whole column selected, so the selection is brought back to the first
        // cell and the view to the top left corner.
        g->SelezionaArea(1, 1, 1, 1);
        g->PrimaRigaVisibile(1);
        g->PrimaColonnaVisibile(1);
        g->Ridisegno(true);
    } catch (...) {
        if (g) g->Ridisegno(true);
        GestioneErrore(QStringLiteral("StiliRegistro!PulisciFoglio"));
    }
}
