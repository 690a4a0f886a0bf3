#pragma once
// The system's errors in one table: errno values, the database engine's
// result codes, libzip's and libxlsxwriter's errors, read as the failure a
// user can mend (GuastoSistema: a full disk, a folder or a file that cannot be
// written, a file or a folder that is missing, a file in use) and told in
// Italian with the user's own file or folder named, never a temporary name
// nor a library's English text. Every writer of the program reports through
// it, and the error report (GestioneErrore) shows those words first.

#include <QString>

#include "platform/errore.h"

// The Italian description of an errno value.
QString DescrizioneErrno(int numero);
// The program's numbered file error for an errno value: 53 file not found,
// 76 path not found, 58 file already there, 61 disk full, 70 permission
// denied, 57 input/output, 75 any other.
long NumeroErroreFile(int numero);

// The failure behind errno e, met while writing the file `file` (creating it
// or a temporary file beside it, writing it, renaming into its place), and in
// *percorso what to name: the folder when the folder is what refuses or is
// missing, else the file. Nessuno for an errno that is none of them.
GuastoSistema GuastoScrittura(int e, const QString& file, QString* percorso);
// The same for a read of `file`: the device failing (EIO, ENXIO, ENODEV),
// the file or its folder missing, the file in use.
GuastoSistema GuastoLettura(int e, const QString& file, QString* percorso);
// The same for a new file made in a folder: the folder is what to name.
GuastoSistema GuastoCartella(int e);
// The same for a result code of the database engine (extended or not) and
// the errno behind it (sqlite3_system_errno, kept for SQLITE_IOERR and
// SQLITE_CANTOPEN), met reading or writing the archive `file`: SQLITE_FULL
// is a full disk whatever the errno, SQLITE_IOERR one with ENOSPC or EDQUOT
// and else the device failing to read the file (the extended codes of a
// read) or to write it (every other), and
// SQLITE_CANTOPEN (its journal not made) by what the folder and the file
// now are, else by the errno.
GuastoSistema GuastoMotore(int rc, int e, const QString& file, QString* percorso);
// libzip's ZIP_ER_* with the errno behind it, met writing `file`.
GuastoSistema GuastoZip(int zip, int e, const QString& file, QString* percorso);
// libxlsxwriter's lxw_error with the errno behind it, met writing `file`.
GuastoSistema GuastoFoglio(int lxw, int e, const QString& file, QString* percorso);

// The error of a write of `file` that failed with errno e: the file error's
// number (NumeroErroreFile), the description of e and the failure in words.
Errore ErroreScrittura(int e, const QString& file);
[[noreturn]] void SollevaErroreFile(int e, const QString& file);
// The same for a read of `file` that failed (GuastoLettura).
Errore ErroreLetturaFile(int e, const QString& file);
[[noreturn]] void SollevaErroreLetturaFile(int e, const QString& file);

// The words of a failure: what cannot be done, on which file or folder, and,
// where the user can, what to do.
QString TestoGuasto(GuastoSistema guasto, const QString& percorso);
// An error in words: TestoGuasto when it has a failure of the system, else
// its description.
QString TestoErrore(const Errore& e);
// An error that names the temporary file `temporaneo` (one a writer puts
// beside the user's file and renames into its place), in its failure or its
// description, names `file` instead.
void NominaFileUtente(Errore& e, const QString& temporaneo, const QString& file);
