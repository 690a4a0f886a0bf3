#include "startup/TotaliCorrenti.h"

TTotaliCorrenti& TotaliCorrenti() {
    static TTotaliCorrenti t;
    return t;
}
