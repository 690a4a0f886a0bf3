/*
 * Supplies ready-made SQLite callback tables as static functions, so that a wrapping VFS can start
 * from full forwarding. The layer below is reached through a function given as template argument,
 * since a plain C callback cannot carry captured state; nothing is stored here. File::Metodi
 * builds the table for open files and Vfs::Nuovo the VFS object, and SQLite then calls the
 * functions through them. Result codes and output arguments come back from below untouched, apart
 * from the fallbacks File has for older method tables.
 */
#pragma once
// A VFS that lies over another passes most of its calls on unchanged: the
// methods here do, for a file given the file below it (Sotto) and for a VFS
// given the VFS below it (VfsSotto). A wrapping VFS fills its tables with
// them and writes only the methods it changes.

#include <sqlite3.h>

namespace jet::inoltro {

// Sotto runs more than once for each forwarded call, so it must be cheap, have no side effects and
// give the same file every time for the same f. That file must already be open, since its pMethods
// is followed at once.
template <sqlite3_file* (*Sotto)(sqlite3_file*)>
struct File {
    // Closes only the file below; whatever else a wrapper keeps in f is its own to release.
    static int Chiudi(sqlite3_file* f) { return Sotto(f)->pMethods->xClose(Sotto(f)); }
    // A wrapper that alters the stored bytes has to replace this together with Scrivi, and Preleva
    // too, because pages fetched through a mapping do not pass through here.
    static int Leggi(sqlite3_file* f, void* p, int n, sqlite3_int64 da) {
        return Sotto(f)->pMethods->xRead(Sotto(f), p, n, da);
    }
    static int Scrivi(sqlite3_file* f, const void* p, int n, sqlite3_int64 da) {
        return Sotto(f)->pMethods->xWrite(Sotto(f), p, n, da);
    }
    static int Tronca(sqlite3_file* f, sqlite3_int64 d) {
        return Sotto(f)->pMethods->xTruncate(Sotto(f), d);
    }
    static int Sincronizza(sqlite3_file* f, int m) { return Sotto(f)->pMethods->xSync(Sotto(f), m); }
    static int Dimensione(sqlite3_file* f, sqlite3_int64* d) {
        return Sotto(f)->pMethods->xFileSize(Sotto(f), d);
    }
    static int Blocca(sqlite3_file* f, int l) { return Sotto(f)->pMethods->xLock(Sotto(f), l); }
    static int Sblocca(sqlite3_file* f, int l) { return Sotto(f)->pMethods->xUnlock(Sotto(f), l); }
    static int Riservato(sqlite3_file* f, int* r) {
        return Sotto(f)->pMethods->xCheckReservedLock(Sotto(f), r);
    }
    static int Controllo(sqlite3_file* f, int op, void* a) {
        return Sotto(f)->pMethods->xFileControl(Sotto(f), op, a);
    }
    static int Settore(sqlite3_file* f) { return Sotto(f)->pMethods->xSectorSize(Sotto(f)); }
    static int Caratteristiche(sqlite3_file* f) {
        return Sotto(f)->pMethods->xDeviceCharacteristics(Sotto(f));
    }
    // The shared-memory methods came with version 2 of the table, and an older table may end
    // before them, so the version is tested before the pointer is read. The test belongs in the
    // call because Metodi announces version 3 whatever lies below. Over a version 1 file this
    // fails and leaves *p untouched.
    static int ShmMappa(sqlite3_file* f, int i, int n, int e, void volatile** p) {
        return Sotto(f)->pMethods->iVersion >= 2 ? Sotto(f)->pMethods->xShmMap(Sotto(f), i, n, e, p)
                                                 : SQLITE_IOERR_SHMMAP;
    }
    static int ShmBlocca(sqlite3_file* f, int o, int n, int fl) {
        return Sotto(f)->pMethods->iVersion >= 2 ? Sotto(f)->pMethods->xShmLock(Sotto(f), o, n, fl)
                                                 : SQLITE_IOERR_SHMLOCK;
    }
    static void ShmBarriera(sqlite3_file* f) {
        if (Sotto(f)->pMethods->iVersion >= 2) Sotto(f)->pMethods->xShmBarrier(Sotto(f));
    }
    // Over a version 1 file ShmMappa has mapped nothing, so there is nothing to let go and the
    // answer is success.
    static int ShmLascia(sqlite3_file* f, int elimina) {
        return Sotto(f)->pMethods->iVersion >= 2 ? Sotto(f)->pMethods->xShmUnmap(Sotto(f), elimina)
                                                 : SQLITE_OK;
    }
    // Success with a null pointer tells SQLite that no mapping is available, and it reads the page
    // through xRead instead; an error code would make the read fail.
    static int Preleva(sqlite3_file* f, sqlite3_int64 da, int n, void** p) {
        if (Sotto(f)->pMethods->iVersion >= 3) return Sotto(f)->pMethods->xFetch(Sotto(f), da, n, p);
        *p = nullptr;
        return SQLITE_OK;
    }
    static int Restituisci(sqlite3_file* f, sqlite3_int64 da, void* p) {
        return Sotto(f)->pMethods->iVersion >= 3 ? Sotto(f)->pMethods->xUnfetch(Sotto(f), da, p)
                                                 : SQLITE_OK;
    }

    // Every method passed on: the table to change.
    static sqlite3_io_methods Metodi() {
        // Filled by position, so the order must stay that of sqlite3_io_methods. The caller gets a
        // copy and must keep it alive as long as an open file's pMethods points to it.
        return {3,         Chiudi,      Leggi,     Scrivi,    Tronca,      Sincronizza,
                Dimensione, Blocca,     Sblocca,   Riservato, Controllo,   Settore,
                Caratteristiche, ShmMappa, ShmBlocca, ShmBarriera, ShmLascia, Preleva,
                Restituisci};
    }
};

// The methods ignore the VFS they are handed, which is the wrapper, and pass VfsSotto() in its
// place, because the VFS below expects its own object.
template <sqlite3_vfs* (*VfsSotto)()>
struct Vfs {
    static int Elimina(sqlite3_vfs*, const char* n, int s) {
        return VfsSotto()->xDelete(VfsSotto(), n, s);
    }
    static int Accesso(sqlite3_vfs*, const char* n, int f, int* r) {
        return VfsSotto()->xAccess(VfsSotto(), n, f, r);
    }
    static int PercorsoPieno(sqlite3_vfs*, const char* n, int m, char* o) {
        return VfsSotto()->xFullPathname(VfsSotto(), n, m, o);
    }
    static void* ApriLibreria(sqlite3_vfs*, const char* n) { return VfsSotto()->xDlOpen(VfsSotto(), n); }
    static void ErroreLibreria(sqlite3_vfs*, int n, char* m) { VfsSotto()->xDlError(VfsSotto(), n, m); }
    static void (*SimboloLibreria(sqlite3_vfs*, void* l, const char* s))(void) {
        return VfsSotto()->xDlSym(VfsSotto(), l, s);
    }
    static void ChiudiLibreria(sqlite3_vfs*, void* l) { VfsSotto()->xDlClose(VfsSotto(), l); }
    static int Casuale(sqlite3_vfs*, int n, char* o) { return VfsSotto()->xRandomness(VfsSotto(), n, o); }
    static int Dormi(sqlite3_vfs*, int us) { return VfsSotto()->xSleep(VfsSotto(), us); }
    static int Ora(sqlite3_vfs*, double* t) { return VfsSotto()->xCurrentTime(VfsSotto(), t); }
    static int UltimoErrore(sqlite3_vfs*, int n, char* m) {
        return VfsSotto()->xGetLastError(VfsSotto(), n, m);
    }
    // Needs no version test of its own: Nuovo installs it only when the VFS below has version 2 or
    // later.
    static int Ora64(sqlite3_vfs*, sqlite3_int64* t) {
        return VfsSotto()->xCurrentTimeInt64(VfsSotto(), t);
    }
    static int ImpostaChiamata(sqlite3_vfs*, const char* n, sqlite3_syscall_ptr p) {
        return VfsSotto()->xSetSystemCall(VfsSotto(), n, p);
    }
    static sqlite3_syscall_ptr LeggiChiamata(sqlite3_vfs*, const char* n) {
        return VfsSotto()->xGetSystemCall(VfsSotto(), n);
    }
    static const char* ProssimaChiamata(sqlite3_vfs*, const char* n) {
        return VfsSotto()->xNextSystemCall(VfsSotto(), n);
    }

    // A VFS named nome whose files are szOsFile bytes, every call passed on
    // (at the version the VFS below has, 3 at most): the one to change.
    static sqlite3_vfs Nuovo(const char* nome, int szOsFile) {
        sqlite3_vfs* v = VfsSotto();
        // Zeroing leaves xOpen and pAppData null, and nothing below fills them: the wrapper must
        // set its own xOpen before registering the result.
        sqlite3_vfs w{};
        // Version 1 stays 1 and 2 stays 2, while a 4 would become 3, the last version whose
        // methods are filled in here.
        w.iVersion = v->iVersion < 3 ? v->iVersion : 3;
        w.szOsFile = szOsFile;
        // SQLite sizes its path buffers by this, and PercorsoPieno hands them to the VFS below.
        w.mxPathname = v->mxPathname;
        // Only the pointer is kept, so nome must live as long as the VFS is in use.
        w.zName = nome;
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
    }
};

}  // namespace jet::inoltro
