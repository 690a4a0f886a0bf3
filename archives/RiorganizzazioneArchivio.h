#pragma once
// The rebuild of every account balance and of T_Totali from all the
// transactions of the open archive, in one transaction.

#include <QList>
#include <functional>

struct AvanzamentoRiorganizzazione {
    std::function<void(long massimo)> Inizio;  // the transactions' count + 1
    std::function<void(long fatte)> Passo;     // every 1000 transactions
};

// fin2Ini: keep each account's current balance and compute its opening
// balance back from it first; else keep the opening balances. Raises the
// first error, with the archive as it was (inside a caller's transaction only
// this rebuild is undone).
void RiorganizzaArchivio(bool fin2Ini, const AvanzamentoRiorganizzazione& avanzamento = {});

namespace jet {
class Database;
}

// The rebuild itself on any archive, the opening balances kept, inside the
// caller's transaction; raises the first error. With `risorse` only those
// accounts' balances and totals are rebuilt, from their own transactions.
void RicostruisciSaldiETotali(jet::Database& db,
                              const AvanzamentoRiorganizzazione& avanzamento = {},
                              const QList<qint64>& risorse = {});
