// Databases: opening a file with its access code, running SQL and saved
// queries, transactions, table and query definitions, and closing.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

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

void ChiudiHandle(Connessione& c) {
    if (c.db) sqlite3_close_v2(c.db);
    c.db = nullptr;
    c.blocco.reset();
}

}  // namespace

int ApriHandle(Connessione& c, const QString& percorso, bool solaLettura, const QByteArray& codice,
               bool crea, const SchemaArchivi* schema) {
    const QByteArray p = QFile::encodeName(percorso);
    int flag = solaLettura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (crea) flag |= SQLITE_OPEN_CREATE;
    flag |= SQLITE_OPEN_NOMUTEX;
    int rc = ApriMotore(p, flag, &c.db);
    if (rc == SQLITE_OK && !codice.isEmpty()) rc = ImpostaCodice(c.db, "main", codice);
    if (rc != SQLITE_OK) return rc;
    c.percorso = percorso;
    c.solaLettura = solaLettura;
    c.cifrato = !codice.isEmpty();
    c.codice = codice;
    ImpostaAttesa(c.db);
    if (schema) {
        const int rc = VerificaCatalogo(c, *schema);
        if (rc != SQLITE_OK) return rc;
    }
    return sqlite3_exec(c.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

std::shared_ptr<Connessione> ApriArchivio(const QString& nome, bool esclusivo, bool solaLettura,
                                          const QString& connect, bool altriLettori,
                                          const SchemaArchivi* schema) {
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
    c->percorso = fi.absoluteFilePath();
    // The lock first: its descriptor also serves to read the header.
    c->blocco = BloccaFile(c->percorso, esclusivo);
    QByteArray inizio;
    qint64 dimensione = 0;
    if (!LeggiInizioFile(c->percorso, 16, &inizio, &dimensione)) Solleva(err::AccessoNegato, nome);
    const bool chiaro = IntestazioneSqlite(inizio);
    QByteArray codice = CodiceDaConnect(connect).toUtf8();
    if (!chiaro) {
        if (dimensione == 0 || dimensione % 1024 != 0) Solleva(err::NonUnDatabase, nome);
        if (codice.isEmpty()) Solleva(err::CodiceErrato);
    } else {
        codice.clear();  // an archive without code opens whatever code is given
    }
    // A journal a dead writer left is rolled back as it lies, without the
    // code, before the archive opens: a read-only opening could not, and a
    // wrong code never reads it.
    if (JournalDaRipristinare(c->percorso)) RipristinaJournal(c->percorso);
    const int rc = ApriHandle(*c, c->percorso, solaLettura, codice, false, schema);
    if (rc != SQLITE_OK) {
        const int base = rc & 0xff;
        ChiudiHandle(*c);
        codice.fill('\0');
        if (rc == kCatalogoEstraneo) Solleva(err::ArchivioEstraneo, nome);
        if (base == SQLITE_NOTADB) Solleva(chiaro ? err::NonUnDatabase : err::CodiceErrato);
        if (base == SQLITE_BUSY || base == SQLITE_LOCKED) Solleva(err::FileBloccato);
        if (base == SQLITE_CORRUPT) Solleva(err::Danneggiato);
        if (base == SQLITE_CANTOPEN) Solleva(err::AccessoNegato);
        Solleva(3000, QString::number(rc));
    }
    codice.fill('\0');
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
    codice.fill('\0');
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

RecordsetPtr Database::OpenRecordset(const QString& sorgente, int tipo,
                                     const QVariantList& valori) {
    conn_->verifica();
    const bool nome = SoloNome(sorgente);
    const QString tabella = nome ? conn_->nomeTabellaReale(sorgente) : QString();
    if (tipo == 0) tipo = tabella.isEmpty() ? dbOpenDynaset : dbOpenTable;
    if (tipo == dbOpenTable) {
        if (!nome) Solleva(3219);
        if (tabella.isEmpty()) {
            if (EsisteQuery(sorgente)) Solleva(3219);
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
    Solleva(3001, QString::number(tipo));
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
        if (!q.Azione) Solleva(3065, q.Name);
        conn_->esegui(q.SQL, valori, OperazioneDi(q.SQL));
        return;
    }
    conn_->esegui(sql, valori, OperazioneDi(sql));
}

long Database::RecordsAffected() const { return conn_->righeModificate; }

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
    conn_->esegui(l == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                         : QStringLiteral("SAVEPOINT zoq_livello%1").arg(l + 1));
    ++conn_->livelloTransazione;
    if (l == 0) ScritturaIniziata();
}

void Database::ControlloRelazioni(bool attivo) {
    conn_->verifica();
    if (conn_->livelloTransazione != 0) Solleva(3034);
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
        Solleva(3034);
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
        if (c.livelliPersi == 0) Solleva(3034);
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
