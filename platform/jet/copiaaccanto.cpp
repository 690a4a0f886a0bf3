// The copy of an open archive into a new private file beside it, and that
// file put in the place of another once complete: what compaction, repair
// and the change of access code write through.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "platform/ErroriSistema.h"
#include "platform/FileSostitutivo.h"
#include "platform/jet/interno.h"

namespace jet {

namespace {

// A file the layer writes beside the archive could not be made or renamed
// (errno e): the failure names the archive's folder, or the archive itself,
// never the private file.
[[noreturn]] void SollevaAccanto(int e, const QString& file, const QString& archivio) {
    QString nominato;
    const GuastoSistema g = GuastoScrittura(e, file, &nominato);
    if (g == GuastoSistema::Nessuno) Solleva(err::AccessoNegato, DescrizioneErrno(e));
    SollevaGuasto(g, nominato == file ? archivio : nominato);
}

}  // namespace

CopiaAttaccata::CopiaAttaccata(Connessione& c, const QString& file, const QByteArray& codice,
                               const char* schema)
    : c_(c), file_(file), schema_(schema) {
    atteso_ = double(ValorePragma(c, "PRAGMA page_count") - ValorePragma(c, "PRAGMA freelist_count")) *
              double(ValorePragma(c, "PRAGMA page_size"));
    // The connection may not create files: ATTACH opens an empty one, made
    // here, private, and never through a link or over a file already there.
    // The descriptor stays open until the copy is synced: a write of the
    // engine's that fails on its way to the disk is told by its fsync.
    // It is a private file of the program's (platform/FileSostitutivo.h),
    // held as such until it is renamed or removed.
    const QByteArray nome = QFile::encodeName(file);
    struct stat fatto {};
    fd_ = CreaNominato(file);
    if (fd_ < 0) SollevaAccanto(-fd_, file, c.percorso);
    ::fstat(fd_, &fatto);
    bool attaccata = false;
    try {
        Istruzione a = c.prepara(QStringLiteral("ATTACH DATABASE ? AS ") + schema_, false);
        a.lega(1, file);
        a.passo();
        attaccata = true;
        // The engine opened it by its name: still the file made here, not
        // one put in its place meanwhile.
        struct stat ora {};
        if (::lstat(nome.constData(), &ora) != 0 || !S_ISREG(ora.st_mode) ||
            ora.st_dev != fatto.st_dev || ora.st_ino != fatto.st_ino)
            Solleva(err::AccessoNegato, file);
        // Its code before its first page is written.
        const QByteArray s = schema_.toUtf8();
        const int rc = ImpostaCodice(c.db, s.constData(), codice);
        if (rc != SQLITE_OK) c.errore(rc, Operazione::Altro);
    } catch (...) {
        if (attaccata) {
            const QByteArray detach = QByteArrayLiteral("DETACH DATABASE ") + schema_.toUtf8();
            sqlite3_exec(c.db, detach.constData(), nullptr, nullptr, nullptr);
        }
        ::close(fd_);
        RimuoviNominato(file);
        throw;
    }
    // The copy is a new private file that replaces nothing until it is
    // complete and synced: it needs no journal on disk and no sync of its
    // own (a defensive connection takes no journal_mode=OFF: the journal
    // stays in memory).
    const QByteArray pragma = QByteArrayLiteral("PRAGMA ") + schema_.toUtf8() +
                              QByteArrayLiteral(".journal_mode=MEMORY; PRAGMA ") + schema_.toUtf8() +
                              QByteArrayLiteral(".synchronous=OFF");
    sqlite3_exec(c.db, pragma.constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(c.db, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
}

CopiaAttaccata::~CopiaAttaccata() {
    Stacca();
    // Detached first: no lock of the engine's on the file goes with it.
    if (fd_ >= 0) ::close(fd_);
    if (!conclusa_) RimuoviNominato(file_);
}

void CopiaAttaccata::Stacca() {
    if (staccata_) return;
    staccata_ = true;
    sqlite3_exec(c_.db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    const QByteArray detach = QByteArrayLiteral("DETACH DATABASE ") + schema_.toUtf8();
    sqlite3_exec(c_.db, detach.constData(), nullptr, nullptr, nullptr);
}

void CopiaAttaccata::Concludi() {
    Stacca();
    const int fd = fd_;
    fd_ = -1;
    // A copy that may not be on the disk replaces nothing: a failed sync is
    // a failed write, of the archive the copy stands for.
    if (const int e = SincronizzaEChiudi(fd)) SollevaAccanto(e, file_, c_.percorso);
    conclusa_ = true;
}

double CopiaAttaccata::Fatto() const {
    struct stat st {};
    if (atteso_ <= 0 || ::stat(QFile::encodeName(file_).constData(), &st) != 0) return 0.0;
    return double(st.st_size) / atteso_;
}

// The share done is the copy's size against the pages in use of the source.
void Esporta(Connessione& c, const QString& file, const QByteArray& codice,
             const Avanzamento& avanzamento) {
    int rc;
    CopiaAttaccata copia(c, file, codice, "zoq_copia");
    {
        ConAvanzamento a(c.db, avanzamento, [&copia] { return copia.Fatto(); });
        rc = CopiaArchivio(c, "zoq_copia");
    }
    if (rc != SQLITE_OK) {
        const int base = rc & 0xff;
        if (base == SQLITE_FULL) SollevaGuasto(GuastoSistema::DiscoPieno, c.percorso);
        if (base == SQLITE_IOERR) {
            // The archive named, or its folder, whatever the copy's name.
            QString nominato;
            const GuastoSistema g =
                GuastoMotore(SQLITE_IOERR, sqlite3_system_errno(c.db), file, &nominato);
            if (g != GuastoSistema::Nessuno)
                SollevaGuasto(g, nominato == file ? c.percorso : nominato);
            Solleva(err::ErroreDisco);
        }
        if (base == SQLITE_CORRUPT) Solleva(err::Danneggiato);
        if (base == SQLITE_NOTADB) Solleva(err::NonUnDatabase);
        if (base == SQLITE_NOMEM) Solleva(err::MemoriaEsaurita);
        Solleva(err::ErroreDisco);
    }
    copia.Concludi();
}

QString FileTemporaneoAccanto(const QString& percorso, const QString& uso) {
    const QFileInfo fi(percorso);
    const QString inizio = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() +
                           (uso.isEmpty() ? QString() : QLatin1Char('.') + uso) +
                           QStringLiteral(".zoqtmp");
    // A name nobody can guess: no link planted beforehand in a shared folder
    // waits under it.
    QString t;
    do {
        t = inizio + QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16,
                                              QLatin1Char('0'));
    } while (QFileInfo::exists(t) || QFileInfo(t).isSymLink());
    return t;
}

void VerificaNuovoFile(const QString& destinazione) {
    if (QFileInfo::exists(destinazione)) Solleva(err::DatabaseEsistente, destinazione);
    if (!QFileInfo(destinazione).absoluteDir().exists())
        Solleva(err::CartellaNonTrovata, destinazione);
}

void SostituisciConCopia(const QString& temp, const QString& destinazione) {
    // An archive replaced keeps its mode bits when it is the user's own; a
    // new copy, or one in the place of someone else's file, is the user's
    // alone. The copy is synced already; the rename reaches the disk before
    // the file is used.
    if (const int e = RinominaNominato(temp, destinazione, ModoSostituito(destinazione, 0600))) {
        QFile::remove(temp);
        SollevaAccanto(e, destinazione, destinazione);
    }
}

}  // namespace jet
