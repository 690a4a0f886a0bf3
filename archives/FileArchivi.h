#pragma once
// File operations of the archive manager that never replace an existing
// file: a copy is written to a private file of the target folder, synced, and
// then given its name; a rename refuses a name that is taken. Failures raise
// Errore with the number of the file error and the path.

#include <sys/types.h>

#include <QString>

// Copies the file to a new file (mode `modo`); 58 when the name is taken.
void CopiaFileNuovo(const QString& sorgente, const QString& destinazione, mode_t modo);
// The source's mode with the owner's write permission added.
mode_t ModoCopia(const QString& sorgente);
// Gives the file a new name in its folder; 58 when the name is taken.
void RinominaArchivio(const QString& da, const QString& a);
// Deletes the archive file (and a stale journal left beside it).
void EliminaArchivio(const QString& percorso);

// Gives a complete file a second name, refusing a taken one: 0, or errno
// (EEXIST when the name is taken). On a file system without hard links the
// file is moved instead, so the first name may be gone afterwards.
int CollegaNome(const QString& file, const QString& nome);

// Whether the file can be an archive by its first bytes: the plain database
// header, or the whole pages of a coded archive (which shows nothing else
// without its code).
bool FormatoArchivio(const QString& percorso);

// The Italian description of an errno value.
QString DescrizioneErrno(int numero);
// Raises the errno value as the numbered file error of the program (53 not
// found, 58 taken, 61 disk full, 70 no rights, 75 any other...), its
// description followed by the path.
[[noreturn]] void SollevaErroreFile(int numero, const QString& percorso);
