#include "register/RicaricaListe.h"

#include "register/frmLST.h"

void RicaricaListe() {
    frmLST& f = frmLST::Istanza();
    for (short tipo : {0, 2, 3, 4, 6, 7}) f.Carica(tipo, 0);
}
