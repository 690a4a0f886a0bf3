#pragma once
// Three small database chores; each keeps its errors to itself.

#include <QString>

#include "platform/jet/jet.h"

// Deletes the saved query of that name (if any) and creates it again; True
// when the creation succeeded.
bool RicreaQueryDef(const QString& nome, const QString& sql, jet::Database& db);
// Deletes every row of the table.
void SvuotaTabella(jet::Database& db, const QString& tabella);
// Moves to the first record, if there is one.
void MuoviPrimo(const jet::RecordsetPtr& rs);
