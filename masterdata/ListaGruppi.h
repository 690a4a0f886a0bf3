#pragma once
// The order of the category lists of the editors: by shown text without
// regard to case, which groups the categories by their sign, the groups
// coming as "+ " (income), "- " (expense), "± " (both), each in Italian order
// of the names; an entry without a sign comes last.

#include <QString>

#include "startup/Liste.h"

class QListWidget;

// The list or combo box filled by CaricaCTR from T_GRUPPI (with the
// condition, numeric IDs only), then put in that order.
void CaricaListaGruppi(Lista lista, const QString& condizione = QString());
// Puts the entries in that order, each with its item data; the current entry
// stays current, without a change of selection being signalled.
void OrdinaListaGruppi(Lista lista);
// Type-ahead on the list's keys: a letter or digit selects the next category
// whose name, after its two-character sign, begins with it (CercaInLista on
// position 3; an entry shown without its sign by its name's first letter).
void AttivaRicercaGruppi(QListWidget* lista);
