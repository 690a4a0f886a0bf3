#include "platform/jet/cachepagine.h"

#include <malloc.h>

#include <algorithm>

#include "platform/jet/interno.h"

namespace jet {

namespace {

// The engine's headers beside each page in its cache (its page header, the
// b-tree page's own and the cache's), about 250 bytes in SQLite 3.40:
// counted high, so that the cache holds the pages it was sized for.
constexpr int kIntestazioniPagina = 320;

// megabyte MB in the engine's KiB, as a negative cache_size takes them.
qint64 KibDi(int megabyte) { return qint64(megabyte) * 1000; }

}  // namespace

int MegabyteCachePerPagine(qint64 pagine, int dimensione) {
    const qint64 byte = std::max<qint64>(pagine, 0) * (dimensione + kIntestazioniPagina);
    return int(std::min<qint64>(kCacheMassimaMB, (byte + 999999) / 1000000));
}

CachePagine::CachePagine(Database& db) : db_(db) {
    Connessione& c = *db_.connessione();
    c.verifica();
    prima_ = ValorePragma(c, "PRAGMA cache_size");
    const int megabyte =
        MegabyteCachePerPagine(ValorePragma(c, "PRAGMA page_count"),
                               int(ValorePragma(c, "PRAGMA page_size")));
    // The cache the connection had, in KiB (a positive cache_size counts pages).
    const qint64 primaKib =
        prima_ < 0 ? -prima_ : prima_ * ValorePragma(c, "PRAGMA page_size") / 1024;
    if (KibDi(megabyte) <= primaKib) return;
    megabyte_ = megabyte;
    c.esegui(QStringLiteral("PRAGMA cache_size=-%1").arg(KibDi(megabyte)));
}

CachePagine::~CachePagine() {
    if (megabyte_ == 0) return;
    try {
        Connessione& c = *db_.connessione();
        if (!c.aperta()) return;
        // The smaller cache drops the pages beyond it; what they took goes
        // back to the system rather than staying with the process.
        c.esegui(QStringLiteral("PRAGMA cache_size=%1").arg(prima_));
        sqlite3_db_release_memory(c.db);
        malloc_trim(0);
    } catch (...) {
        // No throw from a destructor: a larger cache is only slower to give
        // back, and goes with the connection.
    }
}

}  // namespace jet
