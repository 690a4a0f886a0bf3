// F2 in the register grid: the pick list of a name column (placed under
// its cell), the calendar of the day, the calculator of an amount, the
// settled mark; and the placement of those two pop-ups next to the in-grid
// button.
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/grid/F1Book.h"
#include "platform/grid/FormatoNumero.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/Numeri.h"
#include "register/CelleRegistro.h"
#include "register/CelleRiga.h"
#include "register/ChiaviGriglia.h"
#include "register/ColonneGriglia.h"
#include "register/GrigliaMese.h"
#include "register/MovimentoSaldato.h"
#include "register/StatoRegistro.h"
#include "register/StiliRegistro.h"
#include "register/frmLST.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Importi.h"
#include "startup/PosizioneForm.h"
#include "startup/frmCalc.h"
#include "startup/frmCalendario.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

// Lets the user fill the active cell from a helper window and writes the outcome into the row.
// TastoF2 branches on the column's key: lists return an ID that one common block at its end
// writes, while the calendar, the calculator and the settled mark write their own cell. Place and
// period are recorded before a list opens and compared afterwards, because the grid may have
// changed meanwhile. Writing goes together with CambiaRiga, which marks the row for saving and
// prepares a new line. The calendar and the calculator are placed beside the in-grid button, the
// lists under the cell.
qint32 IDCella(F1Book* grd, int riga, const QString& chiave) {
    return qint32(std::llround(NumeroColonna(grd, riga, chiave)));
}

// The shown period and the active cell of the moment a pick began: a pick
// whose cell moved, or whose month was reloaded, writes nothing.
struct Posto {
    int riga, colonna;
    short mese, anno;
    qint32 risorsa;
    // The row count of the month, so that rows added or removed during the pick count as a change
    // even if the active cell has the same coordinates.
    short righe;
    // Compares all the fields, so a field added to the struct takes part in the check by itself.
    bool operator==(const Posto&) const = default;
};

// The values are matched to the fields by position; their order has to follow the struct.
Posto PostoAttuale(F1Book* grd) {
    return {grd->RigaAttiva(), grd->ColonnaAttiva(), Mostrato().Mese(),
            Mostrato().Anno(), Mostrato().Risorsa(), NrRigheMese};
}

}  // namespace

// Opens the list for the active cell and returns the ID picked. Its caller takes 0 as no choice
// and then writes nothing.
qint32 frmMain::Scegli(TipoLista tipo, qint32 id) {
    frmLST& lista = frmLST::Istanza();
    // The list belongs to the cell: the cell in view, the list under it.
    grd->MostraCellaAttiva();
    // Read after the cell has been brought into view, since scrolling changes its rectangle.
    const QRect cella = grd->RettangoloCella(grd->RigaAttiva(), grd->ColonnaAttiva());
    lista.SottoLaCella(QRect(grd->mapToGlobal(cella.topLeft()), cella.size()));
    // TastoRicerca goes along as the character the list was opened with; TastoF2 resets it when
    // the pick is over.
    return lista.Mostra(tipo, id, TastoRicerca);
}

// Runs in three steps: the column's helper, the writing of a picked ID, and the move to the next
// cell if the list was left with Tab.
void frmMain::TastoF2() {
    const int riga = grd->RigaAttiva(), colonna = grd->ColonnaAttiva();
    const QString chiave = ChiaveColonna(colonna);
    const Posto inizio = PostoAttuale(grd);
    TDatiArchivio& d = DatiArchivio();
    // Type 0 closes the Uscita column and type 1 the Entrata column; with another value both
    // amounts can be entered.
    const short tipoGruppo = TipoGruppo(IDCella(grd, riga, ChiaviGriglia::GruppoID));

    // A pick from a master table: its ID and the recordset it names.
    bool scelta = false;
    // Stays false where the branch writes its own cell or opens nothing, and the common block
    // below is then skipped.
    qint32 id = 0;
    jet::RecordsetPtr tabella;
    if (chiave == QLatin1String(ChiaviGriglia::Giorno)) {
        Calendario(riga, colonna);
    } else if (chiave == QLatin1String(ChiaviGriglia::Entrata)) {
        if (tipoGruppo != 1) Calcolatrice(riga, colonna);
    } else if (chiave == QLatin1String(ChiaviGriglia::Uscita)) {
        if (tipoGruppo != 0) Calcolatrice(riga, colonna);
    } else if (chiave == QLatin1String(ChiaviGriglia::Gruppo)) {
        id = Scegli(ListaGruppi, IDCella(grd, riga, ChiaviGriglia::GruppoID));
        tabella = d.rsGruppi;
        scelta = true;
    } else if (chiave == QLatin1String(ChiaviGriglia::Sottogruppo)) {
        const qint32 gruppo = IDCella(grd, riga, ChiaviGriglia::GruppoID);
        // Subgroups exist only within a group: without one no list opens. The list is loaded for
        // this group before it is shown, as its content depends on the row.
        if (gruppo != 0) {
            frmLST::Istanza().Carica(ListaSottogruppi, gruppo);
            id = Scegli(ListaSottogruppi, IDCella(grd, riga, ChiaviGriglia::SottogruppoID));
            tabella = d.rsSottogruppi;
            scelta = true;
        }
    } else if (chiave == QLatin1String(ChiaviGriglia::Risorsa)) {
        // One account shown: no list, the account is that one.
        id = Mostrato().Risorsa() != 0
                 ? Mostrato().Risorsa()
                 : Scegli(ListaRisorse, IDCella(grd, riga, ChiaviGriglia::RisorsaID));
        tabella = d.rsRisorse;
        scelta = true;
    } else if (chiave == QLatin1String(ChiaviGriglia::Soggetto)) {
        id = Scegli(ListaSoggetti, IDCella(grd, riga, ChiaviGriglia::SoggettoID));
        tabella = d.rsSoggetti;
        scelta = true;
    } else if (chiave == QLatin1String(ChiaviGriglia::Descrizione)) {
        id = Scegli(ListaDescrizioni, 0);
        tabella = d.rsDescrizioni;
        scelta = true;
    } else if (chiave == QLatin1String(ChiaviGriglia::Destinazione)) {
        id = Scegli(ListaDestinazioni, IDCella(grd, riga, ChiaviGriglia::DestinazioneID));
        tabella = d.rsDestinazioni;
        scelta = true;
    } else if (chiave == QLatin1String(ChiaviGriglia::Modalita)) {
        const qint32 risorsa = IDCella(grd, riga, ChiaviGriglia::RisorsaID);
        // Same rule as for subgroups, with the account in the group's place.
        if (risorsa != 0) {
            frmLST::Istanza().Carica(ListaModalita, risorsa);
            id = Scegli(ListaModalita, IDCella(grd, riga, ChiaviGriglia::ModalitaID));
            tabella = d.rsModalita;
            scelta = true;
        }
    } else if (chiave == QLatin1String(ChiaviGriglia::Saldo)) {
        // Must come before the mark is read. On the new line it writes the default mark, which is
        // then inverted: with AutoSaldo on, F2 there gives an unsettled row. Called afterwards, it
        // would overwrite the user's choice with the default.
        CambiaRiga(short(riga));
        const bool saldato = !MovimentoSaldato(grd->TestoCella(riga, colonna));
        grd->TestoCella(riga, colonna, MarcaSaldato(saldato));
        ColoraRigaSaldata(saldato, riga);
    }

    frmLST& lista = frmLST::Istanza();
    // The pick lands in the cell where F2 was pressed, and only there.
    if (scelta && PostoAttuale(grd) == inizio) {
        const QString testo = LeggiDescID(tabella, id);
        // Compares the texts, so picking the entry already shown neither rewrites the cell nor
        // marks the row as changed.
        const bool nuovo = testo != grd->TestoCella(riga, colonna);
        // A subgroup belongs to its group, so another group empties both its name and its ID. The
        // amount the new group does not admit is set to 0: Uscita for type 0, Entrata for type 1.
        if (chiave == QLatin1String(ChiaviGriglia::Gruppo) && nuovo && id != 0) {
            ScriviTestoColonna(grd, riga, ChiaviGriglia::Sottogruppo, QString());
            ScriviNumeroColonna(grd, riga, ChiaviGriglia::SottogruppoID, 0);
            const short tipo = TipoGruppo(id);
            if (tipo == 0) ScriviNumeroColonna(grd, riga, ChiaviGriglia::Uscita, 0);
            if (tipo == 1) ScriviNumeroColonna(grd, riga, ChiaviGriglia::Entrata, 0);
        }
        // The currency follows the account on every valid pick. The payment method is reset to the
        // account's default only if the account is another one, so confirming the same account
        // keeps the method chosen by hand.
        if (chiave == QLatin1String(ChiaviGriglia::Risorsa) && id != 0) {
            ScriviTestoColonna(grd, riga, ChiaviGriglia::Valuta, DescValutaRisorsa(id));
            if (nuovo) ModalitaPredefinita(riga, id);
        }
        if (nuovo && id != 0) {
            CambiaRiga(short(riga));
            grd->TestoCella(riga, colonna, testo);
            // The hidden ID column's key is the visible column's key with "ID" added; name and ID
            // must change together.
            ScriviNumeroColonna(grd, riga, chiave + QStringLiteral("ID"), id);
            AutoLarghezzaColonnaGrd(grd, short(colonna));
        }
    }
    // Cleared on every path, or the next F2 would open its list with an old character.
    TastoRicerca = 0;
    // The flag lives in the shared list window, so it is cleared as soon as it is seen, even if
    // the cell has moved and no step follows.
    if (lista.UscitaConTab) {
        lista.UscitaConTab = false;
        if (PostoAttuale(grd) == inizio && colonna < UltimaColonnaVisibile) {
            // From the account, Tab goes to the amount that fits the group: Uscita for type 1,
            // Entrata otherwise. The type is read again from the row at this point. If that column
            // is not in the grid, the active cell stays.
            if (chiave == QLatin1String(ChiaviGriglia::Risorsa)) {
                const short tipo = TipoGruppo(IDCella(grd, riga, ChiaviGriglia::GruppoID));
                const short c =
                    NumColonna(tipo == 1 ? ChiaviGriglia::Uscita : ChiaviGriglia::Entrata);
                if (c >= 1) grd->ColonnaAttiva(c);
            } else {
                grd->ColonnaAttiva(colonna + 1);
            }
        }
    }
}

// Writes the account's default payment method into the row, or empties the text if the account has
// none. The ID is written even when the column is not shown, so that the row does not keep the
// previous account's method.
void frmMain::ModalitaPredefinita(int riga, qint32 risorsaID) {
    TDatiArchivio& d = DatiArchivio();
    const qint32 modalita = qint32(
        NzNum(LeggiCampoID(d.rsRisorse, risorsaID, QStringLiteral("ModalitaPredefID"))).toInt());
    const short colonna = NumColonna(ChiaviGriglia::Modalita);
    if (colonna >= 1) {
        grd->TestoCella(riga, colonna,
                        modalita != 0 ? LeggiDescID(d.rsModalita, modalita) : QString());
        AutoLarghezzaColonnaGrd(grd, colonna);
    }
    ScriviNumeroColonna(grd, riga, ChiaviGriglia::ModalitaID, modalita);
}

// The calendar opens on the day in the cell if the month has it, otherwise on today if the month
// shown is the current one, otherwise on the 1st. A cell with 31 in April therefore counts as
// empty.
void frmMain::Calendario(int riga, int colonna) {
    const short ultimo = UltimoGiornoMese(Mostrato().Mese(), Mostrato().Anno());
    double numero = 0;
    short inizio = 0;
    if (win::TestoNumerico(grd->TestoCella(riga, colonna), &numero) && numero >= 1 &&
        numero <= ultimo)
        inizio = short(std::nearbyint(numero));
    if (inizio == 0) {
        const QDate oggi = win::Interfaccia::Corrente().Oggi();
        inizio = oggi.month() == Mostrato().Mese() && oggi.year() == Mostrato().Anno()
                     ? short(oggi.day())
                     : 1;
    }
    frmCalendario& f = frmCalendario::Istanza();
    f.DataScelta = QDate(Mostrato().Anno(), Mostrato().Mese(), inizio);
    f.MeseBloccato = true;
    CentraFormSuObj(&f);
    f.exec();
    RiattivaForm(this);
    // The calendar window is a shared instance, so the lock on the month is lifted again for its
    // other users.
    f.MeseBloccato = false;
    // An invalid QDate has day 0, which leaves the cell as it was. The same day again does not
    // mark the row as changed either.
    const int giorno = f.DataScelta.day();
    if (giorno != 0 && giorno != grd->NumeroCella(riga, colonna)) {
        grd->NumeroCella(riga, colonna, giorno);
        CambiaRiga(short(riga));
    }
}

void frmMain::Calcolatrice(int riga, int colonna) {
    frmCalc& f = frmCalc::Istanza();
    CentraFormSuObj(&f);
    const double inizio = grd->NumeroCella(riga, colonna);
    double risultato = f.Mostra(inizio);
    // A result is an amount as if typed, checked as the cell checks one; the
    // start value given back (Esc) is the cell's own. Amounts carry no sign:
    // the calculator brings none in.
    if (risultato != inizio &&
        !ImportoDigitato(grid::NumeroGenerale(risultato), &risultato)) {
        Avviso(QStringLiteral("Importo non valido!"));
    } else if (risultato < 0) {
        Avviso(QStringLiteral("L'importo non può essere negativo!"));
    } else {
        // Since -0.0 equals 0, this also turns a negative zero into a plain one. After a refusal
        // this line is not reached, and a cell with 50 still holds 50.
        grd->NumeroCella(riga, colonna, risultato == 0 ? 0.0 : risultato);
    }
    AutoLarghezzaColonnaGrd(grd, short(colonna));
    RiattivaForm(this);
    CambiaRiga(short(riga));
}

// Centres the window on a point by the in-grid button and then pushes it back onto the screen. All
// the arithmetic is in twips; pixels return only in the final move.
void frmMain::CentraFormSuObj(QWidget* frm) {
    if (!frm) return;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    grd->LeggiPosizioneOggetto(IDPulsante, x1, y1, x2, y2);
    long x = 0, y = 0, w = 0, h = 0;
    bool visibile = false;
    // The lower edge is passed as both top and bottom, so the result describes the line under the
    // button and not its whole area.
    grd->RettangoloSchermo(x1, y2, x2, y2, x, y, w, h, visibile);
    // The grid's place on the screen stands for its Left and Top inside its
    // containers and the window.
    qint32 gx = 0, gy = 0;
    PosizioneAssoluta(grd, gx, gy);
    // The right end of the button, and below a point 500 twips under its lower edge, both shifted
    // from the grid to the screen.
    const long px = x + w + gx;
    const long py = y + gy + 500;
    const int larghezza = TwipsDaPixelX(frm->frameGeometry().width());
    const int altezza = TwipsDaPixelY(frm->frameGeometry().height());
    long sinistra = px - larghezza / 2;
    long sopra = py - altezza / 2;
    const QScreen* s = QGuiApplication::primaryScreen();
    const QRect schermo = s ? s->geometry() : QRect(0, 0, 1024, 768);
    const int larghezzaSchermo = TwipsDaPixelX(schermo.width());
    const int altezzaSchermo = TwipsDaPixelY(schermo.height());
    // With a screen 15360 wide, a window of 4000 and px at 14500, the left edge would be 12500 and
    // the right one 16500; it is moved back to 11360. Vertically 480 twips at the bottom are also
    // kept free.
    if (sinistra + larghezza > larghezzaSchermo) sinistra = larghezzaSchermo - larghezza;
    if (sopra + altezza > altezzaSchermo - 480) sopra = altezzaSchermo - 480 - altezza;
    // Comes after the right and bottom limits, so a window larger than the screen begins at 0 and
    // keeps its upper left corner visible.
    if (sinistra < 0) sinistra = 0;
    if (sopra < 0) sopra = 0;
    frm->move(PixelDaTwipsX(int(sinistra)), PixelDaTwipsY(int(sopra)));
}
