#pragma once
// The rows of an export, every account's transactions of a period in the
// export's order (day, transfer, ID), read from Q_Mov through snapshots a
// month at a time. The engine orders a query's rows in memory: one month at
// a time keeps that small, whatever the archive holds, and the months in
// turn give the same rows in the same order as one query over the period.

#include <QVariant>
#include <QVector>

#include "platform/jet/jet.h"

class RigheEsportazione {
public:
    // dal Null: every transaction (al is not read); else the days from dal
    // to al, both included (none when dal lies after al or al is Null).
    RigheEsportazione(jet::Database& db, const QVariant& dal, const QVariant& al);

    // The rows, counted month by month, without reading them.
    qint64 Conta();
    // The next row, the first at the first call: its recordset, positioned
    // on it; nullptr after the last.
    jet::Recordset* Prossima();

private:
    struct Periodo {
        QString condizione;
        QVariantList valori;
        qint64 righe = -1;  // -1: not counted
    };
    jet::RecordsetPtr Apri(const Periodo& p);

    jet::Database& db_;
    QVector<Periodo> periodi_;
    int corrente_ = -1;
    jet::RecordsetPtr rs_;
};
