#pragma once
// A disk that fails under the archive: the engine's default VFS wrapped and,
// while a VfsGuasto lives, made the default one, so every archive opened
// meanwhile (its journal, the copies attached to it, files made anew) reads
// and writes through it. Writes to files that stay on disk go through until
// the budget of bytes is spent; the write that goes past it writes what
// still fits and fails, and so does every one after it, as on a disk that
// fills (SQLITE_FULL) or one that fails (SQLITE_IOERR_WRITE; then syncs,
// truncations and deletions fail as well). Reads work, unless told to fail
// (SQLITE_IOERR_READ, a device that no longer reads). A device that goes
// (Guasto::Staccato, a stick pulled out) fails every call from the write
// past the budget on: reads, writes, syncs, truncations, deletions, and the
// opening of a file on it (SQLITE_CANTOPEN, the system's EIO). Archives
// opened before it keep the engine's own VFS; those opened under it keep it
// after it goes, with no budget.
//
//   zoqtest::VfsGuasto disco;        // before the archive is opened
//   zoqtest::Registro r;
//   disco.Concedi(0);                // the disk is full from now on
//   ... the write fails ...
//   disco.SenzaLimiti();             // room again

#include <QtGlobal>

namespace zoqtest {

class VfsGuasto {
public:
    enum class Guasto { Pieno, ErroreIO, Staccato };

    VfsGuasto();
    ~VfsGuasto();
    VfsGuasto(const VfsGuasto&) = delete;
    VfsGuasto& operator=(const VfsGuasto&) = delete;

    // From now on byte more bytes may be written, then writes fail as guasto says.
    void Concedi(qint64 byte, Guasto guasto = Guasto::Pieno);
    void SenzaLimiti();
    // From now on every read of a file on disk fails, until SenzaLimiti.
    void FallisconoLeLetture();
    // The device goes now: Concedi(0, Guasto::Staccato).
    void Stacca();
    // Bytes written to files on disk since it was made, and the refusals given.
    qint64 Scritti() const;
    int Rifiuti() const;

    // The name it is registered under (for sqlite3_open_v2).
    static const char* Nome();
};

}  // namespace zoqtest

#include <QString>

namespace zoqtest {

// After a refused write: no transaction left on the open archive, no write
// open in the process, and the archive whole (integrity check).
void NessunaScritturaAperta();

}  // namespace zoqtest
