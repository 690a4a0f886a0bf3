// The upgrade of an archive of the previous layout to schema version 51: the
// table of imported invoicing archives and the import origin of transactions.

#include "startup/AggiornamentoArchivio.h"
#include "startup/DatiArchivio.h"

const QStringList& IstruzioniAggiornamento51() {
    static const QStringList istruzioni = {
        "CREATE TABLE T_ImportQZ ("
        "[ID] INTEGER PRIMARY KEY AUTOINCREMENT,"
        "[DbGuid] TEXT(50) COLLATE NOCASE CONSTRAINT len_DbGuid CHECK(length(DbGuid)<=50))",
        "ALTER TABLE T_Mov ADD COLUMN ImportQZ TEXT(15) COLLATE NOCASE "
        "CONSTRAINT len_ImportQZ CHECK(length(ImportQZ)<=15)",
        "CREATE INDEX T_Mov__ImportQZ ON T_Mov (ImportQZ)",
        "ALTER TABLE T_MovBuffer ADD COLUMN ImportQZ TEXT(15) COLLATE NOCASE "
        "CONSTRAINT len_ImportQZ CHECK(length(ImportQZ)<=15)",
        "UPDATE cfg SET nVal=51 WHERE dsc='DB_VERSION'",
    };
    return istruzioni;
}

bool AggiornaArchivio51(jet::Database& db) {
    if (db.EsisteTabella(QStringLiteral("T_ImportQZ"))) return false;
    // All five or none: a half-upgraded archive would be refused for ever.
    jet::Transazione t(db);
    for (const QString& sql : IstruzioniAggiornamento51()) db.Execute(sql);
    t.Commit();
    return true;
}
