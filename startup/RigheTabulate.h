#pragma once
// Lines of tab-separated text, as the text export writes them and the
// register's copy puts them on the clipboard for a spreadsheet program.

#include <QByteArray>
#include <QVariant>
#include <QVector>

// Appends one line of UTF-8 text: each value followed by a TAB, then CR LF.
// A value is written as NzStr gives it (an amount with the decimal comma and
// no grouping, a date as dd/mm/yyyy); a TAB, CR or LF inside it becomes one
// blank, so that each value keeps its line and column in any reader; a text
// is kept from becoming a formula (TestoSenzaFormula) and written between
// double quotes, its quotes doubled, so that a spreadsheet program reads it
// as one text whatever quotes it holds. An empty value is nothing.
void AggiungiRigaTabulata(QByteArray& testo, const QVector<QVariant>& valori);
