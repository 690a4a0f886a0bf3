// Cells of a register row read by column key.
#include "register/CelleRegistro.h"

#include <cmath>

#include "platform/grid/F1Book.h"
#include "register/ChiaviGriglia.h"
#include "register/ColonneGriglia.h"

double NumeroColonna(F1Book* grd, int riga, const QString& chiave) {
    const short c = NumColonna(chiave);
    return c < 1 ? 0.0 : grd->NumeroCella(riga, c);
}

qint32 IDRiga(F1Book* grd, int riga) {
    return qint32(std::llround(NumeroColonna(grd, riga, ChiaviGriglia::ID)));
}

int GiornoDaNumero(double numero) {
    // NaN, infinities and magnitudes above 1e6 become 0, because converting a double outside int's
    // range is undefined. In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(numero) || std::fabs(numero) > 1e6) return 0;
    return int(std::nearbyint(numero));
}
