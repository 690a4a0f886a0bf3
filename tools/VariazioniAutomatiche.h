#pragma once
// One run of the bulk changes: a set-based statement on T_Mov, preceded for
// an account's deletion by the deletion of every transfer touching the
// account, and the rebuild of balances and totals, in one transaction.

#include <QString>
#include <QVariantList>

// Deletes every leg of the transfers that have a leg in risorsaGiroconti
// (0: none), runs sql with its values, rebuilds balances and totals
// (AvviaRiorganizzazione), and commits; true then. A failing statement rolls
// everything back and shows "Si è verificato il seguente errore durante la
// variazione: " with the error's number and description, after the rollback;
// a failing rebuild rolls back too, reported by the rebuild.
bool EseguiVariazione(const QString& sql, const QVariantList& valori, qint32 risorsaGiroconti);
