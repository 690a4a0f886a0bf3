// The connection to one archive file: prepared statements (kept in a cache),
// running SQL, and the descriptions of its tables and indexes.

#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QPointer>

#include "platform/jet/interno.h"

namespace jet {

namespace {

// The shared connections of this thread, paused whenever its event loop is
// about to wait.
QList<Connessione*>& Condivise() {
    thread_local QList<Connessione*> c;
    return c;
}

void SeguiAttesa() {
    thread_local QPointer<QAbstractEventDispatcher> seguito;
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (!d || d == seguito) return;
    seguito = d;
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, d, [] {
        for (Connessione* c : Condivise()) c->pausa();
    });
}

}  // namespace

// --- Istruzione --------------------------------------------------------------

Istruzione& Istruzione::operator=(Istruzione&& o) noexcept {
    if (this != &o) {
        rilascia();
        c_ = o.c_;
        s_ = o.s_;
        cache_ = o.cache_;
        o.s_ = nullptr;
    }
    return *this;
}

void Istruzione::rilascia() {
    if (!s_) return;
    if (cache_ && c_)
        c_->restituisci(s_);
    else
        sqlite3_finalize(s_);
    s_ = nullptr;
}

void Istruzione::lega(const QVariantList& valori, int primo) {
    for (int i = 0; i < valori.size(); ++i) LegaValore(s_, primo + i, valori[i]);
}

void Istruzione::lega(int posizione, const QVariant& valore) { LegaValore(s_, posizione, valore); }

namespace {

// BEGIN IMMEDIATE and its kin: what begins or ends a transaction.
bool ControlloTransazione(sqlite3_stmt* s) {
    const QString p = PrimaParola(QString::fromUtf8(sqlite3_sql(s)));
    for (const char* c : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"})
        if (p == QLatin1String(c)) return true;
    return false;
}

// A copy attached to the connection (a compaction's, a repair's): its
// writes are the copy's, and the archive is only read.
bool CopiaAllegata(sqlite3* db) { return sqlite3_db_name(db, 2) != nullptr; }

}  // namespace

bool Istruzione::passo(Operazione op) {
    const bool primo = !sqlite3_stmt_busy(s_);
    // A write of its own, outside any transaction (which checks at its start).
    const bool propria = primo && c_->livelloTransazione == 0 && !sqlite3_stmt_readonly(s_);
    if (propria) {
        c_->verificaNonPersa();
        c_->verificaPercorso();
    }
    // The first write of a caller's transaction marks it first.
    if (primo && c_->marcaDovuta && c_->livelloTransazione > 0 && !sqlite3_stmt_readonly(s_) &&
        !ControlloTransazione(s_))
        c_->marca();
    // It runs in a write transaction of its own, marked as every one of
    // ours (Connessione::iniziaScrittura); one that gives rows, or writes
    // an attached copy, is left alone.
    if (!propria || c_->solaLettura || !sqlite3_get_autocommit(c_->db) ||
        sqlite3_column_count(s_) > 0 || ControlloTransazione(s_) || CopiaAllegata(c_->db))
        return passoMotore(op, primo);
    c_->iniziaScrittura();
    try {
        while (passoMotore(op, primo)) {
        }
        c_->esegui(QStringLiteral("COMMIT"));
    } catch (...) {
        if (!sqlite3_get_autocommit(c_->db))
            sqlite3_exec(c_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return false;
}

bool Istruzione::passoMotore(Operazione op, bool primo) {
    const quint64 attese = AtteseIniziate();
    int rc = sqlite3_step(s_);
    // A write (BEGIN IMMEDIATE included) refused at once, without the wait:
    // the engine does not wait for the write lock while our own standing
    // statements hold the read lock (the other user's write would wait for
    // them in turn). Given back, it waits. (A statement of a recordset is a
    // read: none is ever given back from under its own step.)
    if ((rc & 0xff) == SQLITE_BUSY && primo && AtteseIniziate() == attese &&
        !sqlite3_stmt_readonly(s_) && c_->cediLetture()) {
        sqlite3_reset(s_);
        rc = sqlite3_step(s_);
    }
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The statement is reset when it is released; the message stays readable.
    const int estesa = sqlite3_extended_errcode(c_->db);
    // A statement that writes, or ends a transaction, is no read, whatever
    // its caller called it.
    if (op == Operazione::Lettura && (!sqlite3_stmt_readonly(s_) || ControlloTransazione(s_)))
        op = Operazione::Altro;
    c_->errore(estesa ? estesa : rc, op);
}

void Istruzione::azzera() {
    if (s_) {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
}

QVariant Istruzione::valore(int i) const { return ValoreColonna(s_, i, 0); }

// --- Connessione -------------------------------------------------------------

Connessione::~Connessione() { chiudi(); }

void Connessione::verifica() const {
    if (!db) Solleva(err::OggettoChiuso);
}

void Connessione::verificaPercorso() const {
    if (!solaLettura) VerificaPercorso(percorso, FileBloccato(blocco));
}

void Connessione::iniziaScrittura(bool subito) {
    esegui(QStringLiteral("BEGIN IMMEDIATE"));
    marcaDovuta = true;
    if (!subito) return;
    try {
        marca();
    } catch (...) {
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Connessione::marca() {
    if (!marcaDovuta || sqlite3_get_autocommit(db)) return;
    const quint32 m = solaLettura || CopiaAllegata(db) ? 0 : NuovaMarca(db);
    // Cleared first: the pragma's own step comes back here.
    marcaDovuta = false;
    if (m == 0) return;
    try {
        esegui(QStringLiteral("PRAGMA user_version=") + QString::number(qint32(m)));
    } catch (...) {
        marcaDovuta = !sqlite3_get_autocommit(db);
        throw;
    }
}

void Connessione::verificaNonPersa() const {
    if (livelliPersi > 0) throw causaPersa;
}

void Connessione::seguiMotore(const Errore& causa) {
    if (!db || livelloTransazione == 0 || !sqlite3_get_autocommit(db)) return;
    // The engine rolled the whole transaction back, savepoints included:
    // the rows and the schema are those of before it.
    livelliPersi += livelloTransazione;
    livelloTransazione = 0;
    causaPersa = causa;
    schemaCambiato();
}

void Connessione::restituisci(sqlite3_stmt* s) {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    const std::string chiave = sqlite3_sql(s);
    auto it = cache.find(chiave);
    if (it != cache.end() && it->second.s == s) {
        it->second.inUso = false;
        return;
    }
    sqlite3_finalize(s);
}

Istruzione Connessione::preparaTradotto(const QByteArray& sql, bool usaCache) {
    verifica();
    riprendi();
    const std::string chiave(sql.constData(), size_t(sql.size()));
    if (usaCache) {
        auto it = cache.find(chiave);
        if (it != cache.end() && !it->second.inUso) {
            it->second.inUso = true;
            return Istruzione(this, it->second.s, true);
        }
    }
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &s, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s);
        errore(sqlite3_extended_errcode(db), Operazione::Altro);
    }
    if (!s) Solleva(err::SintassiSql, QStringLiteral("istruzione vuota"));
    // sqlite3_sql gives the text as prepared: the cache key must be the same.
    if (usaCache && sqlite3_sql(s) == chiave && cache.find(chiave) == cache.end()) {
        if (cache.size() > 256) {
            for (auto it = cache.begin(); it != cache.end();) {
                if (!it->second.inUso) {
                    sqlite3_finalize(it->second.s);
                    it = cache.erase(it);
                } else {
                    ++it;
                }
            }
        }
        cache[chiave] = InCache{s, true};
        return Istruzione(this, s, true);
    }
    return Istruzione(this, s, false);
}

Istruzione Connessione::prepara(const QString& sql, bool usaCache) {
    return preparaTradotto(TraduciSql(sql), usaCache);
}

void Connessione::esegui(const QString& sql, const QVariantList& valori, Operazione op) {
    Istruzione s = prepara(sql, false);
    s.lega(valori);
    const bool scrive = !sqlite3_stmt_readonly(s.get());
    if (scrive && solaLettura) Solleva(err::SolaLettura);
    while (s.passo(op)) {
    }
    if (scrive) {
        scritto();
        const QString p = PrimaParola(sql);
        if (p == QLatin1String("CREATE") || p == QLatin1String("DROP") ||
            p == QLatin1String("ALTER"))
            schemaCambiato();
    }
}

void Connessione::schemaCambiato() {
    tabelle_.clear();
    liberaIstruzioni();
    ++generazione;
}

QString Connessione::nomeTabellaReale(const QString& nome) {
    const InfoTabella* t = tabella(nome);
    return t ? t->nome : QString();
}

const InfoTabella* Connessione::tabella(const QString& nomeRichiesto) {
    verifica();
    QString nome = nomeRichiesto.trimmed();
    if (nome.startsWith('[') && nome.endsWith(']')) nome = nome.mid(1, nome.size() - 2);
    const QString chiave = nome.toLower();
    auto it = tabelle_.constFind(chiave);
    if (it != tabelle_.constEnd()) return it->get();

    auto info = std::make_shared<InfoTabella>();
    {
        Istruzione s = prepara(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"));
        s.lega(1, nome);
        if (!s.passo()) return nullptr;
        info->nome = s.valore(0).toString();
        info->autoincremento =
            s.valore(1).toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    }
    int chiavi = 0, ultimaChiave = -1;
    {
        Istruzione s =
            prepara(QStringLiteral("PRAGMA table_info(") + Citato(info->nome) + ")", false);
        while (s.passo()) {
            Colonna c;
            const QByteArray tipo = s.valore(2).toString().toUtf8();
            c.info = InfoDaTipoDichiarato(s.valore(1).toString(), tipo.constData());
            c.info.Required = s.valore(3).toInt() != 0;
            c.tabellaOrigine = info->nome;
            c.colonnaOrigine = c.info.Name;
            if (s.valore(5).toInt() > 0) {
                ++chiavi;
                if (tipo.trimmed().toUpper() == "INTEGER") ultimaChiave = int(info->colonne.size());
            }
            info->colonne.push_back(c);
        }
    }
    if (chiavi == 1 && ultimaChiave >= 0) {
        info->colonnaChiave = ultimaChiave;
        auto& c = info->colonne[ultimaChiave];
        c.chiave = true;
        if (info->autoincremento) c.info.Attributes = dbAutoIncrField;
    }
    {
        Istruzione s =
            prepara(QStringLiteral("PRAGMA index_list(") + Citato(info->nome) + ")", false);
        QVector<InfoIndice> indici;
        while (s.passo()) {
            InfoIndice ix;
            ix.nomeSqlite = s.valore(1).toString();
            ix.unico = s.valore(2).toInt() != 0;
            const QString prefisso = info->nome + QStringLiteral("__");
            if (ix.nomeSqlite.startsWith(prefisso, Qt::CaseInsensitive))
                ix.nomi = ix.nomeSqlite.mid(prefisso.size()).split(QStringLiteral("__"));
            indici.push_back(ix);
        }
        for (auto& ix : indici) {
            Istruzione c =
                prepara(QStringLiteral("PRAGMA index_info(") + Citato(ix.nomeSqlite) + ")", false);
            while (c.passo()) ix.colonne.push_back(c.valore(2).toString());
        }
        info->indici = indici;
    }
    tabelle_.insert(chiave, info);
    return info.get();
}

void Connessione::liberaIstruzioni() {
    for (RecordsetImpl* r : recordset) r->liberaIstruzioni();
    for (auto it = cache.begin(); it != cache.end();) {
        if (!it->second.inUso) {
            sqlite3_finalize(it->second.s);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

void Connessione::condividi() {
    if (condivisa_ || !db) return;
    versioneDati_ = versioneDati();
    condivisa_ = true;
    Condivise().push_back(this);
    SeguiAttesa();
}

void Connessione::pausa() {
    // Inside a transaction the file stays locked whatever the statements do.
    if (!db || livelloTransazione > 0) return;
    for (RecordsetImpl* r : recordset) r->liberaIstruzioni();
    inPausa_ = true;
}

void Connessione::riprendi() {
    if (!inPausa_ || !db) return;
    const qint64 v = versioneDati();
    inPausa_ = false;
    if (v != versioneDati_) ++generazione;
    versioneDati_ = v;
}

bool Connessione::cediLetture() {
    if (!condivisa_ || livelloTransazione > 0) return false;
    for (RecordsetImpl* r : recordset) r->liberaIstruzioni();
    return true;
}

// Moves whenever another connection commits a change to the file.
qint64 Connessione::versioneDati() {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &s, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    const qint64 v = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    const int estesa = sqlite3_extended_errcode(db);
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) errore(estesa ? estesa : rc, Operazione::Lettura);
    return v;
}

void Connessione::chiudi() {
    if (condivisa_) {
        Condivise().removeOne(this);
        condivisa_ = false;
        inPausa_ = false;
    }
    if (!db) {
        CancellaCodice(codice);
        return;
    }
    const auto tutti = recordset;
    for (RecordsetImpl* r : tutti) r->chiudi();
    recordset.clear();
    for (auto& [k, v] : cache) sqlite3_finalize(v.s);
    cache.clear();
    tabelle_.clear();
    const bool inScrittura = livelloTransazione > 0 || livelliPersi > 0;
    if (livelloTransazione > 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    livelloTransazione = 0;
    livelliPersi = 0;
    sqlite3_close_v2(db);
    db = nullptr;
    blocco.reset();
    CancellaCodice(codice);
    if (inScrittura) ScritturaFinita();
}

// --- result columns ----------------------------------------------------------

QVector<Colonna> ColonneRisultato(Connessione& c, sqlite3_stmt* s) {
    QVector<Colonna> out;
    const int n = sqlite3_column_count(s);
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        Colonna col;
        col.info = InfoDaTipoDichiarato(QString::fromUtf8(sqlite3_column_name(s, i)),
                                        sqlite3_column_decltype(s, i));
        if (const char* t = sqlite3_column_table_name(s, i)) {
            col.tabellaOrigine = QString::fromUtf8(t);
            col.colonnaOrigine = QString::fromUtf8(sqlite3_column_origin_name(s, i));
            if (const InfoTabella* info = c.tabella(col.tabellaOrigine)) {
                for (const Colonna& tc : info->colonne) {
                    if (tc.info.Name.compare(col.colonnaOrigine, Qt::CaseInsensitive) == 0) {
                        col.chiave = tc.chiave;
                        col.info.Size = tc.info.Size;
                        col.info.Attributes = tc.info.Attributes;
                        col.info.Required = tc.info.Required;
                        break;
                    }
                }
            }
        }
        out.push_back(col);
    }
    return out;
}

}  // namespace jet
