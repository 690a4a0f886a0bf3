// An archive made anew from its tables alone, for a repair that the indexes'
// rebuild cannot do: damaged index pages or a damaged list of free pages.
// Every row is read from its table's own pages, never through an index, into
// a new file made from the archive's own definitions; the indexes are then
// built there from the rows.

#include <QFile>
#include <QRegularExpression>

#include "platform/jet/interno.h"

namespace jet {

namespace {

constexpr const char* kSchemaNuovo = "zoq_ricostruita";

struct VoceSchema {
    QString tipo;  // table, index, view, trigger
    QString nome;
    QString tabella;
    QString sql;
};

// The definitions of the archive in the order they were made: each one only
// needs those made before it. Internal tables (the counters' included) and
// the indexes the tables make for themselves have no text of their own.
QVector<VoceSchema> Schema(Connessione& c, const QSet<QString>& tralasciate = {}) {
    QVector<VoceSchema> voci;
    Istruzione s =
        c.prepara(QStringLiteral("SELECT type, name, tbl_name, sql FROM main.sqlite_master "
                                 "WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' "
                                 "ESCAPE '\\' ORDER BY rowid"),
                  false);
    while (s.passo()) {
        VoceSchema v{s.valore(0).toString(), s.valore(1).toString(), s.valore(2).toString(),
                     s.valore(3).toString()};
        if (!tralasciate.contains(v.tipo + QLatin1Char('\n') + v.nome)) voci.push_back(v);
    }
    return voci;
}

// The definition's text made in the new file: its name within that schema.
QString NelNuovo(const QString& sql, const char* schema = kSchemaNuovo) {
    static const QRegularExpression inizio(
        QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?(TABLE|INDEX|VIEW|TRIGGER)\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = inizio.match(sql);
    if (!m.hasMatch()) Solleva(err::Danneggiato, sql.left(40));
    return sql.left(m.capturedEnd()) + QLatin1String(schema) + QLatin1Char('.') +
           sql.mid(m.capturedEnd());
}

// Runs one statement on the engine alone: its (extended) result code.
int Passi(sqlite3* db, const QString& sql) {
    const QByteArray t = sql.toUtf8();
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, t.constData(), int(t.size()), &s, nullptr);
    if (rc == SQLITE_OK && s) {
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) return sqlite3_finalize(s);
    rc = sqlite3_extended_errcode(db);
    sqlite3_finalize(s);
    return rc;
}

// Runs one statement of the copy: 0, or the number of the error when what
// it reads is damaged or breaks its own table's rules. Other failures (a
// full disk) go on up.
long Esito(Connessione& c, const QString& sql) {
    try {
        c.esegui(sql);
        return 0;
    } catch (const Errore& e) {
        switch (e.Number) {
            case err::Danneggiato:
            case err::NonUnDatabase:
            case err::Duplicato:
            case err::ValoreObbligatorio:
            case err::RegolaDiConvalida:
                return e.Number;
            default:
                throw;
        }
    }
}

bool Riesce(Connessione& c, const QString& sql) { return Esito(c, sql) == 0; }

// The key columns of a unique index, from its definition in the archive.
QStringList ColonneUniche(Connessione& c, const QString& indice) {
    QStringList colonne;
    Istruzione i =
        c.prepara(QStringLiteral("PRAGMA main.index_info(") + Citato(indice) + ")", false);
    while (i.passo()) colonne << i.valore(2).toString();
    return colonne;
}

bool Unico(const QString& sql) {
    static const QRegularExpression unico(QStringLiteral("^\\s*CREATE\\s+UNIQUE\\s"),
                                          QRegularExpression::CaseInsensitiveOption);
    return unico.match(sql).hasMatch();
}

// The copy of one table's rows, read from the table's own pages in rowid
// order. A table without a Counter keeps its hidden rowids as well.
QString CopiaRighe(Connessione& c, const QString& tabella) {
    const InfoTabella* t = c.tabella(tabella);
    if (!t) Solleva(err::Danneggiato, tabella);
    QStringList colonne;
    for (const Colonna& col : t->colonne) colonne << Citato(col.info.Name);
    if (t->colonnaChiave < 0) colonne.prepend(QStringLiteral("rowid"));
    const QString elenco = colonne.join(',');
    return QStringLiteral("INSERT INTO ") + QLatin1String(kSchemaNuovo) + '.' + Citato(tabella) +
           " (" + elenco + ") SELECT " + elenco + QStringLiteral(" FROM main.") + Citato(tabella) +
           QStringLiteral(" NOT INDEXED ORDER BY rowid");
}

// The counters of the AUTOINCREMENT tables: never below what the archive
// had reached, so that no number is given twice. false when the archive's
// own cannot be read.
bool CopiaContatori(Connessione& c) {
    QVector<std::pair<QString, qint64>> contatori;
    try {
        Istruzione s =
            c.prepara(QStringLiteral("SELECT name, seq FROM main.sqlite_sequence"), false);
        while (s.passo()) contatori.push_back({s.valore(0).toString(), s.valore(1).toLongLong()});
    } catch (const Errore&) {
        return false;
    }
    const QString nuovo = QLatin1String(kSchemaNuovo) + QStringLiteral(".sqlite_sequence");
    for (const auto& [nome, seq] : contatori) {
        c.esegui(
            QStringLiteral("UPDATE ") + nuovo + QStringLiteral(" SET seq=max(seq,?) WHERE name=?"),
            {seq, nome});
        if (sqlite3_changes(c.db) == 0)
            c.esegui(QStringLiteral("INSERT INTO ") + nuovo +
                         QStringLiteral(" (name, seq) VALUES (?,?)"),
                     {nome, seq});
    }
    return true;
}

bool HaContatori(Connessione& c) {
    Istruzione s = c.prepara(
        QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name='sqlite_sequence'"), false);
    return s.passo();
}

// Whether the new file passes the whole check, on a handle of its own.
bool NuovoIntegro(const QString& file, const QByteArray& codice) {
    Connessione n;
    if (ApriHandle(n, file, true, codice, false) != SQLITE_OK) return false;
    PreparaConnessione(n);
    return ArchivioIntegro(n);
}

}  // namespace

int CopiaArchivio(Connessione& c, const char* schema) {
    const QVector<VoceSchema> voci = Schema(c);
    const QString nuovo = QLatin1String(schema) + QLatin1Char('.');
    QStringList passi;
    // Tables, then their indexes, then the rows: the engine copies each
    // table's records and its indexes' entries as they are.
    for (const char* tipo : {"table", "index"})
        for (const VoceSchema& v : voci)
            if (v.tipo == QLatin1String(tipo)) passi << NelNuovo(v.sql, schema);
    for (const VoceSchema& v : voci)
        if (v.tipo == QLatin1String("table"))
            passi << QStringLiteral("INSERT INTO ") + nuovo + Citato(v.nome) +
                         QStringLiteral(" SELECT * FROM main.") + Citato(v.nome);
    if (HaContatori(c))
        passi << QStringLiteral("DELETE FROM ") + nuovo + QStringLiteral("sqlite_sequence")
              << QStringLiteral("INSERT INTO ") + nuovo +
                     QStringLiteral("sqlite_sequence SELECT * FROM main.sqlite_sequence");
    for (const VoceSchema& v : voci)
        if (v.tipo == QLatin1String("view") || v.tipo == QLatin1String("trigger"))
            passi << NelNuovo(v.sql, schema);
    for (const char* pragma : {"user_version", "application_id"}) {
        const qint64 valore = ValorePragma(c, (QByteArray("PRAGMA main.") + pragma).constData());
        if (valore != 0)
            passi << QStringLiteral("PRAGMA ") + nuovo + QLatin1String(pragma) + QLatin1Char('=') +
                         QString::number(valore);
    }
    int rc = Passi(c.db, QStringLiteral("BEGIN"));
    for (const QString& p : passi)
        if (rc == SQLITE_OK) rc = Passi(c.db, p);
    if (rc == SQLITE_OK) rc = Passi(c.db, QStringLiteral("COMMIT"));
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(c.db))
        sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

void RicostruisciDaTabelle(Connessione& c, const QString& file, const QByteArray& codice,
                           const Avanzamento& avanzamento, const QSet<QString>& tralasciate) {
    const QVector<VoceSchema> schema = Schema(c, tralasciate);
    QVector<std::pair<QString, QString>> righe;  // table, the copy of its rows
    for (const VoceSchema& v : schema)
        if (v.tipo == QLatin1String("table")) righe.push_back({v.nome, CopiaRighe(c, v.nome)});
    const bool contatori = HaContatori(c);

    QStringList illeggibili;
    QStringList duplicati;      // tables whose rows repeat a unique key
    QList<QStringList> chiavi;  // beside each, that key's columns
    {
        CopiaAttaccata copia(c, file, codice, kSchemaNuovo);
        {
            ConAvanzamento a(c.db, avanzamento, [&copia] { return copia.Fatto(); });
            for (const VoceSchema& v : schema)
                if (v.tipo == QLatin1String("table")) c.esegui(NelNuovo(v.sql));
            for (const auto& [tabella, sql] : righe)
                if (!Riesce(c, sql)) illeggibili << tabella;
            if (contatori && !CopiaContatori(c)) illeggibili << QStringLiteral("sqlite_sequence");
            // An index that cannot be made: rows that its uniqueness
            // refuses, or its table not whole.
            if (illeggibili.isEmpty())
                for (const VoceSchema& v : schema) {
                    if (v.tipo != QLatin1String("index")) continue;
                    const long e = Esito(c, NelNuovo(v.sql));
                    if (e == err::Duplicato && Unico(v.sql)) {
                        if (!duplicati.contains(v.tabella)) {
                            duplicati << v.tabella;
                            chiavi << ColonneUniche(c, v.nome);
                        }
                    } else if (e != 0 && !illeggibili.contains(v.tabella)) {
                        illeggibili << v.tabella;
                    }
                }
            if (illeggibili.isEmpty() && duplicati.isEmpty())
                for (const VoceSchema& v : schema)
                    if (v.tipo == QLatin1String("view") || v.tipo == QLatin1String("trigger"))
                        c.esegui(NelNuovo(v.sql));
        }
        if (illeggibili.isEmpty() && duplicati.isEmpty()) copia.Concludi();
    }
    using Causa = ArchivioIrreparabile::Causa;
    if (!duplicati.isEmpty())
        throw ArchivioIrreparabile(Causa::Duplicati,
                                   DescrizioneErrore(err::Duplicato) + QStringLiteral(" (") +
                                       duplicati.join(", ") + QLatin1Char(')'),
                                   duplicati, chiavi);
    if (!illeggibili.isEmpty())
        throw ArchivioIrreparabile(Causa::Tabelle,
                                   DescrizioneErrore(err::Danneggiato) + QStringLiteral(" (") +
                                       illeggibili.join(", ") + QLatin1Char(')'),
                                   illeggibili);
    if (!NuovoIntegro(file, codice)) {
        QFile::remove(file);
        Solleva(err::Danneggiato, file);
    }
}

}  // namespace jet
