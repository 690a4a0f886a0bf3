#pragma once
// One run of the bulk changes: a set-based statement on T_Mov, preceded for
// an account's deletion by the deletion of every transfer touching the
// account, and the totals and balances of the accounts whose rows it changes
// rebuilt, in one transaction.

#include <QString>
#include <QVariantList>
#include <optional>

// A statement of the bulk changes.
struct Variazione {
    // A deletion of the rows, or (false) a change of the fields in assegna.
    bool elimina = false;
    // A field a change gives the rows.
    struct Assegnazione {
        const char* campo;
        QVariant valore;  // Null writes Null
        // What the condition says of the field on the rows it takes: the
        // ID they all hold; 0 when they hold 0 or Null (a source of 0);
        // nothing when it says nothing.
        std::optional<qint64> da;
    };
    QList<Assegnazione> assegna;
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
// table refers to T_Mov; a change gives each row only the fields whose
// value it changes, so that the engine rewrites no index entry for
// nothing), then the balances and T_Totali of every account
// whose rows it deleted, moved or received rebuilt from their transactions
// as the reorganisation rebuilds them; commits and refreshes the shown
// totals once; true then. The windows are repainted first, so the question
// asked before is gone from the screen. A failing statement rolls
// everything back and shows "Si è verificato il seguente errore durante la
// variazione: " with the error's number and description, after the
// rollback; a failing rebuild too.
bool EseguiVariazione(const Variazione& v);
