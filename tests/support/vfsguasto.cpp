#include "tests/support/vfsguasto.h"

#include <sqlite3.h>

#include <QtTest>
#include <algorithm>
#include <atomic>

#include "platform/jet/jet.h"
#include "startup/DatiArchivio.h"

namespace zoqtest {

namespace {

// What the disk still takes: below 0 no limit.
std::atomic<qint64> residuo{-1};
std::atomic<bool> erroreIO{false};
std::atomic<qint64> scritti{0};
std::atomic<int> rifiuti{0};
bool attivo = false;

sqlite3_vfs* vero = nullptr;  // the engine's default, wrapped

// Our file: the wrapped one follows it in the same allocation.
struct File {
    sqlite3_file base;
    sqlite3_file* vero;
    bool suDisco;  // a file that stays (the archive, its journal), not a temporary one
};

sqlite3_file* V(sqlite3_file* f) { return reinterpret_cast<File*>(f)->vero; }

bool Esaurito() { return residuo.load() == 0; }

int Rifiuta(int codice) {
    ++rifiuti;
    return codice;
}

int Chiudi(sqlite3_file* f) { return V(f)->pMethods->xClose(V(f)); }

int Leggi(sqlite3_file* f, void* p, int n, sqlite3_int64 da) {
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

int Dimensione(sqlite3_file* f, sqlite3_int64* d) { return V(f)->pMethods->xFileSize(V(f), d); }
int Blocca(sqlite3_file* f, int l) { return V(f)->pMethods->xLock(V(f), l); }
int Sblocca(sqlite3_file* f, int l) { return V(f)->pMethods->xUnlock(V(f), l); }
int Riservato(sqlite3_file* f, int* r) { return V(f)->pMethods->xCheckReservedLock(V(f), r); }
int Controllo(sqlite3_file* f, int op, void* a) {
    return V(f)->pMethods->xFileControl(V(f), op, a);
}
int Settore(sqlite3_file* f) { return V(f)->pMethods->xSectorSize(V(f)); }
int Caratteristiche(sqlite3_file* f) { return V(f)->pMethods->xDeviceCharacteristics(V(f)); }
int ShmMappa(sqlite3_file* f, int i, int n, int e, void volatile** p) {
    return V(f)->pMethods->iVersion >= 2 ? V(f)->pMethods->xShmMap(V(f), i, n, e, p)
                                         : SQLITE_IOERR_SHMMAP;
}
int ShmBlocca(sqlite3_file* f, int o, int n, int fl) {
    return V(f)->pMethods->iVersion >= 2 ? V(f)->pMethods->xShmLock(V(f), o, n, fl)
                                         : SQLITE_IOERR_SHMLOCK;
}
void ShmBarriera(sqlite3_file* f) {
    if (V(f)->pMethods->iVersion >= 2) V(f)->pMethods->xShmBarrier(V(f));
}
int ShmLascia(sqlite3_file* f, int elimina) {
    return V(f)->pMethods->iVersion >= 2 ? V(f)->pMethods->xShmUnmap(V(f), elimina) : SQLITE_OK;
}
int Preleva(sqlite3_file* f, sqlite3_int64 da, int n, void** p) {
    if (V(f)->pMethods->iVersion >= 3) return V(f)->pMethods->xFetch(V(f), da, n, p);
    *p = nullptr;
    return SQLITE_OK;
}
int Restituisci(sqlite3_file* f, sqlite3_int64 da, void* p) {
    return V(f)->pMethods->iVersion >= 3 ? V(f)->pMethods->xUnfetch(V(f), da, p) : SQLITE_OK;
}

const sqlite3_io_methods metodi = {
    3,         Chiudi,      Leggi,     Scrivi,    Tronca,      Sincronizza,     Dimensione,
    Blocca,    Sblocca,     Riservato, Controllo, Settore,     Caratteristiche, ShmMappa,
    ShmBlocca, ShmBarriera, ShmLascia, Preleva,   Restituisci,
};

int Apri(sqlite3_vfs*, const char* nome, sqlite3_file* f, int flag, int* flagUscita) {
    File* g = reinterpret_cast<File*>(f);
    g->vero = reinterpret_cast<sqlite3_file*>(g + 1);
    g->suDisco = nome &&
                 (flag & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL |
                          SQLITE_OPEN_MASTER_JOURNAL | SQLITE_OPEN_WAL)) &&
                 !(flag & SQLITE_OPEN_DELETEONCLOSE);
    const int rc = vero->xOpen(vero, nome, g->vero, flag, flagUscita);
    // The engine closes a file whose methods are set, also when its opening failed.
    g->base.pMethods = g->vero->pMethods ? &metodi : nullptr;
    return rc;
}

int Elimina(sqlite3_vfs*, const char* nome, int sync) {
    if (erroreIO && Esaurito()) return Rifiuta(SQLITE_IOERR_DELETE);
    return vero->xDelete(vero, nome, sync);
}

int Accesso(sqlite3_vfs*, const char* n, int f, int* r) { return vero->xAccess(vero, n, f, r); }
int PercorsoPieno(sqlite3_vfs*, const char* n, int m, char* o) {
    return vero->xFullPathname(vero, n, m, o);
}
void* ApriLibreria(sqlite3_vfs*, const char* n) { return vero->xDlOpen(vero, n); }
void ErroreLibreria(sqlite3_vfs*, int n, char* m) { vero->xDlError(vero, n, m); }
void (*SimboloLibreria(sqlite3_vfs*, void* l, const char* s))(void) {
    return vero->xDlSym(vero, l, s);
}
void ChiudiLibreria(sqlite3_vfs*, void* l) { vero->xDlClose(vero, l); }
int Casuale(sqlite3_vfs*, int n, char* o) { return vero->xRandomness(vero, n, o); }
int Dormi(sqlite3_vfs*, int us) { return vero->xSleep(vero, us); }
int Ora(sqlite3_vfs*, double* t) { return vero->xCurrentTime(vero, t); }
int UltimoErrore(sqlite3_vfs*, int n, char* m) { return vero->xGetLastError(vero, n, m); }
int Ora64(sqlite3_vfs*, sqlite3_int64* t) { return vero->xCurrentTimeInt64(vero, t); }
int ImpostaChiamata(sqlite3_vfs*, const char* n, sqlite3_syscall_ptr p) {
    return vero->xSetSystemCall(vero, n, p);
}
sqlite3_syscall_ptr LeggiChiamata(sqlite3_vfs*, const char* n) {
    return vero->xGetSystemCall(vero, n);
}
const char* ProssimaChiamata(sqlite3_vfs*, const char* n) { return vero->xNextSystemCall(vero, n); }

sqlite3_vfs* Vfs() {
    static sqlite3_vfs v = [] {
        vero = sqlite3_vfs_find(nullptr);
        sqlite3_vfs w{};
        // The methods of the version the engine's VFS has (3 in SQLite 3.15).
        w.iVersion = std::min(vero->iVersion, 3);
        w.szOsFile = int(sizeof(File)) + vero->szOsFile;
        w.mxPathname = vero->mxPathname;
        w.zName = VfsGuasto::Nome();
        w.xOpen = Apri;
        w.xDelete = Elimina;
        w.xAccess = Accesso;
        w.xFullPathname = PercorsoPieno;
        w.xDlOpen = ApriLibreria;
        w.xDlError = ErroreLibreria;
        w.xDlSym = SimboloLibreria;
        w.xDlClose = ChiudiLibreria;
        w.xRandomness = Casuale;
        w.xSleep = Dormi;
        w.xCurrentTime = Ora;
        w.xGetLastError = UltimoErrore;
        if (w.iVersion >= 2) w.xCurrentTimeInt64 = Ora64;
        if (w.iVersion >= 3) {
            w.xSetSystemCall = ImpostaChiamata;
            w.xGetSystemCall = LeggiChiamata;
            w.xNextSystemCall = ProssimaChiamata;
        }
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

VfsGuasto::~VfsGuasto() {
    SenzaLimiti();
    sqlite3_vfs_register(vero, 1);
    attivo = false;
}

void VfsGuasto::Concedi(qint64 byte, Guasto guasto) {
    erroreIO = guasto == Guasto::ErroreIO;
    residuo = std::max<qint64>(byte, 0);
}

void VfsGuasto::SenzaLimiti() {
    residuo = -1;
    erroreIO = false;
}

qint64 VfsGuasto::Scritti() const { return scritti; }
int VfsGuasto::Rifiuti() const { return rifiuti; }

}  // namespace zoqtest

namespace zoqtest {

void NessunaScritturaAperta() {
    jet::Database& db = *DatiArchivio().DbArchivio;
    QCOMPARE(db.LivelloTransazione(), 0);
    QCOMPARE(jet::ScrittureAperte(), 0);
    auto rs = db.OpenRecordset("PRAGMA integrity_check", jet::dbOpenSnapshot);
    QCOMPARE(rs->Fields(0).Value().toString(), QString("ok"));
}

}  // namespace zoqtest
