#pragma once
// A larger page cache for one piece of work over a whole large archive: a
// bulk change that rewrites pages all over the file, or a read of every row.

#include <QtGlobal>

namespace jet {

class Database;

// The most a piece of work's page cache takes, in MB: with the rest of the
// program beside it the process stays within its memory bound.
constexpr int kCacheMassimaMB = 80;

// The page cache, in MB, that holds every page of a file of `pagine` pages
// of `dimensione` bytes (with the engine's own headers beside each page), at
// most kCacheMassimaMB.
int MegabyteCachePerPagine(qint64 pagine, int dimensione);

// While it lives, the archive's connection may keep in memory every page of
// the archive in use (MegabyteCachePerPagine of the file's pages), so that
// no page of the work is read, decrypted or written twice; it never takes
// less than the cache it had, which comes back after, with the memory the
// larger one took. With the usual 16 MB a change that touches most pages of
// a large file writes them out to its journal and to the file and reads
// them back, many times over, before it commits; and on a coded archive
// each read of a page is its decryption again.
class CachePagine {
public:
    explicit CachePagine(Database& db);
    ~CachePagine();
    CachePagine(const CachePagine&) = delete;
    CachePagine& operator=(const CachePagine&) = delete;

    // The cache it set, in MB (0 when the connection's own was larger).
    int Megabyte() const { return megabyte_; }

private:
    Database& db_;
    qint64 prima_;
    int megabyte_ = 0;
};

}  // namespace jet
