/*
 * Reloads six pick lists of the one frmLST instance, with one Carica per type.
 */
#include "register/RicaricaListe.h"

#include "register/frmLST.h"

void RicaricaListe() {
    frmLST& f = frmLST::Istanza();
    for (TipoLista tipo : {ListaGruppi, ListaRisorse, ListaSoggetti, ListaDescrizioni,
                           ListaDestinazioni, ListaModalita})
        f.Carica(tipo, 0);
}
