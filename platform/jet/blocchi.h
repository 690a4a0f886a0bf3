#pragma once
// Our advisory locks on archive files, with one open descriptor per file for
// the whole process. Closing any descriptor of a file drops every POSIX lock
// the process holds on it, SQLite's included: so while a connection of ours
// uses a file, its descriptor stays open, and reading the file's first bytes
// goes through it.
//
// The lock is a lock of the open file description (F_OFD_SETLK) on one byte
// past the engine's own lock bytes: it never meets SQLite's locks, it lasts
// as long as the descriptor, and whether someone else holds the file can be
// asked without taking or dropping anything.

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <memory>

namespace jet {

// The lock bytes of an archive file, the engine's and ours. The engine's are
// fixed by its file format: the pending byte at 1 GiB (its page is never
// used for data), the reserved byte after it, then the 510 shared bytes.
constexpr off_t kBytePending = 0x40000000;
constexpr off_t kByteRiservato = kBytePending + 1;
constexpr off_t kPrimoCondiviso = kBytePending + 2;
constexpr off_t kByteCondivisi = 510;
// Ours lie past them: the archives' own lock (every connection of ours
// holds it, shared or exclusive), then the one a private file's writer
// holds (platform/FileSostitutivo.h). A cleaner judges a file abandoned
// by taking both.
constexpr off_t kByteArchivio = kBytePending + 1024;
constexpr off_t kBytePrivato = kByteArchivio + 1;
static_assert(kBytePending == off_t(1) << 30, "the engine's pending byte is at 1 GiB");
static_assert(kPrimoCondiviso + kByteCondivisi <= kByteArchivio,
              "our lock must not meet the engine's shared bytes");

// The one way a lock of an open file description is taken or let go
// (F_OFD_SETLK, tipo F_RDLCK, F_WRLCK or F_UNLCK, without waiting): true
// when done; otherwise errno says why. With soloProva nothing is taken or
// let go (F_OFD_GETLK): true when the lock could be taken now, the locks of
// fd's own open file description not counting; false when another's lock
// meets it or the question cannot be asked.
bool BloccoByte(int fd, short tipo, off_t inizio, off_t lunghezza = 1, bool soloProva = false);

class BloccoFile;
using BloccoPtr = std::shared_ptr<BloccoFile>;

// Shared or exclusive use of the file; 3045 when another user (in this
// process or another) holds it in a way that excludes ours. The lock is on
// the file the path names once it is taken: a file put in the path's place
// meanwhile (a compaction) is locked instead. nullptr when the file cannot
// be opened.
BloccoPtr BloccaFile(const QString& percorso, bool esclusivo);

// Whether this lock is the file's only one: no other connection of this
// process and no other process holds it.
bool BloccoUnico(const BloccoPtr& blocco);
// Whether the path still names the file this lock was taken on (false when
// it names nothing or another file). True without a lock: nothing to tell.
bool FileNelPercorso(const BloccoPtr& blocco, const QString& percorso);
// The file this lock was taken on; none without a lock.
struct FileArchivio;
FileArchivio FileBloccato(const BloccoPtr& blocco);

// The first n bytes of the file and its size, without closing a descriptor
// that a connection of ours relies on. False when the file cannot be read
// (with erroreSistema, the errno why).
bool LeggiInizioFile(const QString& percorso, int n, QByteArray* inizio, qint64* dimensione,
                     int* erroreSistema = nullptr);

// Does someone hold the file exclusively through our lock?
bool BloccatoEsclusivo(const QString& percorso);
// Does anyone hold the file through our lock, shared or exclusive: a
// connection of this process, or another program of ours?
bool BloccatoDaQualcuno(const QString& percorso);

// A descriptor of the file to read and lock, which never drops a lock of
// ours when it goes: the one of our connections when one uses the file, else
// one of its own. fd() is -1 when the file cannot be opened (erroreApertura()
// says why).
class DescrittoreFile {
public:
    explicit DescrittoreFile(const QString& percorso);
    ~DescrittoreFile();
    DescrittoreFile(const DescrittoreFile&) = delete;
    DescrittoreFile& operator=(const DescrittoreFile&) = delete;
    int fd() const { return fd_; }
    int erroreApertura() const { return errore_; }

private:
    int fd_ = -1;
    int errore_ = 0;
    bool proprio_ = false;
};

// The engine's own locks, taken on a descriptor of ours as a reader of the
// engine takes its shared lock (the pending byte for a moment, then the
// shared bytes). Locks of the open file description: they meet the engine's
// locks of every connection, this process's too. While the shared lock is
// held nobody can commit a write to the file. False when a writer is
// committing or holds the file: it may be tried again.
bool PrendiLetturaMotore(int fd);
void LasciaLetturaMotore(int fd);
// Whether another connection holds the engine's reserved lock: a write
// transaction in progress.
bool RiservatoDaAltri(int fd);

}  // namespace jet
