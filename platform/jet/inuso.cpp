// Is an archive held by another connection? The layer's own lock shows every
// user of ours, shared or exclusive; SQLite's locks show a write in progress
// of another program. The probe opens the file without access code, which
// also rolls back a journal left by a writer that died: that needs no code,
// the journal holds the pages as they lay on disk.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "platform/jet/interno.h"

namespace jet {

bool JournalDaRipristinare(const QString& percorso) {
    QFile j(percorso + QStringLiteral("-journal"));
    if (!j.open(QIODevice::ReadOnly)) return false;
    const QByteArray b = j.read(1);
    return !b.isEmpty() && b.at(0) != '\0';
}

namespace {

// SQLite's probe: a read needs the shared lock (refused while a writer
// commits or an exclusive user holds the file), then the reserved lock
// tells a write in progress. The read is of the header alone: the catalogue
// of a file nobody has checked yet is not parsed.
bool BloccoSqlite(const QByteArray& file) {
    sqlite3* db = nullptr;
    if (ApriMotore(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, &db) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_busy_timeout(db, 250);
    bool inUso = false;
    const int rc = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) & 0xff;
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        inUso = true;
    } else {
        sqlite3_file* f = nullptr;
        int riservato = 0;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f &&
            f->pMethods && f->pMethods->xCheckReservedLock(f, &riservato) == SQLITE_OK)
            inUso = riservato != 0;
    }
    sqlite3_close_v2(db);
    return inUso;
}

}  // namespace

void RipristinaJournal(const QString& percorso) {
    BloccoSqlite(QFile::encodeName(QFileInfo(percorso).absoluteFilePath()));
}

bool ArchivioInUso(const QString& nome) {
    const QFileInfo fi(nome);
    if (!fi.isFile()) return false;
    const QString percorso = fi.absoluteFilePath();
    const QByteArray file = QFile::encodeName(percorso);
    if (BloccatoDaQualcuno(percorso)) return true;
    if (BloccoSqlite(file)) return true;
    return JournalDaRipristinare(percorso);
}

}  // namespace jet
