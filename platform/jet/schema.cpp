// Table and query definitions of a database: its tables, saved queries
// and the action queries kept in their own table.

#include "platform/jet/interno.h"

namespace jet {

namespace {

// Holds the saved queries that are not views. CreateQueryDef creates it when the first one is
// saved. The SQL strings below spell the name out, so they must change together with this
// constant.
const QString kAzioni = QStringLiteral("Z_QueryAzioni");

// Tables hidden from callers: TableNames leaves them out, EsisteTabella answers false for them and
// TableDefs reports them as not found.
bool TabellaInterna(const QString& n) {
    return n.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
           n.compare(kAzioni, Qt::CaseInsensitive) == 0;
}

// Gives what follows the column name in CREATE TABLE. SQLite takes a column's affinity from words
// inside the declared type, so YESNO INTEGER stores as an integer, DATETIME REAL as a real and
// MEMO TEXT as text, while the first word keeps the field type readable in the schema.
QString TipoSql(const FieldInfo& f) {
    const QString n = Citato(f.Name);
    switch (f.Type) {
        case dbBoolean:
            return QStringLiteral("YESNO INTEGER DEFAULT 0");
        case dbInteger:
            return QStringLiteral("SMALLINT CONSTRAINT %1 CHECK(%2 BETWEEN -32768 AND 32767)")
                .arg(Citato(QStringLiteral("rng_") + f.Name), n);
        case dbLong:
            // SQLite accepts AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY,
            // so a table can have just one such field.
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
            // SQLite does not enforce the length in TEXT(n), hence the CHECK. A field Nome of size
            // 50 becomes TEXT(50) with a constraint len_Nome requiring length<=50; size 0 gives
            // 255.
            return QStringLiteral("TEXT(%1) COLLATE NOCASE CONSTRAINT %2 CHECK(length(%3)<=%1)")
                .arg(l)
                .arg(Citato(QStringLiteral("len_") + f.Name), n);
        }
    }
}

}  // namespace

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

// The lookup's exception is the answer. Only "not found" means false; other errors pass through,
// so a failed read is not taken for a free name.
bool Database::EsisteQuery(const QString& nome) const {
    try {
        QueryDefs(nome);
        return true;
    } catch (const Errore& e) {
        if (e.Number == err::ElementoNonTrovato) return false;
        throw;
    }
}

QueryDef Database::QueryDefs(const QString& nomeRichiesto) const {
    conn_->verifica();
    QString nome = nomeRichiesto.trimmed();
    // One pair of brackets is removed after trimming: " [Vendite] " is looked up as Vendite.
    if (nome.startsWith('[') && nome.endsWith(']')) nome = nome.mid(1, nome.size() - 2);
    {
        // Views are searched first, so a view hides an action query of the same name.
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
    // A database where no action query was ever saved lacks this table, and selecting from it
    // would fail.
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
    // Tables and queries share one set of names.
    if (EsisteQuery(nome) || EsisteTabella(nome)) Solleva(err::OggettoEsistente, nome);
    // A select is stored as translated by TraduciSql, and QueryDefs reads that text back; other
    // statements are kept in the table as written.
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
    // Raises the not-found error for an unknown name, and otherwise gives the stored name and the
    // Azione flag that decides between deleting a row and dropping a view.
    const QueryDef q = QueryDefs(nome);
    if (q.Azione)
        conn_->esegui(QStringLiteral("DELETE FROM Z_QueryAzioni WHERE Nome=? COLLATE NOCASE"), {q.Name},
                      Operazione::Eliminazione);
    else
        conn_->esegui(QStringLiteral("DROP VIEW ") + Citato(q.Name));
}

}  // namespace jet
