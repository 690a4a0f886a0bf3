#pragma once
// The empty master archive, made from the layout scripts of master/.

#include "platform/jet/jet.h"

#include <QString>

// Runs an SQL script, statement by statement, on db.
void EseguiScript(jet::Database& db, const QString& testo);
// Creates at percorso an archive of the layout before version 51 from the
// *.sql scripts of cartellaScript, run in name order in one transaction.
jet::DatabasePtr CreaArchivioLayout50(const QString& cartellaScript, const QString& percorso);
