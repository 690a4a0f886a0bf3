#pragma once
// Three small database chores. A failure of the archive reaches the caller,
// which is doing the work they are part of.

#include <QString>

#include "platform/jet/jet.h"

// Deletes the saved query of that name (if any) and creates it again; True
// when the creation succeeded, false when the engine refused it.
bool RicreaQueryDef(const QString& nome, const QString& sql, jet::Database& db);
// Deletes every row of the table.
void SvuotaTabella(jet::Database& db, const QString& tabella);
// Moves to the first record, if there is one (an empty recordset stays at
// its end).
void MuoviPrimo(const jet::RecordsetPtr& rs);
