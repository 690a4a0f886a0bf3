/*
 * Joins three tables of a foreign archive in memory. The journal is read first and cut to the
 * period; the keys its rows carry then decide which registry and document rows are worth holding.
 * Each kept row becomes one entry, filled out by hash lookup, and the finished list is sorted
 * last. The key sets must be complete before the other two tables are read, or their rows would be
 * dropped.
 */
#include "exchange/PrimaNotaQuarzeo.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "exchange/RigheEstere.h"

namespace {

// A join key: a whole number, or none for Null.
bool Chiave(const QVariant& v, qint64& k) {
    // A Null returns before k is written, so callers may read k only after a true result.
    if (jet::IsNull(v)) return false;
    bool ok = false;
    k = v.toLongLong(&ok);
    return ok;
}

// The rows of a table keyed by their first field, the first row of each key
// among those asked for.
QHash<qint64, RigaEstera> PerChiave(const mdb::Database& db, const QString& tabella,
                                    const QStringList& campi, const QSet<qint64>& chiavi) {
    QHash<qint64, RigaEstera> righe;
    LeggiRigheEstere(db, tabella, campi, [&](const RigaEstera& r) {
        qint64 k;
        if (Chiave(r[0], k) && chiavi.contains(k) && !righe.contains(k)) righe.insert(k, r);
        // The row is already in the hash; refusing it here keeps LeggiRigheEstere from building a
        // second list.
        return false;
    });
    return righe;
}

}  // namespace

QVector<VocePrimaNota> LeggiPrimaNota(const mdb::Database& db, const QDate& dal, const QDate& al) {
    // These positions must follow the field list below one for one: nothing else ties r[...] to a
    // name.
    enum { ID, Data, Importo, Saldato, Desc, Risorsa, Categ, Rif, NomePag, Giro, Ord, Anagr, Doc };
    const QVector<RigaEstera> righe = LeggiRigheEstere(
        db, QStringLiteral("TPrimaNota"),
        {QStringLiteral("IDPrimaNota"), QStringLiteral("Data"), QStringLiteral("Importo"),
         QStringLiteral("Saldato"), QStringLiteral("Desc"), QStringLiteral("risorsa"),
         QStringLiteral("CategPagamento"), QStringLiteral("rifPagam"),
         QStringLiteral("NomePagamDoc"), QStringLiteral("IDGiroconto"), QStringLiteral("Ordinam"),
         QStringLiteral("IDAnagr"), QStringLiteral("IDDoc")},
        [&](const RigaEstera& r) {
            if (jet::IsNull(r[Data])) return false;
            const QDate giorno = r[Data].toDateTime().date();
            // Comparing days, not times, keeps an entry dated al at 18:30.
            return giorno >= dal && giorno <= al;
        });

    QSet<qint64> anagrafiche, documenti;
    for (const RigaEstera& r : righe) {
        qint64 k;
        if (Chiave(r[Anagr], k)) anagrafiche.insert(k);
        if (Chiave(r[Doc], k)) documenti.insert(k);
    }
    const QHash<qint64, RigaEstera> nomi =
        PerChiave(db, QStringLiteral("TAnagrafica"),
                  {QStringLiteral("IDAnagr"), QStringLiteral("Nome")}, anagrafiche);
    const QHash<qint64, RigaEstera> doc =
        PerChiave(db, QStringLiteral("TDocTestate"),
                  {QStringLiteral("IDDoc"), QStringLiteral("TipoDoc"), QStringLiteral("DataDoc"),
                   QStringLiteral("NumDoc")},
                  documenti);

    QVector<VocePrimaNota> voci;
    voci.reserve(righe.size());
    for (const RigaEstera& r : righe) {
        VocePrimaNota v;
        v.IDPrimaNota = r[ID].toLongLong();
        v.Data = r[Data];
        v.Importo = r[Importo].toDouble();
        v.Saldato = r[Saldato].toBool();
        v.Desc = r[Desc];
        v.risorsa = r[Risorsa];
        v.CategPagamento = r[Categ];
        v.rifPagam = r[Rif];
        v.NomePagamDoc = r[NomePag];
        v.IDGiroconto = r[Giro];
        v.Ordinam = r[Ord];
        qint64 k;
        // No key or no match leaves Nome Null and the entry is still kept, as in an outer join.
        if (Chiave(r[Anagr], k))
            if (const auto n = nomi.constFind(k); n != nomi.cend()) v.Nome = (*n)[1];
        if (Chiave(r[Doc], k))
            if (const auto d = doc.constFind(k); d != doc.cend()) {
                v.TipoDoc = (*d)[1];
                v.DataDoc = (*d)[2];
                v.NumDoc = (*d)[3];
            }
        voci.push_back(std::move(v));
    }
    // Data compares with its time of day, so 09:00 comes before 10:00 whatever their Ordinam; on
    // equal Data, a Null Ordinam comes before 1.
    std::stable_sort(voci.begin(), voci.end(), [](const VocePrimaNota& a, const VocePrimaNota& b) {
        int c = ConfrontaValori(a.Data, b.Data);
        if (c == 0) c = ConfrontaValori(a.Ordinam, b.Ordinam);
        if (c == 0) c = ConfrontaValori(a.IDGiroconto, b.IDGiroconto);
        return c < 0;
    });
    return voci;
}
