#pragma once
// The file an export writes: a temporary file of its own beside the target,
// which takes the target's name only once it is complete. An existing file
// is thus replaced by a finished export alone, and a failed or empty one
// leaves neither a partial file nor a changed target behind.

#include <QString>
#include <memory>

class FileSostitutivo;

class FileEsportazione {
public:
    // privato: the target stays readable by the user alone, whatever the
    // mode of a file it replaces (a workbook in the program's private
    // temporary folder); so does every export of a coded archive's rows,
    // which are in clear there (DatiRiservati, platform/FileSostitutivo.h).
    explicit FileEsportazione(const QString& destinazione, bool privato = false);
    // Removes the temporary file unless it became the target.
    ~FileEsportazione();
    FileEsportazione(const FileEsportazione&) = delete;
    FileEsportazione& operator=(const FileEsportazione&) = delete;

    // Checks the target and creates the temporary file; false after telling
    // the user why not (the target's path, a line break and the cause).
    bool Crea();

    QString Destinazione() const { return destinazione_; }
    QString Temporaneo() const { return temporaneo_; }

    // Gives the complete temporary file the target's name, with its mode
    // (ModoFileUtente: that of a file of the user's own it replaces, else
    // the user's default one) once it is synced and closed
    // (platform/FileSostitutivo.h). Errore naming the target on failure, and
    // then the target is as it was.
    void Sostituisci();

private:
    std::unique_ptr<FileSostitutivo> file_;
    QString destinazione_;
    QString temporaneo_;
    bool privato_;
    bool sostituito_ = false;
    unsigned long inode_ = 0;  // the temporary file as made
};
