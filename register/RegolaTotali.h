#pragma once
// How one transaction counts in the totals table T_Totali and in its
// account's balance: the one rule that the transaction store and the
// reorganisation share.

#include <QDate>
#include <QVariant>

// Which way a transaction moves the totals: taken out before it is changed
// or deleted, added once it is stored.
enum class VersoTotali { Togli, Aggiungi };

struct EffettoTotali {
    bool Conta = false;      // settled: it changes totals and balance
    QVariant RisorsaID;      // the account
    QDate DataMese;          // key date of the month row: the 1st
    QDate DataAnno;          // key date of the year row: 31 December
    bool Giroconto = false;  // transfer flag of both rows
    double E = 0;            // income and expense to add (taken out: negative)
    double U = 0;

    // The account's balance after the transaction: rounded half up to 8
    // decimals. The sums of T_Totali are never rounded.
    double Saldo(double saldoPrecedente) const;
};

// The effect of a T_Mov row given its sal, Ent, Usc, RisorsaID, dtA and
// Giroconto, taken out or added as verso says.
// A settled row (trimmed sal, Null read as "", is "*") with a Null amount or
// date raises Errore 94.
EffettoTotali RegolaTotali(const QVariant& sal, const QVariant& ent, const QVariant& usc,
                           const QVariant& risorsaID, const QVariant& dtA,
                           const QVariant& giroconto, VersoTotali verso);
