#pragma once
// Deleting the master-data row selected in a list, after asking, unless other
// rows still name it.

#include <QString>
#include <functional>

#include "platform/jet/jet.h"
#include "startup/Liste.h"

// What a refused delete does to the work of TABCancella's insieme.
enum class LavoroSeInUso { Annullato, Tenuto };
// Deletes the row selected in the list after asking; a row still named by
// other rows gives the message (or the standard one) and stays. insieme, when
// given, is work on other rows done with the row's ID before the delete, in
// the same transaction: a refused delete undoes it too, unless seInUso is
// Tenuto; then insieme may also raise the in-use error itself, at its end,
// and what it did is committed with the row left in place.
void TABCancella(const jet::RecordsetPtr& rs, Lista lista, const QString& messaggio = QString(),
                 const std::function<void(qint32 id)>& insieme = {},
                 LavoroSeInUso seInUso = LavoroSeInUso::Annullato);
