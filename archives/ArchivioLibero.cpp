#include "archives/modManArc.h"
#include "platform/jet/jet.h"
#include "startup/modGenerale.h"

bool bArchivioLibero(const QString& percorso) {
    if (!jet::ArchivioInUso(percorso)) return true;
    Messaggio(TestoArchivioInUso, 0);
    return false;
}
