// The check and repair of a whole archive file, and the progress the engine
// tells while it works on one.
//
// The check is the engine's check of the structure (every page, the page
// lists, the records and the constraints) and then a check that every index
// holds exactly its table's rows: an order-free sum of the hashes of the
// entries (key values and rowid), once from a scan of the table and once
// from a scan of the index. It finds what the engine's full integrity check
// finds about indexes (an entry missing, left over or holding other values)
// with two sequential reads of the file instead of a lookup in every index
// for every row.

#include <QFile>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/jet/interno.h"

namespace jet {

// --- progress ------------------------------------------------------------------

namespace {
constexpr int kPassiAvanzamento = 20000;  // engine steps between two calls
}  // namespace

ConAvanzamento::ConAvanzamento(sqlite3* db, const Avanzamento& a, std::function<double()> misura)
    : db_(db), a_(a), misura_(std::move(misura)) {
    if (!a_) return;
    chiama(0.0);
    sqlite3_progress_handler(db_, kPassiAvanzamento, &ConAvanzamento::richiamo, this);
}

ConAvanzamento::~ConAvanzamento() {
    if (!a_) return;
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    chiama(1.0);
}

void ConAvanzamento::chiama(double fatto) {
    try {
        a_(std::clamp(fatto, 0.0, 1.0));
    } catch (...) {
    }
}

int ConAvanzamento::richiamo(void* p) {
    auto* self = static_cast<ConAvanzamento*>(p);
    double x = 0;
    try {
        x = self->misura_();
    } catch (...) {
    }
    self->chiama(x);
    return 0;
}

qint64 ValorePragma(Connessione& c, const char* pragma) {
    Istruzione s = c.prepara(QString::fromLatin1(pragma), false);
    return s.passo() ? s.valore(0).toLongLong() : 0;
}

namespace {

// --- index contents ------------------------------------------------------------

quint64 Mescola(quint64 x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// A value as a table or an index gives it back. Numbers count by their value,
// whether stored as integer or real.
quint64 ImprontaValore(sqlite3_stmt* s, int i) {
    switch (sqlite3_column_type(s, i)) {
        case SQLITE_NULL:
            return 0x5a0f;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            double d = sqlite3_column_double(s, i);
            if (d == 0) d = 0;  // -0 is 0
            quint64 b = 0;
            std::memcpy(&b, &d, sizeof b);
            return Mescola(b ^ 0x1);
        }
        default: {
            const char* p = static_cast<const char*>(sqlite3_column_blob(s, i));
            const auto n = size_t(sqlite3_column_bytes(s, i));
            return Mescola(std::hash<std::string_view>{}(std::string_view(p ? p : "", n)) ^ 0x2);
        }
    }
}

struct IndiceDaVerificare {
    QString nome;
    QStringList colonne;
    QStringList ordine;      // the key columns with their collation and direction
    QVector<int> posizioni;  // in the table scan's columns
    quint64 sommaTabella = 0;
};

// One entry: the hashes of its key values in order, then its rowid.
quint64 ImprontaVoce(const quint64* valori, const QVector<int>& posizioni, qint64 rowid) {
    quint64 h = 0x1d;
    for (int p : posizioni) h = Mescola(h ^ valori[p]);
    return Mescola(h ^ quint64(rowid));
}

// The indexes of a table whose entries are plain columns of every row.
// (Partial indexes and indexes on expressions do not occur in archives.)
QVector<IndiceDaVerificare> IndiciDi(Connessione& c, const QString& tabella) {
    QVector<IndiceDaVerificare> indici;
    Istruzione l = c.prepara(QStringLiteral("PRAGMA index_list(") + Citato(tabella) + ")", false);
    const int colonnaParziale = l.colonne() >= 5 ? 4 : -1;
    while (l.passo()) {
        if (colonnaParziale >= 0 && l.valore(colonnaParziale).toInt() != 0) continue;
        IndiceDaVerificare ix;
        ix.nome = l.valore(1).toString();
        indici.push_back(ix);
    }
    for (int k = int(indici.size()) - 1; k >= 0; --k) {
        // seqno, cid, name, desc, coll, key; the rowid closes the key.
        Istruzione i =
            c.prepara(QStringLiteral("PRAGMA index_xinfo(") + Citato(indici[k].nome) + ")", false);
        bool semplice = true;
        while (i.passo()) {
            if (i.valore(5).toInt() == 0) continue;
            if (i.valore(1).toInt() < 0) semplice = false;
            const QString nome = i.valore(2).toString();
            indici[k].colonne << nome;
            indici[k].ordine << Citato(nome) + QStringLiteral(" COLLATE ") + i.valore(4).toString() +
                                    (i.valore(3).toInt() ? QStringLiteral(" DESC") : QString());
        }
        if (!semplice || indici[k].colonne.isEmpty()) indici.remove(k);
    }
    return indici;
}

// Whether every index of the table holds exactly the table's rows.
bool IndiciConformiDi(Connessione& c, const QString& tabella) {
    QVector<IndiceDaVerificare> indici = IndiciDi(c, tabella);
    if (indici.isEmpty()) return true;
    QStringList colonne;  // the columns of every index, each once
    for (IndiceDaVerificare& ix : indici)
        for (const QString& n : ix.colonne) {
            int p = int(colonne.indexOf(n));
            if (p < 0) {
                colonne << n;
                p = int(colonne.size()) - 1;
            }
            ix.posizioni << p;
        }
    QStringList citate;
    for (const QString& n : colonne) citate << Citato(n);
    // Each value's hash once per row, whatever the indexes it is part of.
    QVector<quint64> valori(colonne.size());
    {
        Istruzione t = c.prepara(QStringLiteral("SELECT ") + citate.join(',') +
                                     QStringLiteral(",rowid FROM ") + Citato(tabella) +
                                     QStringLiteral(" NOT INDEXED"),
                                 false);
        const int rowid = int(colonne.size());
        while (t.passo()) {
            for (int k = 0; k < rowid; ++k) valori[k] = ImprontaValore(t.get(), k);
            const qint64 r = sqlite3_column_int64(t.get(), rowid);
            for (IndiceDaVerificare& ix : indici)
                ix.sommaTabella += ImprontaVoce(valori.constData(), ix.posizioni, r);
        }
    }
    for (const IndiceDaVerificare& ix : indici) {
        QStringList chiave;
        QVector<int> posizioni;
        for (int k = 0; k < ix.colonne.size(); ++k) {
            chiave << Citato(ix.colonne[k]);
            posizioni << k;
        }
        // In the index's own order: the engine then reads the index alone.
        Istruzione s = c.prepara(QStringLiteral("SELECT ") + chiave.join(',') +
                                     QStringLiteral(",rowid FROM ") + Citato(tabella) +
                                     QStringLiteral(" INDEXED BY ") + Citato(ix.nome) +
                                     QStringLiteral(" ORDER BY ") + ix.ordine.join(','),
                                 false);
        const int rowid = int(posizioni.size());
        quint64 somma = 0;
        while (s.passo()) {
            for (int k = 0; k < rowid; ++k) valori[k] = ImprontaValore(s.get(), k);
            somma += ImprontaVoce(valori.constData(), posizioni, sqlite3_column_int64(s.get(), rowid));
        }
        if (somma != ix.sommaTabella) return false;
    }
    return true;
}

bool IndiciConformi(Connessione& c) {
    QStringList tabelle;
    {
        Istruzione s = c.prepara(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                                "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
                                 false);
        while (s.passo()) tabelle << s.valore(0).toString();
    }
    for (const QString& t : tabelle)
        if (!IndiciConformiDi(c, t)) return false;
    return true;
}

// A journal that holds nothing to roll back: empty, or its header cleared.
bool GiornaleVuoto(const QString& giornale) {
    QFile f(giornale);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray b = f.read(1);
    return b.isEmpty() || b.at(0) == '\0';
}

bool StrutturaIntegra(Connessione& c) {
    Istruzione s = c.prepara(QStringLiteral("PRAGMA quick_check"), false);
    return s.passo() && s.valore(0).toString() == QLatin1String("ok");
}

}  // namespace

// --- repair --------------------------------------------------------------------

void RepairDatabase(const QString& nome, const QString& connect, const Avanzamento& avanzamento) {
    DatabasePtr db;
    try {
        db = OpenDatabase(nome, true, false, connect);
    } catch (const Errore& e) {
        if (e.Number == 3000) Solleva(err::Danneggiato, nome);
        throw;
    }
    Connessione& c = *db->connessione();
    // An exclusive connection keeps its journal, cleared, after a write: the
    // repair's own goes with it.
    const QString giornale = c.percorso + QStringLiteral("-journal");
    const bool giornalePrima = QFile::exists(giornale);
    // Each of the two checks reads every page about once: the share done is
    // the pages read, the structure's check the first half.
    bool ok = false;
    {
        const double pagine = avanzamento ? double(ValorePragma(c, "PRAGMA page_count")) : 0.0;
        int letture = 0, massimo = 0;
        sqlite3_db_status(c.db, SQLITE_DBSTATUS_CACHE_MISS, &letture, &massimo, 1);
        ConAvanzamento a(c.db, avanzamento, [&c, pagine] {
            int n = 0, m = 0;
            sqlite3_db_status(c.db, SQLITE_DBSTATUS_CACHE_MISS, &n, &m, 0);
            return pagine > 0 ? n / (2 * pagine) : 0.0;
        });
        auto integro = [&c] { return StrutturaIntegra(c) && IndiciConformi(c); };
        try {
            ok = integro();
            if (!ok) {
                c.esegui(QStringLiteral("REINDEX"));
                ok = integro();
            }
        } catch (const Errore&) {
            ok = false;
        }
    }
    db->Close();
    if (!giornalePrima && GiornaleVuoto(giornale)) QFile::remove(giornale);
    if (!ok) Solleva(err::Danneggiato, nome);
}

}  // namespace jet
