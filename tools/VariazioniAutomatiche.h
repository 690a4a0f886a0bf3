#pragma once
// One run of the bulk changes: a set-based statement on T_Mov, preceded for
// an account's deletion by the deletion of every transfer touching the
// account, and the totals and balances of the accounts whose rows it changes
// rebuilt, in one transaction.

#include <QString>
#include <QVariantList>

// A statement of the bulk changes.
struct Variazione {
    // "UPDATE T_Mov SET ..." (its values in valori) or "DELETE FROM T_Mov",
    // without its condition.
    QString istruzione;
    QVariantList valori;
    // The rows it changes: a condition on T_Mov, without bound values.
    QString dove;
    // The master rows the changed rows are given (table, key, ID; an ID of 0
    // or Null writes Null): checked to exist before the statement runs.
    struct Bersaglio {
        const char* tabella;
        const char* chiave;
        QVariant id;
    };
    QList<Bersaglio> bersagli;
    // Whether the statement changes what counts in the totals (a deletion,
    // a new account) rather than only names.
    bool totali = false;
    // The account the rows are moved to (0 none).
    qint32 risorsaBersaglio = 0;
    // Every leg of the transfers that have a leg in this account is deleted
    // first (0 none).
    qint32 risorsaGiroconti = 0;
};

// Runs the change in one transaction: the transfers' legs, the statement
// (with the relations' checks off: its targets are checked first, and no
// table refers to T_Mov), then the balances and T_Totali of every account
// whose rows it deleted, moved or received rebuilt from their transactions
// as the reorganisation rebuilds them; commits and refreshes the shown
// totals once; true then. The windows are repainted first, so the question
// asked before is gone from the screen. A failing statement rolls
// everything back and shows "Si è verificato il seguente errore durante la
// variazione: " with the error's number and description, after the
// rollback; a failing rebuild too.
bool EseguiVariazione(const Variazione& v);
