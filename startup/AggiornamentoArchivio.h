#pragma once
// An archive of an earlier version brought up to the current one.

#include <QStringList>

#include "platform/jet/jet.h"

// The upgrade of an archive of the previous layout to schema version 51;
// false when the archive already has it. All or nothing.
bool AggiornaArchivio51(jet::Database& db);
// Its statements, in the order it runs them.
const QStringList& IstruzioniAggiornamento51();
