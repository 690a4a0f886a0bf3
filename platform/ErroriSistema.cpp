/*
 * Turns the error codes of the system, SQLite, libzip and libxlsxwriter into a cause, a path to
 * blame and an Italian sentence for the user. The classifiers take the code and the errno as
 * arguments and, where these cannot tell a file from its folder, ask the disk at that moment. The
 * builders join cause, path, number and description in an Errore, which is thrown or passed on.
 * The text functions then choose the sentence of the cause, or the plain description when no cause
 * was found. The errno must be saved right after the failing call, since nothing here reads the
 * global one.
 */
#include "platform/ErroriSistema.h"

#include <sqlite3.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

// A folder as the user reads it: without its final "/", the root excepted.
QString Mostrato(const QString& percorso) {
    // cleanPath works on the text alone: "/a/b/../c/" becomes "/a/c" without a look at the disk.
    QString p = QDir::cleanPath(percorso);
    return p.isEmpty() ? percorso : p;
}

// False also when nothing exists at the path, so callers test existence first wherever missing and
// read-only must be told apart. A link is followed to its target.
bool Scrivibile(const QString& percorso) {
    return ::access(QFile::encodeName(percorso).constData(), W_OK) == 0;
}

const QString kControllaDisco = QStringLiteral(
    "Il disco potrebbe essere guasto o scollegato: controllarlo e riprovare.");

// The device itself failed: a disk that fails, a stick pulled out.
bool GuastoDispositivo(int e) { return e == EIO || e == ENXIO || e == ENODEV; }

}  // namespace

// The texts carry no final full stop, because the builders below append ": " and the file. An
// errno without an entry keeps its number, as in "Errore di sistema n. 104", so it can still be
// looked up.
QString DescrizioneErrno(int numero) {
    switch (numero) {
        case ENOENT:
            return QStringLiteral("File o cartella inesistente");
        case ENOTDIR:
            return QStringLiteral("Non è una cartella");
        case EISDIR:
            return QStringLiteral("È una cartella");
        case EEXIST:
            return QStringLiteral("Il file esiste già");
        case ENOSPC:
            return QStringLiteral("Spazio esaurito sul disco");
        case EDQUOT:
            return QStringLiteral("Quota disco superata");
        case EFBIG:
            return QStringLiteral("File troppo grande");
        case EACCES:
            return QStringLiteral("Permesso negato");
        case EPERM:
            return QStringLiteral("Operazione non permessa");
        case EROFS:
            return QStringLiteral("Disco di sola lettura");
        case EIO:
            return QStringLiteral("Errore di input/output");
        case ENXIO:
        case ENODEV:
            return QStringLiteral("Dispositivo non disponibile");
        case ENAMETOOLONG:
            return QStringLiteral("Nome di file troppo lungo");
        case EBUSY:
            return QStringLiteral("File o dispositivo occupato");
        case ETXTBSY:
            return QStringLiteral("File in uso");
        case EMLINK:
            return QStringLiteral("Troppi collegamenti");
        case EXDEV:
            return QStringLiteral("Il file si trova su un altro disco");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("Troppi file aperti");
        case ENOMEM:
            return QStringLiteral("Memoria esaurita");
        case EINVAL:
            return QStringLiteral("Argomento non valido");
        default:
            return QStringLiteral("Errore di sistema n. ") + QString::number(numero);
    }
}

// Coarser than the causes: ENOENT gives 53 whether the file or its folder is missing, and EBUSY
// falls into the default 75 although it has a cause of its own. Code that must tell these apart
// has to look at the cause, not at the number.
long NumeroErroreFile(int numero) {
    switch (numero) {
        case ENOENT:
            return 53;
        case ENOTDIR:
            return 76;
        case EEXIST:
            return 58;
        case ENOSPC:
        case EDQUOT:
            return 61;
        case EACCES:
        case EPERM:
        case EROFS:
            return 70;
        case EIO:
        case ENXIO:
        case ENODEV:
            return 57;
        default:
            return 75;
    }
}

// The path returned is the one to blame, not always the file: a new "/a/b.txt" refused by its
// folder with EACCES gives CartellaNonScrivibile and "/a". The out parameter may be null;
// otherwise it is always set, and emptied when no cause is found.
GuastoSistema GuastoScrittura(int e, const QString& file, QString* percorso) {
    const QFileInfo info(file);
    const QString cartella = info.absolutePath();
    QString nominato = file;
    GuastoSistema g = GuastoSistema::Nessuno;
    switch (e) {
        case ENOSPC:
        case EDQUOT:
            g = GuastoSistema::DiscoPieno;
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            // The file refuses when it is there and not writable; else the
            // folder refuses a new file, or a rename into it.
            if ((info.exists() || info.isSymLink()) && !info.isDir() && !Scrivibile(file)) {
                g = GuastoSistema::FileNonScrivibile;
            } else {
                // Also reached when the file exists and is writable: replacing it by a rename
                // changes the folder's entries, so the folder's permission decides.
                g = GuastoSistema::CartellaNonScrivibile;
                nominato = cartella;
            }
            break;
        case ENOENT:
        case ENOTDIR:
            // The errno is the same for a missing file and a missing folder, so the folder is
            // looked at. With "/a/b.txt/c.txt", where b.txt is a plain file, "/a/b.txt" is no
            // folder and is the one named.
            if (!QFileInfo(cartella).isDir()) {
                g = GuastoSistema::CartellaMancante;
                nominato = cartella;
            } else {
                g = GuastoSistema::FileMancante;
            }
            break;
        case EBUSY:
        case ETXTBSY:
            g = GuastoSistema::FileInUso;
            break;
        default:
            if (GuastoDispositivo(e)) g = GuastoSistema::ScritturaFallita;
            break;
    }
    if (percorso) *percorso = g == GuastoSistema::Nessuno ? QString() : nominato;
    return g;
}

// Permission errors get no cause here, unlike in writing: EACCES on "/a/b" gives Nessuno, and the
// user reads the description "Permesso negato: /a/b".
GuastoSistema GuastoLettura(int e, const QString& file, QString* percorso) {
    GuastoSistema g = GuastoSistema::Nessuno;
    QString nominato = file;
    if (GuastoDispositivo(e)) {
        g = GuastoSistema::LetturaFallita;
    } else if (e == ENOENT || e == ENOTDIR) {
        const QString cartella = QFileInfo(file).absolutePath();
        if (QFileInfo(cartella).isDir()) {
            g = GuastoSistema::FileMancante;
        } else {
            g = GuastoSistema::CartellaMancante;
            nominato = cartella;
        }
    } else if (e == EBUSY || e == ETXTBSY) {
        g = GuastoSistema::FileInUso;
    }
    if (percorso) *percorso = g == GuastoSistema::Nessuno ? QString() : nominato;
    return g;
}

// For operations on a folder itself. No path is handed back, as the folder the caller worked on is
// the one to blame.
GuastoSistema GuastoCartella(int e) {
    switch (e) {
        case ENOSPC:
        case EDQUOT:
            return GuastoSistema::DiscoPieno;
        case EACCES:
        case EPERM:
        case EROFS:
            return GuastoSistema::CartellaNonScrivibile;
        case ENOENT:
        case ENOTDIR:
            return GuastoSistema::CartellaMancante;
        default:
            return GuastoSistema::Nessuno;
    }
}

// Wants SQLite's extended code. The low byte is the primary code: SQLITE_IOERR_READ is 266, and
// 266 & 0xff is 10, SQLITE_IOERR. Given the bare primary code, the inner switch could not
// recognise a read and would report a failed write.
GuastoSistema GuastoMotore(int rc, int e, const QString& file, QString* percorso) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
            if (percorso) *percorso = file;
            return GuastoSistema::DiscoPieno;
        case SQLITE_IOERR:
            // A write or sync that the disk refused for want of room; any
            // other is the device failing to read the file or to write it,
            // as the extended code tells, whatever errno the engine kept.
            if (e == ENOSPC || e == EDQUOT) return GuastoScrittura(e, file, percorso);
            // Memory ran out, not the device. This leaves the outer switch for the common end,
            // which clears the path; otherwise the user would be told to check the disk.
            if (rc == SQLITE_IOERR_NOMEM) break;
            if (percorso) *percorso = file;
            switch (rc) {
                case SQLITE_IOERR_READ:
                case SQLITE_IOERR_SHORT_READ:
                case SQLITE_IOERR_FSTAT:
                case SQLITE_IOERR_ACCESS:
                case SQLITE_IOERR_SEEK:
                case SQLITE_IOERR_MMAP:
                    return GuastoSistema::LetturaFallita;
                default:
                    return GuastoSistema::ScritturaFallita;
            }
        case SQLITE_CANTOPEN: {
            // Its journal, beside it, could not be made. The engine keeps the
            // errno of its last try (a read-only open of the journal that is
            // not there: ENOENT), so the folder and the file are asked.
            const QFileInfo info(file);
            const QString cartella = info.absolutePath();
            GuastoSistema g = GuastoSistema::Nessuno;
            QString nominato = cartella;
            // The missing folder must be tested first: Scrivibile is false for it too, and it
            // would pass for a read-only one.
            if (!QFileInfo(cartella).isDir()) {
                g = GuastoSistema::CartellaMancante;
            } else if (!Scrivibile(cartella)) {
                g = GuastoSistema::CartellaNonScrivibile;
            } else if (info.exists() && !Scrivibile(file)) {
                g = GuastoSistema::FileNonScrivibile;
                nominato = file;
            } else {
                // Folder and file raise no objection, so the errno is the only clue left.
                return GuastoScrittura(e, file, percorso);
            }
            if (percorso) *percorso = nominato;
            return g;
        }
        default:
            break;
    }
    if (percorso) percorso->clear();
    return GuastoSistema::Nessuno;
}

// The errno counts only for the file operations listed. For other codes, such as a damaged
// archive, it may be left over from an earlier call and is ignored.
GuastoSistema GuastoZip(int zip, int e, const QString& file, QString* percorso) {
    switch (zip) {
        case ZIP_ER_RENAME:
        case ZIP_ER_CLOSE:
        case ZIP_ER_WRITE:
        case ZIP_ER_OPEN:
        case ZIP_ER_TMPOPEN:
        case ZIP_ER_REMOVE:
            return GuastoScrittura(e, file, percorso);
        default:
            if (percorso) percorso->clear();
            return GuastoSistema::Nessuno;
    }
}

// Same rule as for the zip: the errno is consulted only when creating or packing the workbook
// failed.
GuastoSistema GuastoFoglio(int lxw, int e, const QString& file, QString* percorso) {
    switch (lxw) {
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
            return GuastoScrittura(e, file, percorso);
        default:
            if (percorso) percorso->clear();
            return GuastoSistema::Nessuno;
    }
}

// The description names the file as given, while the path may name its folder. ENOSPC on
// "/a/b.xlsx" gives number 61, "Spazio esaurito sul disco: /a/b.xlsx" and DiscoPieno.
Errore ErroreScrittura(int e, const QString& file) {
    QString nominato;
    const GuastoSistema g = GuastoScrittura(e, file, &nominato);
    return Errore(NumeroErroreFile(e), DescrizioneErrno(e) + QStringLiteral(": ") + file, g,
                  nominato);
}

// Differs from the write builder only in the classifier, hence in cause and path; number and
// description are the same for the same errno.
Errore ErroreLetturaFile(int e, const QString& file) {
    QString nominato;
    const GuastoSistema g = GuastoLettura(e, file, &nominato);
    return Errore(NumeroErroreFile(e), DescrizioneErrno(e) + QStringLiteral(": ") + file, g,
                  nominato);
}

void SollevaErroreFile(int e, const QString& file) { throw ErroreScrittura(e, file); }

void SollevaErroreLetturaFile(int e, const QString& file) { throw ErroreLetturaFile(e, file); }

// Empty for Nessuno, so callers need a text of their own for that case.
QString TestoGuasto(GuastoSistema guasto, const QString& percorso) {
    const QString p = Mostrato(percorso);
    switch (guasto) {
        case GuastoSistema::DiscoPieno:
            // Without a path the sentence would break off after "il file", so it speaks of the
            // disk alone.
            if (percorso.isEmpty())
                return QStringLiteral(
                    "Disco pieno: non c'è spazio per scrivere sul disco. "
                    "Liberare spazio sul disco e riprovare.");
            // A full disk may be reported on a folder or on a file, and the disk is asked which. A
            // path that does not exist reads as a file.
            return (QFileInfo(percorso).isDir()
                        ? QStringLiteral("Disco pieno: non c'è spazio per scrivere nella cartella ")
                        : QStringLiteral("Disco pieno: non c'è spazio per scrivere il file ")) +
                   p + QStringLiteral(". Liberare spazio sul disco e riprovare.");
        case GuastoSistema::CartellaNonScrivibile:
            return QStringLiteral("Impossibile scrivere nella cartella ") + p +
                   QStringLiteral(": la cartella è di sola lettura oppure protetta da scrittura.");
        case GuastoSistema::FileNonScrivibile:
            return QStringLiteral("Impossibile scrivere il file ") + p +
                   QStringLiteral(": il file è di sola lettura oppure protetto da scrittura.");
        case GuastoSistema::CartellaMancante:
            return QStringLiteral("Impossibile trovare la cartella ") + p +
                   QStringLiteral(": potrebbe essere stata spostata, rinominata o eliminata.");
        case GuastoSistema::FileMancante:
            return QStringLiteral("Impossibile trovare il file ") + p +
                   QStringLiteral(": potrebbe essere stato spostato, rinominato o eliminato.");
        case GuastoSistema::FileInUso:
            return QStringLiteral("Il file ") + p +
                   QStringLiteral(" è già in uso oppure bloccato da un'altra applicazione.");
        case GuastoSistema::LetturaFallita:
            return QStringLiteral("Errore di lettura sul disco: il dispositivo non è riuscito a "
                                  "leggere il file ") +
                   p + QStringLiteral(". ") + kControllaDisco;
        case GuastoSistema::ScritturaFallita:
            return QStringLiteral("Errore di scrittura sul disco: il dispositivo non è riuscito a "
                                  "scrivere il file ") +
                   p + QStringLiteral(". ") + kControllaDisco;
        case GuastoSistema::Nessuno:
            break;
    }
    return QString();
}

QString TestoErrore(const Errore& e) {
    return e.Guasto == GuastoSistema::Nessuno ? e.Description : TestoGuasto(e.Guasto, e.Percorso);
}

// For a save that goes through a temporary file: the error then names the file the user chose.
void NominaFileUtente(Errore& e, const QString& temporaneo, const QString& file) {
    // Replacing an empty string would insert the file's name between all the characters of the
    // description.
    if (temporaneo.isEmpty()) return;
    // The words name it, and so does the description, with a cause or not.
    if (e.Guasto != GuastoSistema::Nessuno &&
        QFileInfo(e.Percorso).absoluteFilePath() == QFileInfo(temporaneo).absoluteFilePath())
        e.Percorso = file;
    // Plain text replacement: it finds the temporary name only as spelled in the description.
    // "Spazio esaurito sul disco: /d/x.tmp" becomes "Spazio esaurito sul disco: /d/x.xlsx".
    e.Description.replace(temporaneo, file);
}
