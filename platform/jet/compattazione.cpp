// Compaction: an archive copied, compacted, into a new file.

#include "platform/jet/interno.h"

namespace jet {

void CompactDatabase(const QString& sorgente, const QString& destinazione, const QString& connect,
                     const Avanzamento& avanzamento) {
    VerificaNuovoFile(destinazione);
    // Exclusive: nobody else may have it open. Not read-only: the copy is
    // attached to this connection and would take its read-only state.
    DatabasePtr db = OpenDatabase(sorgente, true, false, connect);
    Connessione& c = *db->connessione();
    const QString temp = FileTemporaneoAccanto(destinazione);
    Esporta(c, temp, c.cifrato ? c.codice : QByteArray(), avanzamento);
    db->Close();
    SostituisciConCopia(temp, destinazione);
}

}  // namespace jet
