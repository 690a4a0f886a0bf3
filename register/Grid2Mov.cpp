// From a register row to its T_Mov record, and finding the record again.
#include <QDate>

#include "platform/grid/F1Book.h"
#include "register/CelleRegistro.h"
#include "register/ChiaviGriglia.h"
#include "register/ColonneGriglia.h"
#include "register/Grid2Mov.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

enum class Valore { Giorno, ID, Numero, Testo };

struct Campo {
    const char* chiave;
    const char* campo;
    Valore valore;
};

// In the order they are written.
constexpr Campo kCampi[] = {
    {ChiaviGriglia::Giorno, "dtA", Valore::Giorno},
    {ChiaviGriglia::GruppoID, "GruppoID", Valore::ID},
    {ChiaviGriglia::SottogruppoID, "SottogruppoID", Valore::ID},
    {ChiaviGriglia::Entrata, "Ent", Valore::Numero},
    {ChiaviGriglia::Uscita, "Usc", Valore::Numero},
    {ChiaviGriglia::RisorsaID, "RisorsaID", Valore::ID},
    {ChiaviGriglia::Saldo, "sal", Valore::Testo},
    {ChiaviGriglia::Descrizione, "Desc", Valore::Testo},
    {ChiaviGriglia::SoggettoID, "SoggettoID", Valore::ID},
    {ChiaviGriglia::DestinazioneID, "DestinazioneID", Valore::ID},
    {ChiaviGriglia::ModalitaID, "ModalitaID", Valore::ID},
    {ChiaviGriglia::Check, "check", Valore::Testo},
    {ChiaviGriglia::Rif, "Rif", Valore::Testo},
    {ChiaviGriglia::Giroconto, "Giroconto", Valore::Numero},
};

// A text cell's value for the record. The loaded month shows a text starting
// with "=" with a blank in front (TestoFormulaSicuro); while the cell still
// shows the stored text so guarded, the stored text stays as it is.
QVariant TestoDaCella(const QString& cella, const QVariant& memorizzato) {
    if (!memorizzato.isNull()) {
        const QString testo = NzStr(memorizzato);
        if (testo != cella && TestoFormulaSicuro(testo) == cella) return testo;
    }
    return cella;
}

}  // namespace

void Grid2Mov(short riga) {
    F1Book* grd = frmMain::Istanza().grd;
    jet::Recordset& mov = *DatiArchivio().rsMov;
    // A key the layout lacks leaves its field as it is.
    for (const Campo& c : kCampi) {
        const short colonna = NumColonna(QString::fromLatin1(c.chiave));
        if (colonna < 1) continue;
        switch (c.valore) {
            case Valore::Giorno:
                mov[c.campo] = QDate(Mostrato().Anno(), Mostrato().Mese(),
                                     GiornoDaNumero(grd->NumeroCella(riga, colonna)));
                break;
            case Valore::ID:
                mov[c.campo] = NullSeVuoto(grd->NumeroCella(riga, colonna));
                break;
            case Valore::Numero:
                mov[c.campo] = grd->NumeroCella(riga, colonna);
                break;
            case Valore::Testo:
                mov[c.campo] = TestoDaCella(grd->TestoCella(riga, colonna), mov[c.campo].Value());
                break;
        }
    }
}

bool TrovaMov(qint32 movID) { return TrovaID(DatiArchivio().rsMov, movID); }
