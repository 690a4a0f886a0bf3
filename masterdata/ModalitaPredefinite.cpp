/*
 * Copies the default payment modes of an account's kind into T_Modalita with a single INSERT ...
 * SELECT; the overload without a database forwards to the other with the open archive.
 */
#include "masterdata/ModalitaPredefinite.h"

#include "startup/DatiArchivio.h"

void AggiungiModalitaPredefinite(qint32 risorsaID, short tipo) {
    AggiungiModalitaPredefinite(*DatiArchivio().DbArchivio, risorsaID, tipo);
}

void AggiungiModalitaPredefinite(jet::Database& db, qint32 risorsaID, short tipo) {
    db.Execute(
        QStringLiteral("INSERT INTO T_Modalita ([Desc], RisorsaID) "
                       "SELECT [Desc], ? FROM T_ModalitaPredefinite WHERE TipoRisorsa=? "
                       "ORDER BY rowid"),
        {risorsaID, tipo});
}
