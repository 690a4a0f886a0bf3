#pragma once
// The one way the program writes a file that takes the place of another, or
// a new name: a new private file in the target's folder (owner-only from its
// creation, made with O_CREAT | O_EXCL under a hidden name nobody can
// guess, never through a link), written, given its final mode, synced and
// closed with both results checked, renamed into place, and the folder's
// entries synced, checked too. A step that fails is a failed write: the
// caller tells it naming the user's file, the private file is removed and,
// up to the rename, the target stays as it was.
//
// Files that a library writes by their name (the engine's copies, the
// spreadsheet writer's workbook) use the free functions below on the private
// file they were given.
//
// Every result is 0 or the errno of the step that failed. A file system that
// cannot sync at all (fsync gives EINVAL or ENOTSUP) has nothing to wait for:
// that is no failure.

#include <sys/types.h>

#include <QByteArray>
#include <QString>

class FileSostitutivo {
public:
    // A new file for `destinazione`, in its folder, named `prefisso` (a
    // hidden name such as ".zoq-copia-") and six random characters.
    FileSostitutivo(const QString& destinazione, const QString& prefisso);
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

    // Writes all n bytes at the file's position.
    int Scrivi(const char* dati, qint64 n);
    // The complete file: its mode `modo`, synced and closed.
    int Concludi(mode_t modo);
    // After Concludi: the target's name, over the file that had it, and the
    // folder synced.
    int Sostituisci();
    // After Concludi: the target's name when no file has it (EEXIST when
    // one has), and the folder synced.
    int Collega();
    // Closes and removes the private file now.
    void Rimuovi();

private:
    QString destinazione_;
    QByteArray percorso_;
    int fd_ = -1;
    int errore_ = 0;
};

// The mode a file that replaces `destinazione` keeps: that of the file it
// replaces, else `nuovo`.
mode_t ModoSostituito(const QString& destinazione, mode_t nuovo);

// Syncs the open file and closes it (closed in every outcome).
int SincronizzaEChiudi(int fd);
// Opens the file by its name and SincronizzaEChiudi.
int SincronizzaFile(const QString& percorso);
// Syncs a folder's entries (a rename or a new name in it).
int SincronizzaCartella(const QString& cartella);
// Renames `da` over `a` (same folder) and syncs the folder.
int RinominaSopra(const QString& da, const QString& a);
// Gives the complete file `da` the second name `a`, refusing a taken one
// (EEXIST), and syncs the folder. On a file system without hard links the
// file is moved instead (renameat2 with RENAME_NOREPLACE), so `da` may be
// gone afterwards.
int CollegaNuovo(const QString& da, const QString& a);
