#pragma once
// Backup copies: a zip file with one entry, the archive under its name
// without extension. Made into the backup folder or to any destination, with
// the date of the copy recorded in the archive that was copied.

#include <QString>

// The copy of the closed archive into db_DirCopie (created when missing) as
// its name without extension followed by db_BackupExt. With bChiedi False
// nothing is asked and success is not announced; failures are.
void CopiaSicurezza(const QString& percorso, bool bChiedi, const QString& codice);
// The copy of the archive sorgente into the zip file destinazione.
void CopiaArchivio(const QString& sorgente, const QString& destinazione, bool bChiedi,
                   const QString& codice);
// Writes DataUltimaCopia into the archive; silently nothing when it cannot.
void RegistraDataCopia(const QString& percorso, const QString& codice);

// The texts of the zip component's failures, from its result and the errno
// behind it: writing the backup `destinazione` of the archive `sorgente`
// (the cause in words naming its file, the component's number after it; a
// device that fails reading the archive names the archive), extracting into
// the archives' folder `cartella`.
QString TestoErroreCopia(int risultato, int erroreSistema, const QString& destinazione,
                         const QString& sorgente);
QString TestoErroreRecupero(int risultato, int erroreSistema, const QString& cartella);
// What a restore made: the new archive `nome` of the archives' folder
// `cartella` (with its final "/"), beside the one of the copy's own name
// `nomeCopia` when that was taken, and the question whether to open it.
QString TestoCopiaRecuperata(const QString& cartella, const QString& nome,
                             const QString& nomeCopia);
