/*
 * Translates between column keys and grid column numbers through the loaded descriptors, then
 * reads or writes the cell. The position is looked up at each call, so callers must not assume a
 * fixed column for a key. A column number below 1 is treated like a missing key.
 */
#include "register/CelleRiga.h"

#include "platform/grid/F1Book.h"
#include "register/ColonneGriglia.h"

QString TestoColonna(F1Book* grd, int riga, const QString& chiave) {
    const short c = NumColonna(chiave);
    return c < 1 ? QString() : grd->TestoCella(riga, c);
}

void ScriviTestoColonna(F1Book* grd, int riga, const QString& chiave, const QString& testo) {
    const short c = NumColonna(chiave);
    if (c >= 1) grd->TestoCella(riga, c, testo);
}

void ScriviNumeroColonna(F1Book* grd, int riga, const QString& chiave, double numero) {
    const short c = NumColonna(chiave);
    if (c >= 1) grd->NumeroCella(riga, c, numero);
}

QString ChiaveColonna(int colonna) {
    const short i = IndiceDaNumColonna(short(colonna));
    return i < 0 ? QString() : ColonneGriglia[i].name.toUpper();
}
