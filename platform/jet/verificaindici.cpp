// The check that every index holds exactly its table's rows: an order-free
// sum of the hashes of the entries (key values and rowid), once from a scan
// of the table and once from a scan of the index. It finds what the
// engine's full integrity check finds about indexes (an entry missing, left
// over or holding other values) with sequential reads of the file instead
// of a lookup in every index for every row.
//
// The sums add up in any order, so the work comes in pieces that several
// handles on the same file take one at a time, each on a thread of its
// own: every index's scan, and every table's rows in ranges of rowids that
// together cover every rowid there can be. A row the table's pages give is
// in exactly one range; one they no longer give is in none, as in a scan of
// the whole table.

#include <QVariant>
#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/jet/interno.h"

namespace jet {

namespace {

// A table's rows are read in pieces of about this many rowids, at most
// kPezziMassimi of them: enough for the handles at work to share a large
// table, few enough that each piece's seek is nothing beside its reads.
constexpr quint64 kRowidPerPezzo = 100000;
constexpr quint64 kPezziMassimi = 16;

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

// One entry: the hashes of its key values in order, then its rowid.
quint64 ImprontaVoce(const quint64* valori, const QVector<int>& posizioni, qint64 rowid) {
    quint64 h = 0x1d;
    for (int p : posizioni) h = Mescola(h ^ valori[p]);
    return Mescola(h ^ quint64(rowid));
}

}  // namespace

// (Partial indexes and indexes on expressions do not occur in archives.)
QVector<IndiceSemplice> IndiciSempliciDi(Connessione& c, const QString& tabella) {
    QVector<IndiceSemplice> indici;
    Istruzione l = c.prepara(QStringLiteral("PRAGMA index_list(") + Citato(tabella) + ")", false);
    const int colonnaParziale = l.colonne() >= 5 ? 4 : -1;
    while (l.passo()) {
        if (colonnaParziale >= 0 && l.valore(colonnaParziale).toInt() != 0) continue;
        IndiceSemplice ix;
        ix.nome = l.valore(1).toString();
        ix.unico = l.valore(2).toInt() != 0;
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
            indici[k].ordine << Citato(nome) + QStringLiteral(" COLLATE ") +
                                    i.valore(4).toString() +
                                    (i.valore(3).toInt() ? QStringLiteral(" DESC") : QString());
        }
        if (!semplice || indici[k].colonne.isEmpty()) indici.remove(k);
    }
    return indici;
}

QString LetturaIndice(const QString& tabella, const IndiceSemplice& ix) {
    QStringList chiave;
    for (const QString& n : ix.colonne) chiave << Citato(n);
    // In the index's own order: the engine then reads the index alone.
    return QStringLiteral("SELECT ") + chiave.join(',') + QStringLiteral(",rowid FROM main.") +
           Citato(tabella) + QStringLiteral(" INDEXED BY ") + Citato(ix.nome) +
           QStringLiteral(" ORDER BY ") + ix.ordine.join(',');
}

QStringList TabelleDi(Connessione& c) {
    QStringList tabelle;
    Istruzione s =
        c.prepara(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type='table' "
                                 "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"),
                  false);
    while (s.passo()) tabelle << s.valore(0).toString();
    return tabelle;
}

// --- the check in pieces ---------------------------------------------------------

struct ControlloIndici::Tabella {
    QString nome;
    QVector<IndiceSemplice> indici;
    QVector<QVector<int>> posizioni;  // each index's columns among those the scan reads
    QString lettura;                  // the scan of its rows from one rowid to another
    int colonne = 0;
    qint64 primo = 0;   // its first rowid
    quint64 righe = 0;  // rowids from the first to the last, to share it out
};

struct ControlloIndici::Pezzo {
    int tabella = 0;
    int indice = -1;  // -1: the table's rows with rowids from da to a
    qint64 da = 0, a = 0;
    QVector<quint64> somme;  // one per index of the table, or the index's own
};

ControlloIndici::ControlloIndici() = default;
ControlloIndici::~ControlloIndici() = default;

void ControlloIndici::Pianifica(Connessione& c) {
    for (const QString& nome : TabelleDi(c)) {
        Tabella t;
        t.nome = nome;
        t.indici = IndiciSempliciDi(c, nome);
        if (t.indici.isEmpty()) continue;
        QStringList colonne;  // the columns of every index, each once
        for (const IndiceSemplice& ix : t.indici) {
            QVector<int> posizioni;
            for (const QString& n : ix.colonne) {
                int p = int(colonne.indexOf(n));
                if (p < 0) {
                    colonne << n;
                    p = int(colonne.size()) - 1;
                }
                posizioni << p;
            }
            t.posizioni << posizioni;
        }
        QStringList citate;
        for (const QString& n : colonne) citate << Citato(n);
        t.colonne = int(colonne.size());
        t.lettura = QStringLiteral("SELECT ") + citate.join(',') +
                    QStringLiteral(",rowid FROM main.") + Citato(nome) +
                    QStringLiteral(" NOT INDEXED WHERE rowid BETWEEN ? AND ?");
        Istruzione s = c.prepara(QStringLiteral("SELECT min(rowid),max(rowid) FROM main.") +
                                     Citato(nome) + QStringLiteral(" NOT INDEXED"),
                                 false);
        if (s.passo() && sqlite3_column_type(s.get(), 0) != SQLITE_NULL) {
            t.primo = sqlite3_column_int64(s.get(), 0);
            t.righe = quint64(sqlite3_column_int64(s.get(), 1)) - quint64(t.primo) + 1;
        }
        t.righe = std::max<quint64>(t.righe, 1);
        tabelle_.push_back(std::move(t));
    }
    // The largest tables first, each index's scan before the table's
    // ranges: the longest pieces are taken first, the short ones even out
    // the handles' work at the end.
    QVector<int> ordine(qsizetype(tabelle_.size()));
    for (int k = 0; k < int(ordine.size()); ++k) ordine[k] = k;
    std::stable_sort(ordine.begin(), ordine.end(),
                     [this](int x, int y) { return tabelle_[x].righe > tabelle_[y].righe; });
    for (int k : ordine) {
        const Tabella& t = tabelle_[k];
        for (int i = 0; i < int(t.indici.size()); ++i) {
            Pezzo p;
            p.tabella = k;
            p.indice = i;
            pezzi_.push_back(p);
        }
        // Ranges that cover every rowid there can be: the first from the
        // least, the last to the greatest.
        const quint64 n = std::min(kPezziMassimi, (t.righe - 1) / kRowidPerPezzo + 1);
        const quint64 passo = (t.righe - 1) / n + 1;
        for (quint64 j = 0; j < n; ++j) {
            Pezzo p;
            p.tabella = k;
            p.da =
                j == 0 ? std::numeric_limits<qint64>::min() : qint64(quint64(t.primo) + j * passo);
            p.a = j + 1 == n ? std::numeric_limits<qint64>::max()
                             : qint64(quint64(t.primo) + (j + 1) * passo - 1);
            pezzi_.push_back(p);
        }
    }
}

void ControlloIndici::Esegui(Connessione& c, Pezzo& p) {
    const Tabella& t = tabelle_[p.tabella];
    if (p.indice < 0) {
        // Each value's hash once per row, whatever the indexes it is part of.
        QVector<quint64> valori(t.colonne);
        p.somme.fill(0, t.indici.size());
        Istruzione s = c.prepara(t.lettura, false);
        s.lega(1, QVariant(p.da));
        s.lega(2, QVariant(p.a));
        while (s.passo()) {
            if (fallito_.load(std::memory_order_relaxed)) return;
            for (int k = 0; k < t.colonne; ++k) valori[k] = ImprontaValore(s.get(), k);
            const qint64 r = sqlite3_column_int64(s.get(), t.colonne);
            for (int i = 0; i < int(t.indici.size()); ++i)
                p.somme[i] += ImprontaVoce(valori.constData(), t.posizioni[i], r);
        }
        return;
    }
    const IndiceSemplice& ix = t.indici[p.indice];
    const int rowid = int(ix.colonne.size());
    QVector<int> posizioni(rowid);
    for (int k = 0; k < rowid; ++k) posizioni[k] = k;
    QVector<quint64> valori(rowid);
    quint64 somma = 0;
    Istruzione s = c.prepara(LetturaIndice(t.nome, ix), false);
    while (s.passo()) {
        if (fallito_.load(std::memory_order_relaxed)) return;
        for (int k = 0; k < rowid; ++k) valori[k] = ImprontaValore(s.get(), k);
        somma += ImprontaVoce(valori.constData(), posizioni, sqlite3_column_int64(s.get(), rowid));
    }
    p.somme = {somma};
}

void ControlloIndici::Lavora(Connessione& c) {
    try {
        // Planned by the first handle at work: its failure is the check's.
        std::call_once(pianificato_, [&] {
            try {
                Pianifica(c);
            } catch (...) {
                Fallisci(std::current_exception());
            }
        });
        for (;;) {
            if (fallito_) return;
            const size_t k = prossimo_.fetch_add(1);
            if (k >= pezzi_.size()) return;
            Esegui(c, pezzi_[k]);
        }
    } catch (...) {
        Fallisci(std::current_exception());
    }
}

void ControlloIndici::Fallisci(std::exception_ptr e) {
    std::lock_guard<std::mutex> l(m_);
    if (!errore_) errore_ = e;
    fallito_ = true;
}

void ControlloIndici::Interrompi() { fallito_ = true; }

bool ControlloIndici::Conformi() const {
    if (errore_) std::rethrow_exception(errore_);
    if (fallito_) return false;
    const auto n = qsizetype(tabelle_.size());
    QVector<QVector<quint64>> righe(n), indici(n);
    for (int k = 0; k < int(tabelle_.size()); ++k) {
        righe[k].fill(0, tabelle_[k].indici.size());
        indici[k].fill(0, tabelle_[k].indici.size());
    }
    for (const Pezzo& p : pezzi_) {
        if (p.indice >= 0) {
            indici[p.tabella][p.indice] = p.somme.value(0);
            continue;
        }
        for (int i = 0; i < int(p.somme.size()); ++i) righe[p.tabella][i] += p.somme[i];
    }
    return righe == indici;
}

bool IndiciConformi(Connessione& c) {
    ControlloIndici controllo;
    controllo.Lavora(c);
    return controllo.Conformi();
}

}  // namespace jet
