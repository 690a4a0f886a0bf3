#include "exchange/PrimaNotaQuarzeo.h"

#include <QHash>
#include <algorithm>

namespace {

// The value of a field by its position, looked up once per table.
struct Colonne {
    const mdb::Recordset& rs;
    int Indice(const char* nome) const {
        const int i = rs.IndiceCampo(QString::fromLatin1(nome));
        if (i < 0) rs.Fields(QString::fromLatin1(nome));  // raises 3265
        return i;
    }
};

bool Numerico(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            return true;
        default:
            return false;
    }
}

// -1, 0 or 1, Null before any value; numbers by value, dates by time, texts
// ignoring case.
int Confronta(const QVariant& a, const QVariant& b) {
    const bool na = jet::IsNull(a), nb = jet::IsNull(b);
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    if (Numerico(a) && Numerico(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

// A join key: a whole number, or none for Null.
bool Chiave(const QVariant& v, qint64& k) {
    if (jet::IsNull(v)) return false;
    bool ok = false;
    k = v.toLongLong(&ok);
    return ok;
}

}  // namespace

QVector<VocePrimaNota> LeggiPrimaNota(const mdb::Database& db, const QDate& dal, const QDate& al) {
    QVector<VocePrimaNota> voci;
    {
        mdb::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("TPrimaNota"));
        const Colonne c{*rs};
        const int iID = c.Indice("IDPrimaNota"), iData = c.Indice("Data"),
                  iImporto = c.Indice("Importo"), iSaldato = c.Indice("Saldato"),
                  iDesc = c.Indice("Desc"), iRisorsa = c.Indice("risorsa"),
                  iCateg = c.Indice("CategPagamento"), iRif = c.Indice("rifPagam"),
                  iNomePag = c.Indice("NomePagamDoc"), iGiro = c.Indice("IDGiroconto"),
                  iOrd = c.Indice("Ordinam"), iAnagr = c.Indice("IDAnagr"),
                  iDoc = c.Indice("IDDoc");
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant data = rs->Valore(iData);
            if (jet::IsNull(data)) continue;
            const QDate giorno = data.toDateTime().date();
            if (giorno < dal || giorno > al) continue;
            VocePrimaNota v;
            v.IDPrimaNota = rs->Valore(iID).toLongLong();
            v.Data = data;
            v.Importo = rs->Valore(iImporto).toDouble();
            v.Saldato = rs->Valore(iSaldato).toBool();
            v.Desc = rs->Valore(iDesc);
            v.risorsa = rs->Valore(iRisorsa);
            v.CategPagamento = rs->Valore(iCateg);
            v.rifPagam = rs->Valore(iRif);
            v.NomePagamDoc = rs->Valore(iNomePag);
            v.IDGiroconto = rs->Valore(iGiro);
            v.Ordinam = rs->Valore(iOrd);
            // The join keys wait in the fields they fill.
            v.Nome = rs->Valore(iAnagr);
            v.NumDoc = rs->Valore(iDoc);
            voci.push_back(std::move(v));
        }
    }

    // The names and documents that the period's entries name, first row of
    // each key.
    QHash<qint64, QVariant> nomi;
    {
        mdb::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("TAnagrafica"));
        const Colonne c{*rs};
        const int iID = c.Indice("IDAnagr"), iNome = c.Indice("Nome");
        qint64 k;
        for (; !rs->Eof(); rs->MoveNext())
            if (Chiave(rs->Valore(iID), k) && !nomi.contains(k)) nomi.insert(k, rs->Valore(iNome));
    }
    struct Documento {
        QVariant tipo, data, numero;
    };
    QHash<qint64, Documento> documenti;
    {
        mdb::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("TDocTestate"));
        const Colonne c{*rs};
        const int iID = c.Indice("IDDoc"), iTipo = c.Indice("TipoDoc"),
                  iData = c.Indice("DataDoc"), iNum = c.Indice("NumDoc");
        qint64 k;
        for (; !rs->Eof(); rs->MoveNext())
            if (Chiave(rs->Valore(iID), k) && !documenti.contains(k))
                documenti.insert(k, {rs->Valore(iTipo), rs->Valore(iData), rs->Valore(iNum)});
    }
    for (VocePrimaNota& v : voci) {
        qint64 k;
        v.Nome = Chiave(v.Nome, k) ? nomi.value(k) : QVariant();
        const auto d = Chiave(v.NumDoc, k) ? documenti.constFind(k) : documenti.cend();
        v.NumDoc = QVariant();
        if (d != documenti.cend()) {
            v.TipoDoc = d->tipo;
            v.DataDoc = d->data;
            v.NumDoc = d->numero;
        }
    }

    std::stable_sort(voci.begin(), voci.end(), [](const VocePrimaNota& a, const VocePrimaNota& b) {
        int c = Confronta(a.Data, b.Data);
        if (c == 0) c = Confronta(a.Ordinam, b.Ordinam);
        if (c == 0) c = Confronta(a.IDGiroconto, b.IDGiroconto);
        return c < 0;
    });
    return voci;
}
