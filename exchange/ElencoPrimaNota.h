#pragma once
// Which cash-journal entries are offered and what a registration writes of
// the ticked ones.
//
// Offered: every entry of the period, a transfer once (at its first row in
// the period, wherever its other row stands); with "only not imported" an
// entry whose key ("5-77") stands on a transaction is left out, and so is
// one whose key with "/" ("5/77") stands first on a transaction of the
// entry's date and net amount.
//
// Written: an ordinary entry as one row; a transfer as its offered row and
// then its other row, both dated like the offered one, under one new
// transfer number. A transfer whose other row is not among the entries read
// is not written at all and is counted apart.

#include <QString>
#include <QVariant>
#include <QVector>

#include "exchange/PrimaNotaQuarzeo.h"

namespace primanota {

QString ChiaveImportazione(qint32 idImportazione, qint64 idPrimaNota);

// The positions in voci of the entries to offer, in their order. Reads
// T_Mov of the open archive when soloNonImportati is set.
QVector<int> Candidati(const QVector<VocePrimaNota>& voci, qint32 idImportazione,
                       bool soloNonImportati);

struct RigaDaScrivere {
    int voce = 0;     // position in voci of the entry whose fields are written
    QVariant data;    // the offered entry's Data
    int giroconto = 0;  // 0 for an ordinary entry, else the transfer's number within the plan (1, 2, ...)
};

struct PianoPrimaNota {
    QVector<RigaDaScrivere> righe;
    int GirocontiIncompleti = 0;
};

// The rows of the ticked entries (positions in voci), in that order.
PianoPrimaNota Pianifica(const QVector<VocePrimaNota>& voci, const QVector<int>& spuntate);

}  // namespace primanota
