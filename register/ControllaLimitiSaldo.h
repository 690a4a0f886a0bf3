#pragma once
// A step of the transaction store's operations (register/ScritturaMovimenti.h).

#include <QtGlobal>

// Warns once when the account's balance leaves its limits, keeping
// AvvisatoSforo; inside a write transaction the warning waits for the commit.
void ControllaLimitiSaldo(qint32 risorsaID);
