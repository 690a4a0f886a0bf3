#pragma once
// A larger page cache for one change that rewrites pages all over a large
// archive.

#include <QtGlobal>

namespace jet {

class Database;

// While it lives, the archive's connection keeps up to `megabyte` MB of its
// pages in memory; the cache it had comes back after. With the normal 16 MB
// a change that touches most pages of a large file writes them out to its
// journal and to the file and reads them back, many times over, before it
// commits.
class CachePagine {
public:
    CachePagine(Database& db, int megabyte);
    ~CachePagine();
    CachePagine(const CachePagine&) = delete;
    CachePagine& operator=(const CachePagine&) = delete;

private:
    Database& db_;
    qint64 prima_;
};

}  // namespace jet
