#pragma once
// The archive's settings rows (CFG) and lookups by key on the open archive.

#include "platform/jet/jet.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cmath>
#include <type_traits>

// Settings rows of the open archive: keys compare without regard to case.
void ConfWrite(const QString& dsc, const QString& sVal, double nVal);
bool ConfReadStr(const QString& dsc, QString& testo);
// ConfReadNum for any numeric, Boolean or date variable: the stored number
// converted into the caller's type.
bool ConfReadNumValore(const QString& dsc, double& valore, bool& letto);
template <class T>
bool ConfReadNum(const QString& dsc, T& valore) {
    double v = 0;
    bool letto = false;
    const bool trovato = ConfReadNumValore(dsc, v, letto);
    if (letto) {
        if constexpr (std::is_same_v<T, bool>)
            valore = v != 0;
        else if constexpr (std::is_integral_v<T>)
            valore = static_cast<T>(std::nearbyint(v));  // half to even, as numbers become integers
        else if constexpr (std::is_same_v<T, QDate>)
            valore = jet::DataDaSeriale(v).date();
        else if constexpr (std::is_same_v<T, QDateTime>)
            valore = jet::DataDaSeriale(v);
        else if constexpr (std::is_same_v<T, QVariant>)
            valore = v;
        else
            valore = static_cast<T>(v);
    }
    return trovato;
}

// Lookups by key (index "00i") on the table recordsets of the open archive.
bool TrovaID(const jet::RecordsetPtr& rs, const QVariant& id);
QVariant LeggiCampoID(const jet::RecordsetPtr& rs, qint32 id, const QString& campo);
QString LeggiDescID(const jet::RecordsetPtr& rs, const QVariant& id);
// The ID of the first row of tabella whose Desc is the same name as testo
// (StessoNome, startup/NomiUguali.h); 0 when none.
qint32 CercaIDDesc(const QString& tabella, const QString& testo);
qint32 NuovoID();
QString DescValutaRisorsa(qint32 risorsaID);
QString CambioRisorsa(qint32 risorsaID);
qint32 ValutaPrincipale();
short TipoGruppo(qint32 gruppoID);
