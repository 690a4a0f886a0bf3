#pragma once
// What it means for a transaction to belong to a grouping, as one condition
// on T_Mov (or a query with its GruppoID and SottogruppoID) for the analyses
// that filter by grouping: its category is one of the grouping's
// whole-category rows, or its sub-category one of its sub-category rows. A
// row's unused field is Null; 0 there is ignored as well, so that a
// transaction holding 0 never matches through it. Transfer legs have no
// category and never match.

#include <QString>
#include <QVariantList>
#include <QtGlobal>

// "(GruppoID IN (...) OR SottogruppoID IN (...))", the ID written as a number.
QString CondizioneRaggruppamento(qint32 raggruppamentoID);

// The same condition with the grouping's ID as a bound parameter: the text
// holds one "?" per value, in the order of valori.
struct CondizioneLegata {
    QString testo;
    QVariantList valori;
};
CondizioneLegata CondizioneRaggruppamentoLegata(qint32 raggruppamentoID);
