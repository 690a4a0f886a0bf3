#pragma once
// The exchange rate of an account's currency as a number.

#include <QtGlobal>

// What CambioRisorsa gives, unrounded: the cambio of the account's
// currency (Null as 0); 1 when the account or its currency is not found.
double TassoRisorsa(qint32 risorsaID);
