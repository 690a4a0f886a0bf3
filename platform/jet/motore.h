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
// left beside it waits for a handle with the code (giornale.h). No handle
// has temporary files (temp_store=MEMORY): they would hold a coded
// archive's pages in clear; nor a "-wal" file or shared memory (no file
// runs in the write-ahead mode), nor memory-mapped pages.
//
// The layer's VFS lies over the VFS that is the default one when a file is
// opened (a journal: its database's): a VFS registered as the default one
// meanwhile (the tests' failing disk) sees the encrypted writes.

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <string>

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
// result code: SQLITE_NOTADB when the file's page 1 does not authenticate
// under the code (another code), SQLITE_CORRUPT when only the page after
// it does (the code is right, page 1 is damaged).
int ImpostaCodice(sqlite3* db, const char* schema, const QByteArray& codice);

// A private file (open as fd) that the engine is to open itself by its
// name (the copy of VACUUM INTO): the opening of that name takes it only
// while the name still holds that very file, and refuses another put there
// meanwhile before any page is written into it; the file takes the access
// code codice ("" none) before any page of it is read or written. For one
// opening. False when the file cannot be named so.
bool AperturaAttesa(const QString& file, int fd, const QByteArray& codice);
// A coded file opened so has its pages written in runs (many pages to a
// call), so a write the disk refuses may come after the engine's last call
// that could hear of it (its closing): such a failure fails every later
// write of the file and is kept for FineAperturaAttesa.
// Withdrawn, the layer's copy of the code wiped: whether the file was
// opened as awaited; *scritturaFallita (when given) the engine's result
// code of its first write that failed (SQLITE_OK: none), *errore the
// system's errno of that failure.
bool FineAperturaAttesa(int* scritturaFallita = nullptr, int* errore = nullptr);

// What the layer's VFS saw on a handle's database file since it was last
// asked: a read of the file or of its journal that the disk failed, and the
// last journal of a dead writer it refused to replay (giornale, "" for
// none): another file's (giornaleEstraneo), one whose belonging cannot be
// told (giornaleIncerto), or one that needs the archive's code to be
// judged; accantonato, its new name when it was set aside.
struct EsitoVfs {
    bool letturaFallita = false;
    std::string giornale;
    bool giornaleEstraneo = false;
    bool giornaleIncerto = false;
    std::string accantonato;
};
EsitoVfs EsitoDelFile(sqlite3* db);
// What a handle does with a journal whose belonging cannot be told: refuses
// it (and tells), replays it, or sets it aside (the user's word).
enum class TrattaIncerto { Rifiuta, Applica, Accantona };
// From now on this handle sets aside, under a name of its own beside it, a
// journal it refuses as another file's, before it tells the refusal; one
// whose belonging cannot be told it treats as incerto says.
void AccantonaGiornaliEstranei(sqlite3* db,
                                TrattaIncerto incerto = TrattaIncerto::Rifiuta);

// Whether nome is a "-wal" file that is empty (and no link): no page of
// the write-ahead mode, which the engine then is not shown.
bool WalVuoto(const char* nome);

// A new mark for the first page of the write transaction the handle begins
// now (never 0), which the journal of that transaction will carry beside
// the digest of the first page it began from (giornale.h); 0 when the
// file is none of our VFS's.
quint32 NuovaMarca(sqlite3* db);

}  // namespace jet
