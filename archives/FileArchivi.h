#pragma once
// File operations of the archive manager that never replace an existing
// file: a copy is written to a private file of the target folder, synced, and
// then given its name; a rename refuses a name that is taken. Failures raise
// Errore with the number of the file error and the path.

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/ErroriSistema.h"
#include "platform/FileSostitutivo.h"
#include "platform/jet/jet.h"

// Copies the archive file to a new file (mode `modo`) as one consistent
// state of it (CopiaArchivioCoerente; 3045 when that cannot be had); 58 when
// the name is taken. A folder whose disk has no room for the copy is refused
// before anything is written (61, the disk full naming the new file). With
// atteso, only that file is copied (3025 when the path names another).
void CopiaFileNuovo(const QString& sorgente, const QString& destinazione, mode_t modo,
                    const jet::FileArchivio& atteso = {});
// The same copy into a new private file for destinazione, complete and
// synced, which takes the name only by its Collega (a conversion fills it
// first); the errors as CopiaFileNuovo's.
std::unique_ptr<FileSostitutivo> CopiaPrivata(const QString& sorgente, const QString& destinazione,
                                              mode_t modo, const jet::FileArchivio& atteso = {});

// Copies the archive's file into the open file fd (from its start) as one
// consistent state of it (jet::LetturaCoerente): another user's commit is
// waited for, a write of theirs in progress is not copied, and their saves
// wait for the copy alone. 3045 when no such state can be had. 0, or the
// errno of the failing read (*lettura true) or write; ECANCELED when
// `fermato` says so between two steps of 64 MB. With atteso, the file copied
// is that one: 3025 (jet::err::ArchivioSpostato) when the path no longer
// names it, before a byte is copied.
int CopiaArchivioCoerente(const QString& archivio, int fd, bool* lettura = nullptr,
                          const std::function<bool()>& fermato = {},
                          const jet::FileArchivio& atteso = {});
// The free bytes of the disk that holds the folder for this user; -1 when
// it cannot be told.
qint64 SpazioLibero(const QString& cartella);
// The bytes a copy of the file needs on a disk: its size and a margin for the
// file system's own blocks.
qint64 SpazioPerCopia(const QString& file);

// A private copy of the archive in one consistent state (CopiaArchivioCoerente)
// in the first of the folders whose disk has room for it, checked before
// copying (a folder that takes no new file, or fills up meanwhile, gives way
// to the next). 3045 as CopiaArchivioCoerente raises it.
struct CopiaDiLavoro {
    // Complete and closed (a private file of the folder, owner-only, removed
    // when it goes); null on failure.
    std::unique_ptr<FileSostitutivo> File;
    // The errno of the failure, ENOSPC when SenzaSpazio.
    int Errore = 0;
    // The failure was reading the archive.
    bool Lettura = false;
    // The folders with room for it, if any, took no file.
    bool SenzaSpazio = false;
    // The bytes it needs.
    qint64 Necessari = 0;
};
CopiaDiLavoro CopiaDoveCeSpazio(const QString& archivio, const QStringList& cartelle,
                                const std::function<bool()>& fermato = {},
                                const jet::FileArchivio& atteso = {});

// The mode of a duplicate: the source's, with the owner's write permission
// added, when the source is a regular file of the user's own; else a new
// archive's (0600).
mode_t ModoCopia(const QString& sorgente);
// Gives the file a new name in its folder; 58 when the name is taken.
void RinominaArchivio(const QString& da, const QString& a);
// Deletes the archive file (and a stale journal left beside it).
void EliminaArchivio(const QString& percorso);

// Whether a file (a backup's entry) can be an archive by its first bytes
// (ComponenteZip::kInizioVoce of them, fewer only for a shorter file) and its
// size: a plain archive's header, with a page size the engine has and the
// pages it counts (when its writer kept the count) making the size; or a
// coded archive's first page, its salt and the cipher text after it, which
// look like random bytes, in a file of whole 1024-byte pages (all a coded
// archive shows without its code).
bool FormatoArchivio(const QByteArray& inizio, qint64 dimensione);
