#pragma once
// The conversion of one account's amounts into another currency, inside the
// caller's transaction: every transaction of the account (settled or not,
// transfer legs included) and every due date's amount for the account, its
// own and the planned deposits into it, multiplied by the factor and
// rounded half up to the decimals; then balances and totals rebuilt by the
// reorganisation. Other accounts' rows are never touched.

#include <QtGlobal>

class QProgressBar;

// Raises the first error; a reorganisation that did not complete (it has
// reported why) raises Errore 0, which the error report does not show
// again. The bar, when given, follows the rows and is hidden at the end.
void ConvertiImportiRisorsa(qint32 risorsaID, double fattore, short decimali,
                            QProgressBar* progresso);

// An amount of the conversion: amount x factor, half up to the decimals
// (Null counts as 0).
double ImportoConvertito(const QVariant& importo, double fattore, short decimali);
