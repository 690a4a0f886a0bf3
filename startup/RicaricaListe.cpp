/*
 * Reloads six of the register's pick lists in turn, through the frmLST instance.
 */
#include "register/frmLST.h"
#include "startup/modMain.h"

void RicaricaListe() {
    frmLST& f = frmLST::Istanza();
    for (TipoLista tipo : {ListaGruppi, ListaRisorse, ListaSoggetti, ListaDescrizioni,
                           ListaDestinazioni, ListaModalita})
        f.Carica(tipo, 0);
}
