// Databases: opening a file with its access code, running SQL and saved
// queries, transactions, table and query definitions, and closing.

#include <fcntl.h>
#include <openssl/crypto.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "platform/ErroriSistema.h"
#include "platform/jet/interno.h"

namespace jet {

namespace {

const char kIntestazione[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

bool IntestazioneSqlite(const QByteArray& b) {
    return b.size() == 16 && memcmp(b.constData(), kIntestazione, 16) == 0;
}

int Pragma(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The handle closed, and the code it kept wiped.
void ChiudiHandle(Connessione& c) {
    if (c.db) sqlite3_close_v2(c.db);
    c.db = nullptr;
    c.blocco.reset();
    CancellaCodice(c.codice);
}

// The header of a plain archive (its first 100 bytes, as read before the
// engine sees the file) in a form the program never uses.
void VerificaChiaro(const QByteArray& intestazione, const QString& nome) {
    if (intestazione.size() < 100) return;
    const int rc =
        FormaIntestazione(reinterpret_cast<const unsigned char*>(intestazione.constData()));
    if (rc == kIntestazioneWal) throw ArchivioAltrui(ArchivioAltrui::Forma::Wal, nome);
    if (rc == kIntestazioneUtf16) throw ArchivioAltrui(ArchivioAltrui::Forma::Utf16, nome);
}

// The errno of an opening of the file for writing, 0 when it opens now.
int ErroreAperturaInScrittura(const QString& percorso) {
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

// A file the engine could open for reading only, by the errno of its
// opening for writing: the device failing to read it, a read-only disk,
// no rights; else the engine's own read-only refusal.
[[noreturn]] void SollevaNonScrivibile(int e, const QString& nome) {
    if (GuastoLettura(e, nome, nullptr) == GuastoSistema::LetturaFallita)
        SollevaGuasto(GuastoSistema::LetturaFallita, nome);
    if (e == EROFS) Solleva(err::SupportoSolaLettura, nome);
    if (e == EACCES || e == EPERM) Solleva(err::AccessoNegato, nome);
    Solleva(err::SolaLettura, nome);
}

}  // namespace

void CancellaCodice(QByteArray& codice) {
    // In place, whoever shares the bytes: fill() would wipe a copy of them.
    if (!codice.isEmpty())
        OPENSSL_cleanse(const_cast<char*>(codice.constData()), size_t(codice.size()));
    codice.clear();
}

int FormaIntestazione(const unsigned char* h) {
    if (std::memcmp(h, kIntestazione, sizeof kIntestazione) != 0) return SQLITE_OK;
    if (h[18] == 2 || h[19] == 2) return kIntestazioneWal;
    const quint32 testo = quint32(h[56]) << 24 | quint32(h[57]) << 16 | quint32(h[58]) << 8 | h[59];
    if (testo == 2 || testo == 3) return kIntestazioneUtf16;
    int pagina = h[16] << 8 | h[17];
    if (pagina == 1) pagina = 65536;
    if (pagina < 512 || (pagina & (pagina - 1)) != 0) return SQLITE_NOTADB;
    return SQLITE_OK;
}

int ApriMotoreArchivio(sqlite3** db, const QByteArray& file, int flag, const QByteArray& codice,
                       bool crea) {
    int rc = ApriMotore(file, flag, db);
    if (rc == SQLITE_OK && !codice.isEmpty()) rc = ImpostaCodice(*db, "main", codice);
    if (rc != SQLITE_OK || crea) return rc;
    // The header as the engine will read it (a coded file's decrypted):
    // nothing of a file in a form the program never uses goes to the engine.
    sqlite3_file* f = nullptr;
    unsigned char h[100];
    sqlite3_int64 dimensione = 0;
    if (sqlite3_file_control(*db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f ||
        !f->pMethods || f->pMethods->xFileSize(f, &dimensione) != SQLITE_OK)
        return SQLITE_CANTOPEN;
    if (dimensione < qint64(sizeof h)) return SQLITE_OK;
    rc = f->pMethods->xRead(f, h, sizeof h, 0);
    return rc == SQLITE_OK ? FormaIntestazione(h) : rc;
}

int ApriHandle(Connessione& c, const QString& percorso, bool solaLettura, const QByteArray& codice,
               bool crea, const SchemaArchivi* schema, EsameCatalogo* esame, bool tralascia) {
    const QByteArray p = QFile::encodeName(percorso);
    int flag = solaLettura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (crea) flag |= SQLITE_OPEN_CREATE;
    flag |= SQLITE_OPEN_NOMUTEX;
    const int rc = ApriMotoreArchivio(&c.db, p, flag, codice, crea);
    if (rc != SQLITE_OK) return rc;
    c.percorso = percorso;
    c.solaLettura = solaLettura;
    c.cifrato = !codice.isEmpty();
    // Kept, in a copy of its own, only where a writer opens the file again
    // with it (a change of code, a repair); wiped when the connection closes.
    if (!solaLettura && c.cifrato) c.codice = QByteArray(codice.constData(), codice.size());
    ImpostaAttesa(c.db);
    if (schema) {
        const int rc = VerificaCatalogo(c, *schema, esame);
        if (rc != SQLITE_OK) return rc;
    }
    if (tralascia) sqlite3_exec(c.db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    return sqlite3_exec(c.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

std::shared_ptr<Connessione> ApriArchivio(const QString& nome, bool esclusivo, bool solaLettura,
                                          const QString& connect, bool altriLettori,
                                          const SchemaArchivi* schema, bool tralascia) {
    if (nome.trimmed().isEmpty()) Solleva(err::NomeNonValido);
    const QFileInfo fi(nome);
    if (fi.isDir()) Solleva(err::NomeNonValido, nome);
    if (!fi.exists()) {
        if (!fi.absoluteDir().exists()) Solleva(err::CartellaNonTrovata, nome);
        Solleva(err::FileNonTrovato, nome);
    }
    const QByteArray file = QFile::encodeName(fi.absoluteFilePath());
    const QByteArray cartella = QFile::encodeName(fi.absolutePath());
    if (::access(file.constData(), R_OK) != 0) Solleva(err::AccessoNegato, nome);
    if (!solaLettura) {
        struct statvfs sv {};
        if (::statvfs(cartella.constData(), &sv) == 0 && (sv.f_flag & ST_RDONLY))
            Solleva(err::SupportoSolaLettura, nome);
        if (::access(file.constData(), W_OK) != 0 || ::access(cartella.constData(), W_OK) != 0)
            Solleva(err::AccessoNegato, nome);
    }
    auto c = std::make_shared<Connessione>();
    // A link is followed once, here: the file it names is the archive, the
    // one a compaction or a change of code replaces (the link stays), with
    // the engine's journal beside it.
    c->percorso = fi.isSymLink() ? fi.canonicalFilePath() : fi.absoluteFilePath();
    if (c->percorso.isEmpty()) Solleva(err::FileNonTrovato, nome);
    // The lock first: its descriptor also serves to read the header.
    c->blocco = BloccaFile(c->percorso, esclusivo);
    QByteArray inizio;
    qint64 dimensione = 0;
    int erroreLettura = 0;
    if (!LeggiInizioFile(c->percorso, 100, &inizio, &dimensione, &erroreLettura)) {
        if (GuastoLettura(erroreLettura, nome, nullptr) == GuastoSistema::LetturaFallita)
            SollevaGuasto(GuastoSistema::LetturaFallita, nome);
        Solleva(err::AccessoNegato, nome);
    }
    const bool chiaro = IntestazioneSqlite(inizio.left(16));
    // A file in the write-ahead mode, or with a "-wal" beside it that the
    // engine would fold into it, is not opened: nothing of it changes.
    if (chiaro) VerificaChiaro(inizio, nome);
    if (WalAccanto(c->percorso)) throw ArchivioAltrui(ArchivioAltrui::Forma::Wal, nome);
    QByteArray codice = chiaro ? QByteArray() : CodiceDaConnect(connect).toUtf8();
    // Wiped however this ends; a writer's connection keeps a copy of its own.
    struct Cancella {
        QByteArray& b;
        ~Cancella() { CancellaCodice(b); }
    } cancella{codice};
    if (!chiaro) {
        if (dimensione == 0 || dimensione % 1024 != 0) Solleva(err::NonUnDatabase, nome);
        if (codice.isEmpty()) Solleva(err::CodiceErrato);
    }
    // What a writer left beside the file: a cleared journal, removed when
    // nobody else uses the archive; a journal to replay, replayed first on
    // a handle with the code (a read-only opening could not) when it
    // belongs to the file as it now is, else set aside and told.
    VerificaGiornaleFile(c->percorso, nome);
    TogliGiornaleVuoto(c->percorso, c->blocco);
    if (JournalDaRipristinare(c->percorso)) RipristinaGiornale(c->percorso, codice, nome);
    EsameCatalogo esame;
    const int rc =
        ApriHandle(*c, c->percorso, solaLettura, codice, false, schema, &esame, tralascia);
    if (rc != SQLITE_OK) {
        const int base = rc & 0xff;
        const EsitoVfs vfs = EsitoDelFile(c->db);
        const int sistema = c->db ? sqlite3_system_errno(c->db) : 0;
        ChiudiHandle(*c);
        // The device that no longer reads the file (a stick pulled out)
        // also fails its opening.
        if (vfs.letturaFallita ||
            (base == SQLITE_CANTOPEN &&
             GuastoLettura(sistema, nome, nullptr) == GuastoSistema::LetturaFallita))
            SollevaGuasto(GuastoSistema::LetturaFallita, nome);
        if (rc == kCatalogoEstraneo)
            throw ArchivioAltrui(ArchivioAltrui::Forma::Catalogo, nome, esame.estranee,
                                 esame.ricostruibile);
        if (rc == kIntestazioneWal) throw ArchivioAltrui(ArchivioAltrui::Forma::Wal, nome);
        if (rc == kIntestazioneUtf16) throw ArchivioAltrui(ArchivioAltrui::Forma::Utf16, nome);
        // A journal that cannot be replayed: under a code that does not
        // read the file, the code is wrong; else it came meanwhile.
        if (!vfs.giornale.empty())
            Solleva(!vfs.giornaleEstraneo && !codice.isEmpty() ? err::CodiceErrato
                                                                : err::FileBloccato,
                    nome);
        // A journal a read-only handle cannot replay: the opening above
        // could not either, and someone may be at work on the file.
        if (rc == SQLITE_READONLY_ROLLBACK) Solleva(err::FileBloccato, nome);
        if (base == SQLITE_NOTADB) Solleva(chiaro ? err::NonUnDatabase : err::CodiceErrato);
        if (base == SQLITE_BUSY || base == SQLITE_LOCKED) Solleva(err::FileBloccato);
        if (base == SQLITE_CORRUPT) Solleva(err::Danneggiato);
        if (base == SQLITE_CANTOPEN) Solleva(err::AccessoNegato);
        Solleva(err::ErroreRiservato, QString::number(rc));
    }
    // The engine opens for reading a file it could not open for writing,
    // and says nothing: the writer is told why, before any write.
    if (!solaLettura && sqlite3_db_readonly(c->db, "main") == 1) {
        const int e = ErroreAperturaInScrittura(c->percorso);
        ChiudiHandle(*c);
        SollevaNonScrivibile(e, nome);
    }
    c->esclusivo = esclusivo;
    PreparaConnessione(*c);
    if (esclusivo && !solaLettura) {
        if (!TieniEsclusivo(*c, altriLettori)) {
            c->chiudi();
            Solleva(err::FileBloccato);
        }
    } else {
        c->condividi();
    }
    return c;
}

void PreparaConnessione(Connessione& c) {
    Pragma(c.db, "PRAGMA foreign_keys=ON");
    Pragma(c.db, "PRAGMA cache_size=-16000");
    if (!c.solaLettura) {
        Pragma(c.db, "PRAGMA journal_mode=DELETE");
        Pragma(c.db, "PRAGMA synchronous=FULL");
    }
    ImpostaAttesa(c.db);
    RegistraFunzioni(c);
}

bool TieniEsclusivo(Connessione& c, bool altriLettori) {
    Pragma(c.db, "PRAGMA locking_mode=EXCLUSIVE");
    // The read lock alone, kept: nobody can write, anyone may still read.
    if (altriLettori) return Pragma(c.db, "SELECT count(*) FROM sqlite_master") == SQLITE_OK;
    if (Pragma(c.db, "BEGIN EXCLUSIVE") != SQLITE_OK) return false;
    Pragma(c.db, "COMMIT");
    return true;
}

QString CodiceDaConnect(const QString& connect) {
    const int i = int(connect.indexOf(QLatin1String("pwd="), 0, Qt::CaseInsensitive));
    return i < 0 ? QString() : connect.mid(i + 4);
}

DatabasePtr OpenDatabase(const QString& nome, bool esclusivo, bool solaLettura,
                         const QString& connect, const SchemaArchivi* schema) {
    return DatabasePtr(
        new Database(ApriArchivio(nome, esclusivo, solaLettura, connect, false, schema)));
}

DatabasePtr CreateDatabase(const QString& nome, const QString& connect) {
    if (nome.trimmed().isEmpty()) Solleva(err::NomeNonValido);
    const QFileInfo fi(nome);
    if (fi.exists()) Solleva(err::DatabaseEsistente, nome);
    if (!fi.absoluteDir().exists()) Solleva(err::CartellaNonTrovata, nome);
    auto c = std::make_shared<Connessione>();
    QByteArray codice = CodiceDaConnect(connect).toUtf8();
    const int rc = ApriHandle(*c, fi.absoluteFilePath(), false, codice, true);
    CancellaCodice(codice);
    if (rc != SQLITE_OK) {
        ChiudiHandle(*c);
        QFile::remove(nome);
        Solleva(err::AccessoNegato, nome);
    }
    PreparaConnessione(*c);
    // Write the first page now, so that the file is a database from the start.
    Pragma(c->db, "BEGIN; CREATE TABLE zoq__nuovo(x); DROP TABLE zoq__nuovo; COMMIT");
    c->blocco = BloccaFile(c->percorso, false);
    c->condividi();
    return DatabasePtr(new Database(c));
}

Database::~Database() {
    if (conn_) conn_->chiudi();
}

QString Database::Name() const { return conn_->percorso; }
bool Database::IsOpen() const { return conn_ && conn_->aperta(); }
bool Database::Esclusivo() const { return conn_->esclusivo; }
bool Database::UtenteUnico() const {
    return conn_->aperta() && (conn_->esclusivo || BloccoUnico(conn_->blocco));
}
bool Database::SolaLettura() const { return conn_->solaLettura; }
bool Database::Cifrato() const { return conn_->cifrato; }
FileArchivio Database::File() const { return FileBloccato(conn_->blocco); }
void Database::VerificaPercorso() const { conn_->verificaPercorso(); }

RecordsetPtr Database::OpenRecordset(const QString& sorgente, int tipo,
                                     const QVariantList& valori) {
    conn_->verifica();
    const bool nome = SoloNome(sorgente);
    const QString tabella = nome ? conn_->nomeTabellaReale(sorgente) : QString();
    if (tipo == 0) tipo = tabella.isEmpty() ? dbOpenDynaset : dbOpenTable;
    if (tipo == dbOpenTable) {
        if (!nome) Solleva(err::OperazioneNonValida);
        if (tabella.isEmpty()) {
            if (EsisteQuery(sorgente)) Solleva(err::OperazioneNonValida);
            Solleva(err::TabellaSconosciuta, sorgente);
        }
        return std::make_shared<Recordset>(CreaTabella(conn_, tabella));
    }
    QString sql = sorgente;
    if (nome) {
        QString n = sorgente.trimmed();
        if (n.startsWith('[')) n = n.mid(1, n.size() - 2);
        sql = QStringLiteral("SELECT * FROM ") + Citato(n);
    }
    if (tipo == dbOpenSnapshot)
        return std::make_shared<Recordset>(CreaSnapshot(conn_, sql, valori));
    if (tipo == dbOpenDynaset) return std::make_shared<Recordset>(CreaDynaset(conn_, sql, valori));
    Solleva(err::ArgomentoNonValido, QString::number(tipo));
}

static Operazione OperazioneDi(const QString& sql) {
    const QString p = PrimaParola(sql);
    if (p == QLatin1String("DELETE")) return Operazione::Eliminazione;
    if (p == QLatin1String("INSERT") || p == QLatin1String("REPLACE"))
        return Operazione::Inserimento;
    if (p == QLatin1String("UPDATE")) return Operazione::Modifica;
    return Operazione::Altro;
}

void Database::Execute(const QString& sql, const QVariantList& valori) {
    conn_->verifica();
    if (SoloNome(sql)) {
        const QueryDef q = QueryDefs(sql);
        if (!q.Azione) Solleva(err::NonUnaQueryDiComando, q.Name);
        conn_->esegui(q.SQL, valori, OperazioneDi(q.SQL));
        return;
    }
    conn_->esegui(sql, valori, OperazioneDi(sql));
}

// The level always follows the engine's own state: a failed statement,
// commit or rollback that ended the engine's transaction (a full disk, an
// I/O error) leaves level 0, and the callers' levels it ended are closed by
// their Rollback as done (Connessione::livelliPersi).
void Database::BeginTrans() {
    conn_->verifica();
    const int l = conn_->livelloTransazione;
    if (l == 0) {
        conn_->verificaNonPersa();
        conn_->verificaPercorso();
    }
    // The write lock is taken at the start (IMMEDIATE): the wait for another
    // user's write applies there, and nothing in the transaction waits later
    // but its commit. The BEGIN counts as a write: rows cached before it,
    // maybe before another user's write it waited for, are read again.
    if (l == 0)
        conn_->iniziaScrittura(false);
    else
        conn_->esegui(QStringLiteral("SAVEPOINT zoq_livello%1").arg(l + 1));
    ++conn_->livelloTransazione;
    if (l == 0) ScritturaIniziata();
}

void Database::ControlloRelazioni(bool attivo) {
    conn_->verifica();
    if (conn_->livelloTransazione != 0) Solleva(err::TransazioneAssente);
    Pragma(conn_->db, attivo ? "PRAGMA foreign_keys=ON" : "PRAGMA foreign_keys=OFF");
}

void Database::CommitTrans() {
    Connessione& c = *conn_;
    c.verifica();
    const int l = c.livelloTransazione;
    if (l == 0) {
        // Ended by the engine: nothing of it is in the archive. Still the
        // caller's, to roll back, as after any failed commit.
        c.verificaNonPersa();
        Solleva(err::TransazioneAssente);
    }
    c.esegui(l == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE zoq_livello%1").arg(l));
    --c.livelloTransazione;
    if (l == 1) ScritturaFinita();
}

namespace {

// A caller's level that the engine had already rolled back is closed.
void ChiudiPersa(Connessione& c) {
    if (--c.livelliPersi == 0) ScritturaFinita();
}

}  // namespace

void Database::Rollback() {
    Connessione& c = *conn_;
    c.verifica();
    const int l = c.livelloTransazione;
    if (l == 0) {
        if (c.livelliPersi == 0) Solleva(err::TransazioneAssente);
        ChiudiPersa(c);
        return;
    }
    try {
        if (l == 1) {
            c.esegui(QStringLiteral("ROLLBACK"));
        } else {
            c.esegui(QStringLiteral("ROLLBACK TO zoq_livello%1").arg(l));
            c.esegui(QStringLiteral("RELEASE zoq_livello%1").arg(l));
        }
    } catch (const Errore&) {
        // Failed, but the engine has no transaction left: rolled back all the same.
        if (c.livelloTransazione != 0) throw;
        ChiudiPersa(c);
        return;
    }
    --c.livelloTransazione;
    // Rows and the schema may be what they were before: read everything again.
    c.schemaCambiato();
    if (l == 1) ScritturaFinita();
}

int Database::LivelloTransazione() const { return conn_->livelloTransazione; }

void Database::Close() {
    if (conn_) conn_->chiudi();
}

}  // namespace jet
