/*
 * Wraps SQLite's default VFS and refuses calls according to a few process-wide atomics. Apri marks
 * each file as lasting or temporary; the read, write, truncate and sync hooks check that mark, the
 * budget and the kind of fault before they forward the call. VfsGuasto has no fields of its own:
 * its methods set those globals, which is why just one may live at a time.
 */
#include "tests/support/vfsguasto.h"

#include <sqlite3.h>

#include <QtTest>
#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/jet/jet.h"
#include "platform/jet/vfsinoltro.h"
#include "startup/DatiArchivio.h"

namespace zoqtest {

namespace {

// What the disk still takes: below 0 no limit.
std::atomic<qint64> residuo{-1};
std::atomic<bool> erroreIO{false};
std::atomic<bool> staccabile{false};  // the device goes once the budget is spent
std::atomic<bool> lettureFallite{false};
std::atomic<qint64> scritti{0};
std::atomic<int> rifiuti{0};
bool attivo = false;

sqlite3_vfs* vero = nullptr;  // the engine's default, wrapped

// Our file: the wrapped one follows it in the same allocation.
struct File {
    // Must stay first: the engine's sqlite3_file pointer is cast straight to File.
    sqlite3_file base;
    sqlite3_file* vero;
    bool suDisco;  // a file that stays (the archive, its journal), not a temporary one
};

sqlite3_file* V(sqlite3_file* f) { return reinterpret_cast<File*>(f)->vero; }

// Exactly 0, because the -1 that means no limit must not count as spent.
bool Esaurito() { return residuo.load() == 0; }
// The device is gone: nothing on it reads, writes or opens.
bool Staccato() { return staccabile && Esaurito(); }

int Rifiuta(int codice) {
    ++rifiuti;
    return codice;
}

// Temporary files stay readable even when the device is gone.
int Leggi(sqlite3_file* f, void* p, int n, sqlite3_int64 da) {
    if (reinterpret_cast<File*>(f)->suDisco && (lettureFallite || Staccato()))
        return Rifiuta(SQLITE_IOERR_READ);
    return V(f)->pMethods->xRead(V(f), p, n, da);
}

int Scrivi(sqlite3_file* f, const void* p, int n, sqlite3_int64 da) {
    File* g = reinterpret_cast<File*>(f);
    if (!g->suDisco) return V(f)->pMethods->xWrite(V(f), p, n, da);
    const int errore = erroreIO ? SQLITE_IOERR_WRITE : SQLITE_FULL;
    qint64 r = residuo.load();
    if (r < 0) {
        const int rc = V(f)->pMethods->xWrite(V(f), p, n, da);
        if (rc == SQLITE_OK) scritti += n;
        return rc;
    }
    // What fits is written, as a full disk does, then the write fails.
    int entra = int(std::min<qint64>(r, n));
    // Takes the bytes from the budget atomically. A failed exchange reloads r, so entra is worked
    // out again, and a negative r means the limit was lifted meanwhile. With 100 bytes left and a
    // write of 4096, entra is 100, residuo becomes 0, and the call is refused after those 100
    // bytes are written.
    while (!residuo.compare_exchange_weak(r, r - entra)) {
        if (r < 0) return V(f)->pMethods->xWrite(V(f), p, n, da);
        entra = int(std::min<qint64>(r, n));
    }
    if (entra > 0) {
        const int rc = V(f)->pMethods->xWrite(V(f), p, entra, da);
        if (rc != SQLITE_OK) return rc;
        scritti += entra;
    }
    return entra == n ? SQLITE_OK : Rifiuta(errore);
}

// A merely full disk still truncates, since erroreIO is false then.
int Tronca(sqlite3_file* f, sqlite3_int64 dimensione) {
    if (reinterpret_cast<File*>(f)->suDisco && erroreIO && Esaurito())
        return Rifiuta(SQLITE_IOERR_TRUNCATE);
    return V(f)->pMethods->xTruncate(V(f), dimensione);
}

int Sincronizza(sqlite3_file* f, int modo) {
    if (reinterpret_cast<File*>(f)->suDisco && erroreIO && Esaurito())
        return Rifiuta(SQLITE_IOERR_FSYNC);
    return V(f)->pMethods->xSync(V(f), modo);
}

const sqlite3_io_methods metodi = [] {
    sqlite3_io_methods m = jet::inoltro::File<V>::Metodi();
    m.xRead = Leggi;
    m.xWrite = Scrivi;
    m.xTruncate = Tronca;
    m.xSync = Sincronizza;
    return m;
}();

int Apri(sqlite3_vfs*, const char* nome, sqlite3_file* f, int flag, int* flagUscita) {
    File* g = reinterpret_cast<File*>(f);
    // The wrapped file's storage starts right after ours, hence the sizeof(File) + szOsFile given
    // in Vfs().
    g->vero = reinterpret_cast<sqlite3_file*>(g + 1);
    // Files without a name or deleted on close neither use up the budget nor get refused on their
    // own calls.
    g->suDisco = nome &&
                 (flag & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL |
                          SQLITE_OPEN_MASTER_JOURNAL | SQLITE_OPEN_WAL)) &&
                 !(flag & SQLITE_OPEN_DELETEONCLOSE);
    if (g->suDisco && Staccato()) {
        // As the system's VFS tells it: the engine asks for the errno next.
        g->base.pMethods = nullptr;
        errno = EIO;
        return Rifiuta(SQLITE_CANTOPEN);
    }
    const int rc = vero->xOpen(vero, nome, g->vero, flag, flagUscita);
    // The engine closes a file whose methods are set, also when its opening failed.
    g->base.pMethods = g->vero->pMethods ? &metodi : nullptr;
    return rc;
}

// There is no open file to look at here, so suDisco plays no part: once the budget is spent under
// an I/O fault, every deletion is refused.
int Elimina(sqlite3_vfs*, const char* nome, int sync) {
    if (erroreIO && Esaurito()) return Rifiuta(SQLITE_IOERR_DELETE);
    return vero->xDelete(vero, nome, sync);
}

sqlite3_vfs* Vero() { return vero; }

sqlite3_vfs* Vfs() {
    // Built once, on the first call, before this VFS is registered: the default found here is
    // therefore the engine's own and not the wrapper itself.
    static sqlite3_vfs v = [] {
        vero = sqlite3_vfs_find(nullptr);
        sqlite3_vfs w = jet::inoltro::Vfs<Vero>::Nuovo(VfsGuasto::Nome(),
                                                       int(sizeof(File)) + vero->szOsFile);
        w.xOpen = Apri;
        w.xDelete = Elimina;
        return w;
    }();
    return &v;
}

}  // namespace

const char* VfsGuasto::Nome() { return "zoq_guasto"; }

VfsGuasto::VfsGuasto() {
    QVERIFY2(!attivo, "un solo VfsGuasto alla volta");
    attivo = true;
    SenzaLimiti();
    scritti = 0;
    rifiuti = 0;
    sqlite3_vfs_register(Vfs(), 1);
}

// Makes the engine's VFS the default again but leaves ours registered, so connections still open
// through it go on working, without limits.
VfsGuasto::~VfsGuasto() {
    SenzaLimiti();
    sqlite3_vfs_register(vero, 1);
    attivo = false;
}

// Staccato sets both flags, so it also refuses what ErroreIO does. A negative byte is raised to 0,
// as below 0 would mean no limit.
void VfsGuasto::Concedi(qint64 byte, Guasto guasto) {
    erroreIO = guasto != Guasto::Pieno;
    staccabile = guasto == Guasto::Staccato;
    residuo = std::max<qint64>(byte, 0);
}

void VfsGuasto::SenzaLimiti() {
    residuo = -1;
    erroreIO = false;
    staccabile = false;
    lettureFallite = false;
}

void VfsGuasto::FallisconoLeLetture() { lettureFallite = true; }

void VfsGuasto::Stacca() { Concedi(0, Guasto::Staccato); }

qint64 VfsGuasto::Scritti() const { return scritti; }
int VfsGuasto::Rifiuti() const { return rifiuti; }

}  // namespace zoqtest

namespace zoqtest {

void NessunaScritturaAperta() {
    jet::Database& db = *DatiArchivio().DbArchivio;
    QCOMPARE(db.LivelloTransazione(), 0);
    QCOMPARE(jet::ScrittureAperte(), 0);
    auto rs = db.OpenRecordset("PRAGMA integrity_check", jet::dbOpenSnapshot);
    // When nothing is wrong the check gives the single row "ok"; otherwise the first row describes
    // a problem.
    QCOMPARE(rs->Fields(0).Value().toString(), QString("ok"));
}

}  // namespace zoqtest
