// Committing the register row being edited.
#include "platform/grid/F1Book.h"
#include "register/CancellaRec.h"
#include "register/CelleRegistro.h"
#include "register/ChiaviGriglia.h"
#include "register/ColonneGriglia.h"
#include "register/Grid2Mov.h"
#include "register/MostraStop.h"
#include "register/SalvaRec.h"
#include "register/ScritturaMovimenti.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace {

// More than one visible cell, the settled mark apart, holds something other
// than blanks or "0". A cell counts by its value, not by its shown text: an
// amount of 0 shows "0,00" and is no content.
bool DaConservare(F1Book* grd, short riga) {
    int piene = 0;
    for (short i = 0; i <= NrColonne; ++i) {
        const ColonnaGriglia& c = ColonneGriglia[i];
        if (!c.visible || c.Column < 1 ||
            c.name.compare(QLatin1String(ChiaviGriglia::Saldo), Qt::CaseInsensitive) == 0)
            continue;
        const QString t = grd->Foglio().testoModifica(riga, c.Column).trimmed();
        if (!t.isEmpty() && t != QLatin1String("0")) ++piene;
    }
    return piene > 1;
}

bool Chiave(const ColonnaGriglia& c, const char* chiave) {
    return c.name.compare(QLatin1String(chiave), Qt::CaseInsensitive) == 0;
}

// The day must lie in the shown month and the row needs an account, whatever
// the layout's flags; the other columns when they are mandatory. At the
// first one missing: that cell becomes active, the stop shows, false.
bool ControllaObbligatori(F1Book* grd, short riga) {
    const short colonnaRisorsa = NumColonna(ChiaviGriglia::Risorsa);
    const short colonnaRisorsaID = NumColonna(ChiaviGriglia::RisorsaID);
    const bool senzaRisorsa =
        colonnaRisorsaID < 1 || NumeroColonna(grd, riga, ChiaviGriglia::RisorsaID) == 0;
    for (short i = 0; i <= NrColonne; ++i) {
        const ColonnaGriglia& c = ColonneGriglia[i];
        const QString testo = c.Column >= 1 ? grd->TestoCella(riga, c.Column) : QString();
        bool manca = false;
        QString nome = c.name.toLower();
        if (Chiave(c, ChiaviGriglia::Giorno)) {
            const int giorno = GiornoDaNumero(grd->NumeroCella(riga, c.Column));
            manca = testo.isEmpty() || giorno < 1 ||
                    giorno > UltimoGiornoMese(Mostrato().Mese(), Mostrato().Anno());
        } else if (Chiave(c, ChiaviGriglia::Risorsa) ||
                   (Chiave(c, ChiaviGriglia::RisorsaID) && colonnaRisorsa < 1)) {
            manca = (c.obb && testo.isEmpty()) || senzaRisorsa;
            nome = QStringLiteral("risorsa");
        } else {
            manca = c.obb && testo.isEmpty();
        }
        if (!manca) continue;
        if (c.Column >= 1) {
            grd->RigaAttiva(riga);
            grd->ColonnaAttiva(c.Column);
        }
        MostraStop(true, QStringLiteral("Inserire ") + nome);
        return false;
    }
    // A layout without day or account column cannot give either.
    if (NumColonna(ChiaviGriglia::Giorno) < 1 || senzaRisorsa) {
        MostraStop(true, QStringLiteral("Inserire ") + (NumColonna(ChiaviGriglia::Giorno) < 1
                                                            ? QStringLiteral("giorno")
                                                            : QStringLiteral("risorsa")));
        return false;
    }
    return true;
}

}  // namespace

void SalvaRec() {
    if (RigaInModifica == 0) return;
    try {
        F1Book* grd = frmMain::Istanza().grd;
        // A cell whose text was refused keeps its editor open: the row
        // cannot be stored, and the command that asked for it stops.
        if (!grd->TerminaModifica()) return;
        const short riga = RigaInModifica;
        const bool nuova = riga == NrRigheMese + 1;

        if (!DaConservare(grd, riga)) {
            if (nuova) {
                grd->EliminaIntervallo(riga, -1, riga, -1, F1Book::Spostamento::RigheIntere);
                grd->UltimaRiga(NrRigheMese + 1);
                RigaInModifica = 0;
            } else {
                grd->RigaAttiva(riga);
                RigaInModifica = 0;
                CancellaRec();
            }
            return;
        }
        if (!ControllaObbligatori(grd, riga)) return;

        // The write transaction begins before the stored row is read, so
        // that nothing can change it between the take-out and the edit.
        bool trovato = true;
        qint32 movID = 0;
        try {
            ScritturaMovimenti scrittura;
            const auto dallaRiga = [riga](jet::Recordset&) { Grid2Mov(riga); };
            if (nuova)
                movID = scrittura.Aggiungi(dallaRiga);
            else
                trovato = scrittura.Modifica(IDRiga(grd, riga), dallaRiga);
            if (trovato) scrittura.Commit();
        } catch (const Errore& e) {
            // Refused while another user's write held the archive, or with
            // its file moved away: the row, as typed, is the active one
            // again, to be saved once more.
            if (e.Number == jet::err::BloccatoInScrittura || e.Number == jet::err::ArchivioSpostato)
                grd->RigaAttiva(riga);
            throw;
        }
        if (!trovato) {
            Avviso(QStringLiteral("Errore: movimento da modificare non trovato!"));
            return;
        }

        // The sheet follows the archive only once the row is stored.
        if (nuova) {
            const short colonnaID = NumColonna(ChiaviGriglia::ID);
            if (colonnaID >= 1) grd->NumeroCella(riga, colonnaID, double(movID));
            ++NrRigheMese;
        }
        RigaInModifica = 0;
    } catch (...) {
        SegnalaErroreMovimenti(QStringLiteral("SalvaRec!SalvaRec"));
    }
}
