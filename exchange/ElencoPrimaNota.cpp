#include "exchange/ElencoPrimaNota.h"

#include <QHash>
#include <QSet>
#include <cmath>

#include "startup/DatiArchivio.h"
#include "startup/modUtil.h"

namespace primanota {

QString ChiaveImportazione(qint32 idImportazione, qint64 idPrimaNota) {
    return QString::number(idImportazione) + '-' + QString::number(idPrimaNota);
}

namespace {

bool Importata(jet::Database& db, qint32 id, const VocePrimaNota& v) {
    if (!db.OpenRecordset(QStringLiteral("SELECT 1 FROM T_Mov WHERE ImportQZ=? LIMIT 1"),
                          jet::dbOpenSnapshot, {ChiaveImportazione(id, v.IDPrimaNota)})
             ->Eof())
        return true;
    // A row that the documents' import wrote for the same movement: only the
    // first one with that key is compared.
    jet::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("SELECT dtA, Ent, Usc FROM T_Mov WHERE ImportQZ=? ORDER BY MovID LIMIT 1"),
        jet::dbOpenSnapshot, {QString::number(id) + '/' + QString::number(v.IDPrimaNota)});
    if (rs->Eof()) return false;
    const QVariant dtA = rs->Fields(0).Value();
    if (jet::IsNull(dtA) || dtA.toDateTime().date() != v.Data.toDateTime().date()) return false;
    const double netto = NzNum(rs->Fields(1).Value()).toDouble() - NzNum(rs->Fields(2).Value()).toDouble();
    // Amounts are kept to four decimals.
    return std::fabs(netto - v.Importo) < 0.00005;
}

}  // namespace

QVector<int> Candidati(const QVector<VocePrimaNota>& voci, qint32 idImportazione,
                       bool soloNonImportati) {
    jet::Database* db = soloNonImportati ? DatiArchivio().DbArchivio.get() : nullptr;
    QVector<int> elenco;
    QSet<qint64> giroconti;
    for (int i = 0; i < voci.size(); ++i) {
        const VocePrimaNota& v = voci[i];
        if (db && Importata(*db, idImportazione, v)) continue;
        const qint64 g = v.Giroconto();
        if (g != 0) {
            if (giroconti.contains(g)) continue;
            giroconti.insert(g);
        }
        elenco.push_back(i);
    }
    return elenco;
}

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
        for (int j : righe.value(g))
            if (voci[j].IDPrimaNota != v.IDPrimaNota) {
                altra = j;
                break;
            }
        if (altra < 0) {
            ++piano.GirocontiIncompleti;
            continue;
        }
        ++numero;
        piano.righe.push_back({i, v.Data, numero});
        piano.righe.push_back({altra, v.Data, numero});
    }
    return piano;
}

}  // namespace primanota
