#pragma once
// The access code of the open archive, asked of the user and applied.

#include <QString>

#include "platform/jet/jet.h"

// Sets, changes or removes the access code of the open archive.
void ModificaCodiceAccesso(jet::DatabasePtr& db, QString& percorso, QString& codice);
