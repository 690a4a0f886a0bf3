// The upgrade of an archive of the previous layout to schema version 51: the
// table of imported invoicing archives and the import origin of transactions.

#include "startup/DatiArchivio.h"

bool AggiornaArchivio51(jet::Database& db) {
    if (db.EsisteTabella(QStringLiteral("T_ImportQZ"))) return false;
    static const char* const istruzioni[] = {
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
    // All five or none: a half-upgraded archive would be refused for ever.
    jet::Transazione t(db);
    for (const char* sql : istruzioni) db.Execute(QString::fromLatin1(sql));
    t.Commit();
    return true;
}
