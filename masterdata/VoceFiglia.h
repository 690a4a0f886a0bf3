#pragma once
// A named row that belongs to a parent row (a sub-category under its
// category, a payment mode under its account), written from a name prompt.

#include <QString>

#include "platform/jet/jet.h"

// Writes the row ID of rs (0: a new row) with Desc and the parent's ID in
// campoPadre. A name another row of that parent has (StessoNome) is
// refused as a duplicate key. A refused write leaves nothing pending on the shared
// recordset and throws; rs stays on the stored row. The stored row's ID,
// or 0 when the row ID is not there.
qint32 ScriviVoceFiglia(const jet::RecordsetPtr& rs, qint32 ID, const QString& Desc,
                        const QString& campoPadre, qint32 padre);
