/*
 * Defines the state the register's windows share; Mostrato's object is built on first call.
 */
#include "register/StatoRegistro.h"

MeseMostrato& Mostrato() {
    static MeseMostrato mostrato;
    return mostrato;
}

short NrRigheMese = 0;
short RigaInModifica = 0;
