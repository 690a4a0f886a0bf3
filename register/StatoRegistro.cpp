#include "register/StatoRegistro.h"

short MeseCorrente = 1;
short AnnoCorrente = 1980;
qint32 RisorsaCorrente = 0;
short NrRigheMese = 0;
short RigaInModifica = 0;
