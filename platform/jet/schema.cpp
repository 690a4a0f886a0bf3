// Table and query definitions of a database, and the operations on whole
// files: compaction, repair and change of access code.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>

#include "platform/ErroriSistema.h"
#include "platform/FileSostitutivo.h"
#include "platform/jet/interno.h"

namespace jet {

namespace {

const QString kAzioni = QStringLiteral("Z_QueryAzioni");

// What the name of a change of code's copy says it is.
const QString kCambioCodice = QStringLiteral("codice");

bool TabellaInterna(const QString& n) {
    return n.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
           n.compare(kAzioni, Qt::CaseInsensitive) == 0;
}

QString TipoSql(const FieldInfo& f) {
    const QString n = Citato(f.Name);
    switch (f.Type) {
        case dbBoolean:
            return QStringLiteral("YESNO INTEGER DEFAULT 0");
        case dbInteger:
            return QStringLiteral("SMALLINT CONSTRAINT %1 CHECK(%2 BETWEEN -32768 AND 32767)")
                .arg(Citato(QStringLiteral("rng_") + f.Name), n);
        case dbLong:
            if (f.Attributes & dbAutoIncrField) return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
            return QStringLiteral("INTEGER");
        case dbDouble:
            return QStringLiteral("DOUBLE");
        case dbDate:
            return QStringLiteral("DATETIME REAL");
        case dbMemo:
            return QStringLiteral("MEMO TEXT");
        case dbText:
        default: {
            const int l = f.Size > 0 ? f.Size : 255;
            return QStringLiteral("TEXT(%1) COLLATE NOCASE CONSTRAINT %2 CHECK(length(%3)<=%1)")
                .arg(l)
                .arg(Citato(QStringLiteral("len_") + f.Name), n);
        }
    }
}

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

QString ArchivioDelCodiceNonCambiato(const QString& cartella, const QString& nome) {
    static const QRegularExpression forma(QStringLiteral("^\\.(.+)\\.") + kCambioCodice +
                                          QStringLiteral("\\.zoqtmp[0-9a-f]{16}$"));
    const QRegularExpressionMatch m = forma.match(nome);
    if (!m.hasMatch()) return QString();
    return QDir(cartella).absoluteFilePath(m.captured(1));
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

bool Database::EsisteTabella(const QString& nome) const {
    return !TabellaInterna(nome) && conn_->tabella(nome) != nullptr;
}

QStringList Database::TableNames() const {
    QStringList out;
    Istruzione s = conn_->prepara(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"), false);
    while (s.passo()) {
        const QString n = s.valore(0).toString();
        if (!TabellaInterna(n)) out << n;
    }
    return out;
}

TableDef Database::TableDefs(const QString& nome) const {
    if (TabellaInterna(nome)) Solleva(err::ElementoNonTrovato, nome);
    const InfoTabella* t = conn_->tabella(nome);
    if (!t) Solleva(err::ElementoNonTrovato, nome);
    TableDef d(t->nome);
    for (const Colonna& c : t->colonne) d.Fields.push_back(c.info);
    return d;
}

void Database::Append(const TableDef& tabella) {
    conn_->verifica();
    if (EsisteTabella(tabella.Name)) Solleva(err::TabellaEsistente, tabella.Name);
    QStringList campi;
    for (const FieldInfo& f : tabella.Fields) campi << Citato(f.Name) + QLatin1Char(' ') + TipoSql(f);
    conn_->esegui(QStringLiteral("CREATE TABLE ") + Citato(tabella.Name) + QStringLiteral(" (") +
                  campi.join(QStringLiteral(", ")) + QStringLiteral(")"));
}

bool Database::EsisteQuery(const QString& nome) const {
    try {
        QueryDefs(nome);
        return true;
    } catch (const Errore& e) {
        if (e.Number == err::ElementoNonTrovato) return false;
        throw;
    }
}

QStringList Database::QueryNames() const {
    QStringList out;
    {
        Istruzione s = conn_->prepara(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='view' ORDER BY name"), false);
        while (s.passo()) out << s.valore(0).toString();
    }
    if (conn_->tabella(kAzioni)) {
        Istruzione s = conn_->prepara(QStringLiteral("SELECT Nome FROM Z_QueryAzioni ORDER BY Nome"), false);
        while (s.passo()) out << s.valore(0).toString();
    }
    return out;
}

QueryDef Database::QueryDefs(const QString& nomeRichiesto) const {
    conn_->verifica();
    QString nome = nomeRichiesto.trimmed();
    if (nome.startsWith('[') && nome.endsWith(']')) nome = nome.mid(1, nome.size() - 2);
    {
        Istruzione s = conn_->prepara(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type='view' AND name=? COLLATE NOCASE"));
        s.lega(1, nome);
        if (s.passo()) {
            QueryDef q;
            q.Name = s.valore(0).toString();
            const QString testo = s.valore(1).toString();
            const int as = int(testo.indexOf(QLatin1String(" AS "), 0, Qt::CaseInsensitive));
            q.SQL = as < 0 ? testo : testo.mid(as + 4).trimmed();
            return q;
        }
    }
    if (conn_->tabella(kAzioni)) {
        Istruzione s =
            conn_->prepara(QStringLiteral("SELECT Nome, SQL FROM Z_QueryAzioni WHERE Nome=? COLLATE NOCASE"));
        s.lega(1, nome);
        if (s.passo()) {
            QueryDef q;
            q.Name = s.valore(0).toString();
            q.SQL = s.valore(1).toString();
            q.Azione = true;
            return q;
        }
    }
    Solleva(err::ElementoNonTrovato, nome);
}

void Database::CreateQueryDef(const QString& nome, const QString& sql) {
    conn_->verifica();
    if (EsisteQuery(nome) || EsisteTabella(nome)) Solleva(err::OggettoEsistente, nome);
    if (PrimaParola(sql) == QLatin1String("SELECT")) {
        // A saved select query is a view; its text holds no parameters.
        conn_->esegui(QStringLiteral("CREATE VIEW ") + Citato(nome) + QStringLiteral(" AS ") +
                      QString::fromUtf8(TraduciSql(sql)));
        return;
    }
    if (!conn_->tabella(kAzioni))
        conn_->esegui(QStringLiteral(
            "CREATE TABLE Z_QueryAzioni (Nome TEXT(64) COLLATE NOCASE NOT NULL UNIQUE, SQL TEXT)"));
    conn_->esegui(QStringLiteral("INSERT INTO Z_QueryAzioni (Nome, SQL) VALUES (?, ?)"), {nome, sql},
                  Operazione::Inserimento);
}

void Database::DeleteQueryDef(const QString& nome) {
    const QueryDef q = QueryDefs(nome);
    if (q.Azione)
        conn_->esegui(QStringLiteral("DELETE FROM Z_QueryAzioni WHERE Nome=? COLLATE NOCASE"), {q.Name},
                      Operazione::Eliminazione);
    else
        conn_->esegui(QStringLiteral("DROP VIEW ") + Citato(q.Name));
}

void Database::NewPassword(const QString& vecchio, const QString& nuovo) {
    conn_->verifica();
    if (conn_->solaLettura) Solleva(err::SolaLettura);
    if (!conn_->esclusivo) Solleva(err::CodiceInCondivisione);
    const QByteArray v = vecchio.toUtf8(), n = nuovo.toUtf8();
    if (conn_->cifrato ? v != conn_->codice : !v.isEmpty()) Solleva(err::CodiceErrato);
    if (conn_->livelloTransazione > 0)
        Solleva(err::ErroreRiservato, QStringLiteral("transazione in corso"));
    conn_->liberaIstruzioni();
    if (!conn_->cifrato && n.isEmpty()) return;
    // A copy beside the file, keyed anew, takes its place once complete: a
    // failure (a full disk) leaves the file as it was, with its old code.
    // Never the pages encrypted anew in place, which a failure would leave
    // half under each code.
    // Named as a change of code: one that did not complete is told at the
    // next start (ArchivioDelCodiceNonCambiato).
    const QString temp = FileTemporaneoAccanto(conn_->percorso, kCambioCodice);
    Esporta(*conn_, temp, n);
    const QString percorso = conn_->percorso;
    sqlite3_close_v2(conn_->db);
    conn_->db = nullptr;
    bool sostituito = true;
    Errore rifiuto(0, QString());
    try {
        SostituisciConCopia(temp, percorso);
    } catch (const Errore& e) {
        sostituito = false;
        rifiuto = e;
    }
    if (sostituito) {
        conn_->cifrato = !n.isEmpty();
        conn_->codice = n;
        // Our lock follows the new file (the old one is gone, and so are its
        // locks), taken before the engine opens it.
        conn_->blocco = BloccaFile(percorso, true);
    }
    // The same connection again: the new file, or the untouched one with its old code.
    ApriMotore(QFile::encodeName(percorso), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
               &conn_->db);
    if (conn_->cifrato) ImpostaCodice(conn_->db, "main", conn_->codice);
    PreparaConnessione(*conn_);
    const bool tenuto = TieniEsclusivo(*conn_);
    conn_->schemaCambiato();
    if (!sostituito) throw rifiuto;
    if (!tenuto) Solleva(err::FileBloccato, percorso);
    // The file must read under the new code, or nothing may go on.
    if (sqlite3_exec(conn_->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        conn_->errore(sqlite3_extended_errcode(conn_->db), Operazione::Altro);
}

void CompactDatabase(const QString& sorgente, const QString& destinazione, const QString& connect,
                     const Avanzamento& avanzamento) {
    VerificaNuovoFile(destinazione);
    // Exclusive: nobody else may have it open. Not read-only: the copy is
    // attached to this connection and would take its read-only state.
    DatabasePtr db = OpenDatabase(sorgente, true, false, connect);
    Connessione& c = *db->connessione();
    const QString temp = FileTemporaneoAccanto(destinazione);
    Esporta(c, temp, c.cifrato ? c.codice : QByteArray(), avanzamento);
    db->Close();
    SostituisciConCopia(temp, destinazione);
}

}  // namespace jet
