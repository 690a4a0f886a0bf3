/*
 * Picks the journal entries to offer and turns the ticked ones into an ordered plan of rows; it
 * reads the archive but writes nothing. Candidati returns positions in voci and Pianifica takes
 * such positions back, so both need the same vector in the same order.
 */
#include "exchange/ElencoPrimaNota.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <optional>

#include "startup/DatiArchivio.h"
#include "startup/modUtil.h"

namespace primanota {

QString ChiaveImportazione(qint32 idImportazione, qint64 idPrimaNota) {
    return QString::number(idImportazione) + '-' + QString::number(idPrimaNota);
}

namespace {

// The keys of one import that stand on transactions: those with "-", and
// for those with "/" the first transaction's date and net amount. One read
// of the index range of the import's ID (its keys run from "ID-" to "ID/",
// all below "ID0"), instead of two lookups per entry.
struct Importate {
    // Holds the entry ID alone, the text after the separator: "77" for "5-77".
    QSet<QString> trattino;
    struct Prima {
        QDate data;
        double netto = 0;
    };
    QHash<QString, Prima> barra;

    Importate(jet::Database& db, qint32 id) {
        const QString prefisso = QString::number(id);
        // For ID 5 the range runs from "5-" up to but not including "50", which shuts out the keys
        // of imports 50 or 15. MovID order decides which transaction is the first for a key.
        jet::RecordsetPtr rs = db.OpenRecordset(
            QStringLiteral("SELECT ImportQZ, dtA, Ent, Usc FROM T_Mov WHERE ImportQZ>=? AND "
                           "ImportQZ<? ORDER BY MovID"),
            jet::dbOpenSnapshot, {prefisso + '-', prefisso + '0'});
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString chiave = rs->Fields(0).Value().toString();
            // The index exists because a bare "5" sorts below the lower bound "5-".
            const QChar separatore = chiave.at(prefisso.size());
            if (separatore == '-') {
                trattino.insert(chiave.mid(prefisso.size() + 1));
            } else if (separatore == '/') {
                const QString resto = chiave.mid(prefisso.size() + 1);
                // QHash::insert would replace the value, so later transactions with the same key
                // are skipped to keep the first.
                if (barra.contains(resto)) continue;
                const QVariant dtA = rs->Fields(1).Value();
                barra.insert(resto, {jet::IsNull(dtA) ? QDate() : dtA.toDateTime().date(),
                                     NzNum(rs->Fields(2).Value()).toDouble() -
                                         NzNum(rs->Fields(3).Value()).toDouble()});
            }
        }
    }

    bool Contiene(const VocePrimaNota& v) const {
        const QString id = QString::number(v.IDPrimaNota);
        if (trattino.contains(id)) return true;
        const auto p = barra.constFind(id);
        // A first transaction without a date never matches, so its entry stays on offer.
        if (p == barra.cend() || !p->data.isValid() || p->data != v.Data.toDateTime().date())
            return false;
        // Amounts are kept to four decimals.
        return std::fabs(p->netto - v.Importo) < 0.00005;
    }
};

}  // namespace

QVector<int> Candidati(const QVector<VocePrimaNota>& voci, qint32 idImportazione,
                       bool soloNonImportati) {
    // Built only when the filter is on; otherwise T_Mov is not read.
    std::optional<Importate> importate;
    if (soloNonImportati) importate.emplace(*DatiArchivio().DbArchivio, idImportazione);
    QVector<int> elenco;
    QSet<qint64> giroconti;
    for (int i = 0; i < voci.size(); ++i) {
        const VocePrimaNota& v = voci[i];
        // Tested before the transfer is noted as seen: if its first row is already imported and
        // the other is not, the other row is offered instead.
        if (importate && importate->Contiene(v)) continue;
        const qint64 g = v.Giroconto();
        if (g != 0) {
            if (giroconti.contains(g)) continue;
            giroconti.insert(g);
        }
        elenco.push_back(i);
    }
    return elenco;
}

// A transfer should be ticked through one row only, as Candidati offers it; with both positions in
// spuntate the pair would be planned twice.
PianoPrimaNota Pianifica(const QVector<VocePrimaNota>& voci, const QVector<int>& spuntate) {
    // The rows of each transfer, in the entries' order.
    QHash<qint64, QVector<int>> righe;
    for (int i = 0; i < voci.size(); ++i)
        if (const qint64 g = voci[i].Giroconto()) righe[g].push_back(i);

    PianoPrimaNota piano;
    int numero = 0;
    for (int i : spuntate) {
        const VocePrimaNota& v = voci[i];
        const qint64 g = v.Giroconto();
        if (g == 0) {
            piano.righe.push_back({i, v.Data, 0});
            continue;
        }
        int altra = -1;
        // The other row is the first of the transfer with a different IDPrimaNota, so a repeat of
        // the same entry is not taken for it.
        for (int j : righe.value(g))
            if (voci[j].IDPrimaNota != v.IDPrimaNota) {
                altra = j;
                break;
            }
        if (altra < 0) {
            ++piano.GirocontiIncompleti;
            continue;
        }
        // Raised only once the pair is complete, so numbers have no gaps: a complete, an
        // incomplete and a complete transfer give 1 and 2, with GirocontiIncompleti at 1.
        ++numero;
        piano.righe.push_back({i, v.Data, numero});
        piano.righe.push_back({altra, v.Data, numero});
    }
    return piano;
}

}  // namespace primanota
