/*
 * Keeps the single table of callbacks; a slot called before it is filled throws
 * std::bad_function_call.
 */
#include "startup/FinestraPrincipale.h"

TFinestraPrincipale& FinestraPrincipale() {
    static TFinestraPrincipale f;
    return f;
}
