#pragma once
// Backup copies: a zip file with one entry, the archive under its name
// without extension. Made into the backup folder or to any destination, with
// the date of the copy recorded in the archive that was copied.

#include <QString>

#include "platform/jet/jet.h"

// The copy of the closed archive into db_DirCopie (created when missing) as
// its name without extension followed by db_BackupExt. With bChiedi False
// nothing is asked and success is not announced; failures are.
void CopiaSicurezza(const QString& percorso, bool bChiedi, const QString& codice,
                    const jet::FileArchivio& file = {});
// The copy of the archive sorgente into the zip file destinazione. What is
// copied, and then dated, is the file the path named when the archive was
// open (file), else when the copy began: a file another program puts at the
// path (a sync client's rename) is neither zipped as the user's backup nor
// dated; the moved archive's message says so, and nothing is written.
void CopiaArchivio(const QString& sorgente, const QString& destinazione, bool bChiedi,
                   const QString& codice, const jet::FileArchivio& file = {});
// The largest the zip of an archive of that many bytes can be: what a
// destination's disk must take as one file.
qint64 DimensioneMassimaCopia(qint64 archivio);
// Why the backup of sorgente (an archive of that many bytes) into
// destinazione cannot be made, said before it starts: the zip could pass the
// largest file the destination's disk takes (a FAT disk's 4 GiB - 1), the
// limit named; "" when it fits.
QString TestoOltreIlLimite(const QString& sorgente, const QString& destinazione,
                           qint64 dimensioneArchivio);
// Writes DataUltimaCopia into the archive (only into file, when given);
// silently nothing when it cannot.
void RegistraDataCopia(const QString& percorso, const QString& codice,
                       const jet::FileArchivio& file = {});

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
