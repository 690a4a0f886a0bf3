#pragma once
// The archive engine: Debian's SQLite, every file of it read and written
// through the layer's own VFS, which encrypts the pages of coded archives in
// their file format (platform/jet/cifrario.h) and passes the others through.
//
// A file is coded once its handle has been given the access code
// (ImpostaCodice): from then on every page of it, and every page image its
// rollback journal holds, reaches the disk encrypted; the engine sees plain
// pages. A handle given no code reads and writes the file's bytes as they
// are: a coded file then reads as no database, and a journal a dead writer
// left is rolled back all the same (its pages and checksums are the file's
// own encrypted bytes). No handle has temporary files (temp_store=MEMORY):
// they would hold a coded archive's pages in clear.
//
// The layer's VFS lies over the VFS that is the default one when a file is
// opened (a journal: its database's): a VFS registered as the default one
// meanwhile (the tests' failing disk) sees the encrypted writes.

#include <sqlite3.h>

#include <QByteArray>

namespace jet {

// The layer's VFS, registered on first use; its name for sqlite3_open_v2.
const char* VfsArchivi();

// Opens a handle on file through the layer's VFS, with the settings every
// connection has: extended result codes, defensive (SQLITE_DBCONFIG_DEFENSIVE:
// no writable_schema, no journal_mode=OFF, no writes to the engine's own
// pages), a schema that is not trusted (SQLITE_DBCONFIG_TRUSTED_SCHEMA off:
// views and triggers use no function that is not innocuous) and temporary
// data in memory. The engine's result code; *db is to be closed whatever it
// is.
int ApriMotore(const QByteArray& file, int flag, sqlite3** db);

// The access code of the file of schema ("main", or an attached one), given
// before any page of it is read: "" for none. A file still empty takes the
// coded format's page size and reserved bytes, and a new salt. The engine's
// result code.
int ImpostaCodice(sqlite3* db, const char* schema, const QByteArray& codice);

}  // namespace jet
