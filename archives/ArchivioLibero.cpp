/*
 * Answers yes without a word for a free archive, warns otherwise.
 */
#include "archives/modManArc.h"
#include "platform/jet/jet.h"
#include "startup/modGenerale.h"

bool bArchivioLibero(const QString& percorso) {
    if (!jet::ArchivioInUso(percorso)) return true;
    Avviso(TestoArchivioInUso);
    return false;
}
