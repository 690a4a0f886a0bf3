// The whole file of an archive as one state of it, for the copies that read
// it byte for byte (backups, duplicates) while other users may be writing.

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "platform/jet/interno.h"

namespace jet {

namespace {

// The file the path names now is the one open on fd.
bool StessoFileDelPercorso(int fd, const QString& percorso) {
    struct stat aperto {
    }, ora{};
    return ::fstat(fd, &aperto) == 0 &&
           ::stat(QFile::encodeName(percorso).constData(), &ora) == 0 &&
           aperto.st_dev == ora.st_dev && aperto.st_ino == ora.st_ino;
}

QString TestoScritturaInterrotta(const QString& archivio) {
    return QStringLiteral("Impossibile copiare l'archivio ") + archivio +
           QStringLiteral(
               ": è rimasto con una scrittura interrotta (il programma che lo scriveva è stato "
               "chiuso prima di finire), che solo la sua apertura può completare, con il "
               "codice d'accesso se l'archivio ne ha uno. Aprire l'archivio, poi ripetere la "
               "copia.");
}

}  // namespace

LetturaCoerente::LetturaCoerente(const QString& archivio, const FileArchivio& atteso) {
    const QString percorso = QFileInfo(archivio).absoluteFilePath();
    // An exclusive user holds the file for as long as it has it open: no
    // wait would help.
    if (BloccatoEsclusivo(percorso)) Solleva(err::FileBloccato, archivio);
    int volte = 0, ripristini = 0, sostituzioni = 0;
    for (;;) {
        auto d = std::make_unique<DescrittoreFile>(percorso);
        if (d->fd() < 0) {
            errore_ = d->erroreApertura();
            if (atteso.Esiste && errore_ == ENOENT) Solleva(err::ArchivioSpostato, archivio);
            return;
        }
        struct stat st {};
        if (::fstat(d->fd(), &st) != 0) {
            errore_ = errno;
            return;
        }
        if (!S_ISREG(st.st_mode)) {
            errore_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            return;
        }
        // Another program's file put in the archive's place is not copied
        // as the archive.
        if (atteso.Esiste && FileArchivio{quint64(st.st_dev), quint64(st.st_ino), true} != atteso)
            Solleva(err::ArchivioSpostato, archivio);
        if (!PrendiLetturaMotore(d->fd())) {
            // A writer commits, or holds the file: the wait of a statement.
            if (!AttendiBlocco(volte++)) Solleva(err::FileBloccato, archivio);
            continue;
        }
        // A compaction elsewhere may have put another file in the path's place.
        if (!StessoFileDelPercorso(d->fd(), percorso)) {
            LasciaLetturaMotore(d->fd());
            if (++sostituzioni > 16) Solleva(err::FileBloccato, archivio);
            continue;
        }
        // A journal with no writer at work: the file may be half written.
        if (JournalDaRipristinare(percorso) && !RiservatoDaAltri(d->fd())) {
            LasciaLetturaMotore(d->fd());
            if (++ripristini > 2) Solleva(err::FileBloccato, archivio);
            // Nobody at work on it: what only an opening can do with the
            // journal is told as such, not as a user holding the archive.
            if (!RipristinaJournal(percorso).giornale.empty())
                throw Errore(err::ScritturaInterrotta, TestoScritturaInterrotta(archivio),
                             GuastoSistema::Nessuno, archivio);
            continue;
        }
        // Nobody can change the file now, its size included.
        if (::fstat(d->fd(), &st) != 0) {
            errore_ = errno;
            LasciaLetturaMotore(d->fd());
            return;
        }
        dimensione_ = qint64(st.st_size);
        d_ = std::move(d);
        return;
    }
}

LetturaCoerente::~LetturaCoerente() {
    if (d_) LasciaLetturaMotore(d_->fd());
}

int LetturaCoerente::fd() const { return d_ ? d_->fd() : -1; }

}  // namespace jet
