#include "startup/modMain.h"

// The pick lists are filled here once the register has them.
void RicaricaListe() {}
