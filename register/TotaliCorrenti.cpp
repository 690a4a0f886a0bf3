/*
 * Holds the one set of shown totals that every caller reads and changes through the same
 * reference.
 */
#include "register/TotaliCorrenti.h"

TTotaliCorrenti& TotaliCorrenti() {
    static TTotaliCorrenti t;
    return t;
}
