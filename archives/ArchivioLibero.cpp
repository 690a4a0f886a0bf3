#include "archives/modManArc.h"
#include "platform/jet/jet.h"
#include "startup/modGenerale.h"

bool bArchivioLibero(const QString& percorso) {
    if (!jet::ArchivioInUso(percorso)) return true;
    Messaggio(
        QStringLiteral(
            "Impossibile aprire un archivio già in uso da parte di un altro programma o utente!"),
        0);
    return false;
}
