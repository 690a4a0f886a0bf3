#pragma once
// The payment modes a new account receives: one T_Modalita row per row of
// T_ModalitaPredefinite for the account's kind.

#include <QtGlobal>

#include "platform/jet/jet.h"

// Gives the account its kind's default payment modes, in the order the table
// holds them, on the open archive or the given one. It writes inside
// whatever transaction the caller has open.
void AggiungiModalitaPredefinite(qint32 risorsaID, short tipo);
void AggiungiModalitaPredefinite(jet::Database& db, qint32 risorsaID, short tipo);
