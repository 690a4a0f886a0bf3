/*
 * Copies chosen fields of a table into memory and supplies the comparison that orders them. Field
 * names become column positions once, before the first row is read, and each row keeps the
 * caller's field order, so sorts and joins can address values by position.
 */
#include "exchange/RigheEstere.h"

#include <QDateTime>
#include <algorithm>

#include "platform/Valori.h"

QVector<RigaEstera> LeggiRigheEstere(const mdb::Database& db, const QString& tabella,
                                     const QStringList& campi,
                                     const std::function<bool(const RigaEstera&)>& tiene) {
    mdb::RecordsetPtr rs = db.OpenRecordset(tabella);
    QVector<int> indici;
    indici.reserve(campi.size());
    for (const QString& c : campi) {
        const int i = rs->IndiceCampo(c);
        // Checked ahead of the rows, so a missing field raises even on an empty table.
        if (i < 0) jet::Solleva(jet::err::ElementoNonTrovato, c);
        indici << i;
    }
    QVector<RigaEstera> righe;
    RigaEstera riga;
    for (; !rs->Eof(); rs->MoveNext()) {
        // A row already stored shares its data with riga until riga changes; clearing it leaves
        // the stored one intact.
        riga.clear();
        riga.reserve(indici.size());
        for (int i : indici) riga << rs->Valore(i);
        if (!tiene || tiene(riga)) righe << riga;
    }
    return righe;
}

namespace {

// A Yes/No of a foreign file orders among the numbers, false before true.
bool Numerico(const QVariant& v) { return ValoreNumerico(v) || v.typeId() == QMetaType::Bool; }

bool Data(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

template <class T>
int Ordine(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

int ConfrontaValori(const QVariant& a, const QVariant& b) {
    const bool na = !a.isValid() || a.isNull(), nb = !b.isValid() || b.isNull();
    // With a Null and b 5 this gives 0 - 1 = -1; two Nulls give 0.
    if (na || nb) return int(nb) - int(na);
    if (Numerico(a) && Numerico(b)) return Ordine(a.toDouble(), b.toDouble());
    if (Data(a) && Data(b)) return Ordine(a.toDateTime(), b.toDateTime());
    // Mixed kinds land here too: the number 10 against the text "9" compares as text, so 10 comes
    // first.
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

void OrdinaRighe(QVector<RigaEstera>& righe, const QVector<int>& campi) {
    std::stable_sort(righe.begin(), righe.end(), [&](const RigaEstera& x, const RigaEstera& y) {
        for (int c : campi) {
            const int o = ConfrontaValori(x[c], y[c]);
            if (o != 0) return o < 0;
        }
        return false;
    });
}
