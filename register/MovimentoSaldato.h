#pragma once
// When a transaction is settled: the one reading of its settled mark
// (T_Mov.sal) that the totals, the register, the balances, the analyses, the
// planner and the searches share, in C++ and in SQL.
//
// A transaction is settled when its mark, Null read as empty and blanks
// (spaces) trimmed from both ends, is "*". Any other mark is unsettled: Null,
// empty, only blanks, or any other text ("x", "S", ...), whatever imported
// sheets, earlier archives or other tools put there. The program itself
// writes MarcaSaldato: "*" for settled, an empty text for unsettled (the
// text the register's cell saves); the Null that earlier archives hold
// reads the same.
//
// The SQL fragments trim with the engine's trim(), which takes spaces only:
// the C++ reading does the same, so both always agree. No index of T_Mov is
// on sal, so the trim leaves every query's plan as it was.

#include <QString>
#include <QVariant>

bool MovimentoSaldato(const QVariant& sal);
bool MovimentoSaldato(const QString& sal);

// The mark written for a settled or an unsettled transaction, in the archive
// and in the register's cell.
QString MarcaSaldato(bool saldato);

// The condition "settled" and its negation on the sal column of a table or
// view; alias: the table's name or alias in the statement ("" for none).
QString SqlMovimentoSaldato(const QString& alias = QString());
QString SqlMovimentoNonSaldato(const QString& alias = QString());
