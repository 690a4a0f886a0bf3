#pragma once
// The payment modes a new account receives: one T_Modalita row per row of
// T_ModalitaPredefinite for the account's kind.

#include <QtGlobal>

// Gives the account its kind's default payment modes, in the order the table
// holds them. It writes inside whatever transaction the caller has open.
void AggiungiModalitaPredefinite(qint32 risorsaID, short tipo);
