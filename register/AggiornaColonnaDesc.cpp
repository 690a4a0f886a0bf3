// A name column of the register grid rewritten from its master table.
#include <cmath>

#include "platform/grid/F1Book.h"
#include "register/AggiornaColonnaDesc.h"
#include "register/ChiaviGriglia.h"
#include "register/ColonneGriglia.h"
#include "register/GrigliaMese.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

// Finds which master table serves the column at indice, then walks the grid once, looking up each
// row's ID there. indice must be a valid position in ColonneGriglia.
void AggiornaColonnaDesc(short indice) {
    const ColonnaGriglia& c = ColonneGriglia[indice];
    TDatiArchivio& d = DatiArchivio();
    const struct {
        const char* chiave;
        // The address of the member of DatiArchivio, not a copy, so building the table takes no
        // share in any recordset.
        const jet::RecordsetPtr* rs;
        const char* campo;
    } tabelle[] = {
        {ChiaviGriglia::Gruppo, &d.rsGruppi, "Desc"},
        {ChiaviGriglia::Sottogruppo, &d.rsSottogruppi, "Desc"},
        {ChiaviGriglia::Risorsa, &d.rsRisorse, "Desc"},
        {ChiaviGriglia::Destinazione, &d.rsDestinazioni, "Desc"},
        {ChiaviGriglia::Soggetto, &d.rsSoggetti, "Desc"},
        {ChiaviGriglia::Modalita, &d.rsModalita, "Desc"},
        {ChiaviGriglia::Valuta, &d.rsValute, "Valuta"},
    };
    const jet::RecordsetPtr* rs = nullptr;
    QString campo;
    for (const auto& t : tabelle)
        if (c.name.compare(QLatin1String(t.chiave), Qt::CaseInsensitive) == 0) {
            rs = t.rs;
            campo = QLatin1String(t.campo);
        }
    // A column whose key is not in the table leaves the grid untouched.
    if (!rs) return;

    F1Book* g = frmMain::Istanza().grd;
    const short colonnaID = NumColonna(c.LinkID);
    const short colonnaTesto = c.Column;
    // The new-transaction line (the last row) is left as it is.
    for (int r = 1; r < g->UltimaRiga(); ++r) {
        const double numero = g->NumeroCella(r, colonnaID);
        // Rounded rather than cut, so 6.9999999 gives 7 and not 6; a NaN or infinite cell counts
        // as 0, no ID.
        const qint32 id = std::isfinite(numero) ? qint32(std::nearbyint(numero)) : 0;
        if (id == 0) continue;
        // The lookup must come before the name is read below, which takes the field from the
        // recordset's current row.
        if (!TrovaID(*rs, id)) {
            g->NumeroCella(r, colonnaID, 0);
            g->TestoCella(r, colonnaTesto, QString());
        } else {
            g->TestoCella(r, colonnaTesto, NzStr((*rs)->Fields(campo).Value()));
        }
    }
    // Fitted once, after the last row, since any row's name may have changed the width needed.
    if (!g->ColonnaNascosta(colonnaTesto)) AutoLarghezzaColonnaGrd(g, colonnaTesto);
}
