/*
 * Builds the export's column list from the register's visible descriptors, then uses it to pick
 * each row's values. ColonneEsportazione resolves names to field positions once, so ValoriRiga can
 * read by index for every row. The rows passed to ValoriRiga must therefore have the same field
 * order as the recordset the list was built from. The caller also carries the previous transfer
 * number from row to row.
 */
#include "register/ColonneEsportazione.h"

#include <cmath>

#include "register/ChiaviGriglia.h"
#include "register/ColonneGriglia.h"

namespace {

bool Chiave(const QString& nome, const char* chiave) {
    return nome.compare(QLatin1String(chiave), Qt::CaseInsensitive) == 0;
}

}  // namespace

QVector<ColonnaEsportata> ColonneEsportazione(const jet::Recordset& rs) {
    QVector<ColonnaEsportata> colonne;
    // NrColonne is the last used index, not a count, hence the <=; at -1 the loop does not run.
    for (int i = 0; i <= NrColonne && i < MaxColonneGriglia; ++i) {
        const ColonnaGriglia& g = ColonneGriglia[i];
        if (!g.visible) continue;
        ColonnaEsportata c;
        c.Data = Chiave(g.name, ChiaviGriglia::Giorno);
        c.Entrata = Chiave(g.name, ChiaviGriglia::Entrata);
        c.Uscita = Chiave(g.name, ChiaviGriglia::Uscita);
        c.Intestazione = c.Data ? QStringLiteral("Data") : g.Caption;
        c.Campo = c.Data ? QStringLiteral("DTA") : g.Field.toUpper();
        c.Gruppo = c.Campo == QLatin1String("GRUPPO");
        c.Indice = rs.IndiceCampo(c.Campo);
        if (c.Indice < 0) jet::Solleva(jet::err::ElementoNonTrovato, c.Campo);
        c.Info = rs.FieldInfos()[c.Indice];
        colonne.push_back(c);
    }
    return colonne;
}

void ValoriRiga(jet::Recordset& rs, const QVector<ColonnaEsportata>& colonne, int indiceGiroconto,
                qint64& giroPrecedente, bool serialeData, QVector<QVariant>& valori) {
    const qint64 giro = rs.Fields(indiceGiroconto).Value().toLongLong();  // Null reads as 0
    valori.resize(colonne.size());
    for (int i = 0; i < colonne.size(); ++i) {
        const ColonnaEsportata& c = colonne[i];
        // Only neighbouring rows are compared: transfer numbers 0, 7, 7, 0 give name, marker,
        // empty, name. If another row came between the two legs, the marker would appear twice.
        if (c.Gruppo && giro != 0) {
            valori[i] = giro != giroPrecedente ? kMarcaGiroconto : QString();
            continue;
        }
        QVariant v = rs.Fields(c.Indice).Value();
        if (c.Data && serialeData && !jet::IsNull(v)) {
            const QVariant d = jet::ComeData(v);
            // The floor drops the time of day: serial 45000.75 becomes 45000. A value that cannot
            // be read as a date is passed on unchanged.
            if (!jet::IsNull(d)) v = std::floor(jet::SerialeDaData(d.toDateTime()));
        }
        valori[i] = v;
    }
    giroPrecedente = giro;
}
