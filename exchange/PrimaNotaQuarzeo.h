#pragma once
// The cash-journal entries of an invoicing archive (generation 2009 and
// later) in a period: each TPrimaNota row with the customer's or supplier's
// Nome (TAnagrafica by IDAnagr) and its document's TipoDoc, DataDoc and
// NumDoc (TDocTestate by IDDoc), Null when the entry names none or the row
// is missing. Ordered by Data, Ordinam and IDGiroconto, Null first, ties in
// table order. The foreign archive is only read.

#include <QDate>
#include <QVariant>
#include <QVector>

#include "platform/mdb/mdb.h"

struct VocePrimaNota {
    qint64 IDPrimaNota = 0;
    QVariant Data;  // QDateTime, or Null
    double Importo = 0;  // above 0 money in, else money out
    bool Saldato = false;
    QVariant Desc, risorsa, CategPagamento, rifPagam, NomePagamDoc;
    QVariant IDGiroconto;  // Null or 0 for an ordinary entry
    QVariant Ordinam;
    QVariant Nome, TipoDoc, DataDoc, NumDoc;

    qint64 Giroconto() const { return jet::IsNull(IDGiroconto) ? 0 : IDGiroconto.toLongLong(); }
};

// The entries whose Data lies from dal to al, both days included. A missing
// table or field raises 3078 or 3265.
QVector<VocePrimaNota> LeggiPrimaNota(const mdb::Database& db, const QDate& dal, const QDate& al);
