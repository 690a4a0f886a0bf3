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
#include <QScopeGuard>
#include <cstring>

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

// The share of a copy written: its size against the pages in use of the
// source (atteso bytes), 0 to about 1.
double QuotaScritta(const QString& file, double atteso) {
    struct stat st {};
    if (atteso <= 0 || ::stat(QFile::encodeName(file).constData(), &st) != 0) return 0.0;
    return double(st.st_size) / atteso;
}

double BytePagineInUso(Connessione& c) {
    return double(ValorePragma(c, "PRAGMA page_count") - ValorePragma(c, "PRAGMA freelist_count")) *
           double(ValorePragma(c, "PRAGMA page_size"));
}

// A failed copy of the archive of c into file (the engine's result code
// rc, the system's errno sistema) as the archive's error: its disk full,
// its disk failing, its pages damaged.
[[noreturn]] void SollevaCopia(Connessione& c, int rc, const QString& file, int sistema) {
    const int base = rc & 0xff;
    if (base == SQLITE_FULL) SollevaGuasto(GuastoSistema::DiscoPieno, c.percorso);
    if (base == SQLITE_IOERR) {
        // The archive named, or its folder, whatever the copy's name.
        QString nominato;
        const GuastoSistema g =
            GuastoMotore(SQLITE_IOERR, sistema, file, &nominato);
        if (g != GuastoSistema::Nessuno) SollevaGuasto(g, nominato == file ? c.percorso : nominato);
        Solleva(err::ErroreDisco);
    }
    if (base == SQLITE_CORRUPT) Solleva(err::Danneggiato);
    if (base == SQLITE_NOTADB) Solleva(err::NonUnDatabase);
    if (base == SQLITE_NOMEM) Solleva(err::MemoriaEsaurita);
    Solleva(err::ErroreDisco);
}

// Whether the file open as fd is the one at path (no other put there).
bool StessoFile(int fd, const QString& path) {
    struct stat fatto {
    }, ora{};
    return ::fstat(fd, &fatto) == 0 && ::lstat(QFile::encodeName(path).constData(), &ora) == 0 &&
           S_ISREG(ora.st_mode) && ora.st_dev == fatto.st_dev && ora.st_ino == fatto.st_ino;
}

// Whether a coded copy's first bytes are not the plain format's header.
bool InizioCifrato(int fd) {
    static const char kIntestazione[] = "SQLite format 3";
    char inizio[sizeof kIntestazione] = {};
    return ::pread(fd, inizio, sizeof inizio, 0) == ssize_t(sizeof inizio) &&
           std::memcmp(inizio, kIntestazione, sizeof inizio) != 0;
}

constexpr int kCacheCopiaKB = -2000;  // the engine's default: 2 MB

// An archive copied under its own code (or none) by the engine's own
// compacting copy (VACUUM INTO), which moves each table's and index's
// records as they are, in order: about half the work of the copy through
// INSERT ... SELECT, the rows the same, and the counters, views, triggers
// and user version with them, in the archive's page size and reserve. The
// engine opens the private file made here by its name: the layer's VFS
// takes it only while the name still holds the file made here, and gives
// it the code before its first page (AperturaAttesa); a coded copy that
// did not get it is refused. It is written without syncs of the engine's
// (the main file's setting is the copy's), its pages handed to the disk as
// it goes (ScritturaAnticipata), then synced here before it is told
// complete. A coded copy's pages go to the disk in runs, the last of them
// perhaps when the engine closes the file, where it hears no failure: a
// write of the copy that failed, whenever, fails the copy.
void CompattaInFile(Connessione& c, const QString& file, const Avanzamento& avanzamento) {
    const double atteso = BytePagineInUso(c);
    const int fd = CreaNominato(file);
    if (fd < 0) SollevaAccanto(-fd, file, c.percorso);
    // A copy the engine gave up part way keeps the journal it opened for
    // it (hot, after a failed write): it goes with the copy.
    const auto togli = [&] {
        ::close(fd);
        RimuoviNominato(file);
        ::unlink(QFile::encodeName(file + QStringLiteral("-journal")).constData());
    };
    int rc = SQLITE_OK, sistema = 0, fallita = SQLITE_OK, errore = 0;
    bool preso = false;
    try {
        if (!AperturaAttesa(file, fd, c.cifrato ? c.codice : QByteArray()))
            Solleva(err::AccessoNegato, file);
        // The archive's own settings back in every outcome: its next write
        // is synced as always.
        const QByteArray prima = QByteArrayLiteral("PRAGMA main.synchronous=") +
                                 QByteArray::number(ValorePragma(c, "PRAGMA main.synchronous")) +
                                 QByteArrayLiteral("; PRAGMA main.cache_size=") +
                                 QByteArray::number(ValorePragma(c, "PRAGMA main.cache_size"));
        const auto ripristino = qScopeGuard([&] {
            preso = FineAperturaAttesa(&fallita, &errore);
            sqlite3_exec(c.db, prima.constData(), nullptr, nullptr, nullptr);
        });
        // The copy's page cache is the archive's: reading each table and
        // index once, in order, and writing each page once, the copy goes
        // as fast with the engine's own small one (measured: 1.2-1.6 s of
        // CPU either way), which keeps 14 MB fewer in memory.
        c.esegui(QStringLiteral("PRAGMA main.synchronous=OFF"));
        c.esegui(QStringLiteral("PRAGMA main.cache_size=") + QString::number(kCacheCopiaKB));
        ConAvanzamento a(c.db, avanzamento, [&] { return QuotaScritta(file, atteso); });
        Istruzione s = c.prepara(QStringLiteral("VACUUM main INTO ?"), false);
        s.lega(1, file);
        const ScritturaAnticipata anticipata(fd);
        rc = sqlite3_step(s.get());
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        if (rc != SQLITE_OK) {
            rc = sqlite3_extended_errcode(c.db);
            sistema = sqlite3_system_errno(c.db);
        }
    } catch (...) {
        togli();
        throw;
    }
    // Not the file made here: nothing more of it is touched.
    if (!StessoFile(fd, file)) {
        ::close(fd);
        Solleva(err::AccessoNegato, file);
    }
    // The copy's own write that failed is the cause of what the engine
    // told, or the failure it could not hear.
    if (fallita != SQLITE_OK) {
        rc = fallita;
        sistema = errore;
    }
    if (rc != SQLITE_OK) {
        togli();
        SollevaCopia(c, rc, file, sistema);
    }
    if (c.cifrato && (!preso || !InizioCifrato(fd))) {
        togli();
        Solleva(err::ErroreDisco, file);
    }
    // A copy that may not be on the disk replaces nothing: a failed sync is
    // a failed write, of the archive the copy stands for.
    if (const int e = SincronizzaEChiudi(fd)) {
        RimuoviNominato(file);
        SollevaAccanto(e, file, c.percorso);
    }
}

// Whether the archive holds the statistics a tool's ANALYZE leaves, which
// the engine's own copy would carry over and the copy through
// CopiaArchivio leaves behind.
bool ConStatistiche(Connessione& c) {
    Istruzione s = c.prepara(
        QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name LIKE 'sqlite\\_stat%' "
                       "ESCAPE '\\'"),
        false);
    return s.passo();
}

}  // namespace

CopiaAttaccata::CopiaAttaccata(Connessione& c, const QString& file, const QByteArray& codice,
                               const char* schema)
    : c_(c), file_(file), schema_(schema) {
    atteso_ = BytePagineInUso(c);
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
    anticipata_ = std::make_unique<ScritturaAnticipata>(fd_);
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
    anticipata_.reset();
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

double CopiaAttaccata::Fatto() const { return QuotaScritta(file_, atteso_); }

// The share done is the copy's size against the pages in use of the source.
void Esporta(Connessione& c, const QString& file, const QByteArray& codice,
             const Avanzamento& avanzamento) {
    if ((c.cifrato ? codice == c.codice : codice.isEmpty()) && !ConStatistiche(c))
        return CompattaInFile(c, file, avanzamento);
    int rc;
    CopiaAttaccata copia(c, file, codice, "zoq_copia");
    {
        ConAvanzamento a(c.db, avanzamento, [&copia] { return copia.Fatto(); });
        rc = CopiaArchivio(c, "zoq_copia");
    }
    if (rc != SQLITE_OK) SollevaCopia(c, rc, file, sqlite3_system_errno(c.db));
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
