#pragma once
// Rows of a foreign Jet table (platform/mdb) read into memory: the named
// fields, in the order given, of the rows a filter keeps, in the table's own
// order. The importers of foreign archives build their joins and orders on
// them in code, since the foreign reader streams whole tables only.

#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

#include "platform/mdb/mdb.h"

using RigaEstera = QVariantList;

// Reads the table: 3078 when the archive has no such table, 3265 when it
// lacks one of the fields (names ignore case). tiene, when given, sees each
// row's values and keeps the row when it returns true.
QVector<RigaEstera> LeggiRigheEstere(const mdb::Database& db, const QString& tabella,
                                     const QStringList& campi,
                                     const std::function<bool(const RigaEstera&)>& tiene = {});

// The order of two values: Null first, then numbers (Yes/No as numbers),
// dates, texts ignoring case; below 0 when a comes first.
int ConfrontaValori(const QVariant& a, const QVariant& b);

// Sorts by the fields at those positions, the first deciding first; rows
// that tie keep their order.
void OrdinaRighe(QVector<RigaEstera>& righe, const QVector<int>& campi);
