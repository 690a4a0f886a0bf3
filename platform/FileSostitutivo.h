#pragma once
// The program's one private file: every file it writes in the place of
// another, under a new name, or as a working copy, is one of these. It is
// new (O_CREAT | O_EXCL under a hidden name nobody can guess, never through
// a link), owner-only from its creation, written, given its final mode,
// synced and closed with both results checked, renamed into place, and the
// folder's entries synced, checked too. A step that fails is a failed
// write: the caller tells it naming the user's file, the private file is
// removed and, up to the rename, the target stays as it was.
//
// Its writer holds a lock on it for as long as it lives (an open file
// description's lock, F_OFD_SETLK, on one byte past the engine's and the
// archives' own lock bytes): a private file that nobody holds was left by a
// writer that is gone (killed, or ended while its disk did not answer), and
// RimuoviFileAbbandonati removes it. Every private name holds "zoqtmp"
// followed by its random part, which no other file of the user's is taken for.
//
// Files that a library writes by their name (the engine's copies) are made
// and held by the functions at the end (CreaNominato), and the free
// functions below serve them.
//
// Every result is 0 or the errno of the step that failed. A file system that
// cannot sync at all (fsync gives EINVAL or ENOTSUP) has nothing to wait for:
// that is no failure.

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class FileSostitutivo {
public:
    // A new file for `destinazione`, in its folder, named `prefisso` (a
    // hidden name such as ".zoq-copia-"), "zoqtmp" and six random
    // characters.
    FileSostitutivo(const QString& destinazione, const QString& prefisso);
    // A working file of the folder that takes no other name (a copy to
    // compress, an entry extracted to be linked elsewhere).
    struct NellaCartella {
        QString cartella;
    };
    FileSostitutivo(const NellaCartella& cartella, const QString& prefisso);
    // Removes the private file unless it took its name.
    ~FileSostitutivo();
    FileSostitutivo(const FileSostitutivo&) = delete;
    FileSostitutivo& operator=(const FileSostitutivo&) = delete;

    // -1 when it could not be made (ErroreCreazione() is the errno), or once
    // it is closed.
    int fd() const { return fd_; }
    int ErroreCreazione() const { return errore_; }
    QString Percorso() const;
    QString Destinazione() const { return destinazione_; }
    // The name through which a library that opens its file by name writes
    // this very file (/proc/self/fd/N), never another put in its place; the
    // file's own name where the system has no such names. Empty once closed.
    QString PercorsoDescrittore() const;

    // Writes all n bytes at the file's position.
    int Scrivi(const char* dati, qint64 n);
    // Closes the file without a sync (a working copy, removed afterwards);
    // the file and its lock stay.
    int Chiudi();
    // The complete file: its mode `modo`, synced and closed.
    int Concludi(mode_t modo);
    // After Concludi: the target's name, over the file that had it, and the
    // folder synced. Rinominato() tells whether the target already has the
    // new file when the folder's sync fails.
    int Sostituisci();
    bool Rinominato() const { return rinominato_; }
    // After Concludi: the target's name when no file has it (EEXIST when
    // one has), and the folder synced.
    int Collega();
    // Closes and removes the private file now.
    void Rimuovi();

private:
    struct Esatto {};
    // Made under exactly that name (CreaNominato).
    FileSostitutivo(const QString& percorso, Esatto);
    void Crea(const QString& cartella, const QString& prefisso);
    bool Blocca();
    void Lascia();
    friend struct RegistroPrivati;
    friend int CreaNominato(const QString& percorso);
    friend int RinominaNominato(const QString& da, const QString& a, mode_t modo);

    QString destinazione_;
    QByteArray percorso_;
    int fd_ = -1;
    int blocco_ = -1;  // the descriptor that holds the lock until the file goes
    int errore_ = 0;
    bool rinominato_ = false;
};

// Takes a private file's writer's lock on its open descriptor (held until
// the last descriptor of that open file goes; nothing but the system call):
// false when someone else holds the file.
bool BloccaComeScrittore(int fd);

// The mode a file that replaces `destinazione` takes: that of the file it
// replaces when lstat shows a regular file of the user's own, else `nuovo`
// (a link, a file someone else put there, nothing there).
mode_t ModoSostituito(const QString& destinazione, mode_t nuovo);

// Whether the files written now hold a coded archive's rows in clear: the
// program tells it (the open archive), and every export and print to file
// is then for its owner alone.
void ImpostaDatiRiservati(std::function<bool()> riservati);
bool DatiRiservati();
// The mode of an export or a print to file that replaces `destinazione`:
// 0600 while DatiRiservati, else ModoSostituito with the mode a new file of
// the user's gets (0666 less the umask).
mode_t ModoFileUtente(const QString& destinazione);

// Syncs the open file and closes it (closed in every outcome).
int SincronizzaEChiudi(int fd);
// While it lives, the pages written into the open file fd (by this process,
// through any descriptor) are handed to the disk every little while, so
// that the sync that concludes a large file finds little left to wait for.
// It only starts their writing out, which takes no failure from the file's
// record: the concluding sync still tells every write the disk refused.
class ScritturaAnticipata {
public:
    explicit ScritturaAnticipata(int fd);
    ~ScritturaAnticipata();
    ScritturaAnticipata(const ScritturaAnticipata&) = delete;
    ScritturaAnticipata& operator=(const ScritturaAnticipata&) = delete;

private:
    struct Stato;
    std::unique_ptr<Stato> s_;
};
// Closes the file: a close that reports a failed write is one (EINTR leaves
// it closed on Linux).
int ChiudiFile(int fd);
// Opens the file by its name and SincronizzaEChiudi.
int SincronizzaFile(const QString& percorso);
// Syncs a folder's entries (a rename or a new name in it).
int SincronizzaCartella(const QString& cartella);
// Renames `da` over `a` (same folder) and syncs the folder.
int RinominaSopra(const QString& da, const QString& a);
// Renames `da` to `a` (same folder), refusing a taken name (EEXIST), and
// syncs the folder; *rinominato tells whether the rename was done when the
// folder's sync fails.
int RinominaNuovo(const QString& da, const QString& a, bool* rinominato = nullptr);
// Gives the complete file `da` the second name `a`, refusing a taken one
// (EEXIST), and syncs the folder. On a file system without hard links the
// file is moved instead (RinominaNuovo), so `da` may be gone afterwards.
int CollegaNuovo(const QString& da, const QString& a);

// A private file that a library writes by its name: made under exactly
// that name (O_CREAT | O_EXCL | O_NOFOLLOW, 0600) and held, locked, by the
// process until RinominaNominato or RimuoviNominato (or until its name no
// longer holds it). Returns a descriptor of the file for the caller to
// close, or -errno.
int CreaNominato(const QString& percorso);
// Its mode `modo`, then renamed over `a` (RinominaSopra); it is let go.
int RinominaNominato(const QString& da, const QString& a, mode_t modo);
// Removed and let go.
void RimuoviNominato(const QString& percorso);

// Whether the name is that of one of the program's private files.
bool NomeFilePrivato(const QString& nome);
// Removes from the folder the private files their writers left: regular
// files of the user's own under a private name that no writer holds, in
// this process or another (a live one of another user or instance is never
// touched), with an engine's journal left beside one. Returns their names.
QStringList RimuoviFileAbbandonati(const QString& cartella);
