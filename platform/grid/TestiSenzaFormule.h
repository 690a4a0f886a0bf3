#pragma once
// Texts written for spreadsheet programs in files they read as cells (tab-
// separated text, an HTML table, the address book's text): a text that
// starts with "=", "+", "-", "@", TAB or CR is taken by them for a formula
// (a live link, a calculation, a call of another program). Such a text is
// written with a leading apostrophe, which those programs read as "this cell
// is text"; a text that starts with apostrophes before one of those
// characters gets one more, so that reading takes exactly one away. The
// program's own import of text sheets takes that apostrophe away again; any
// other text is written and read as it is.

#include <QString>

// The text as written for a spreadsheet program.
QString TestoSenzaFormula(const QString& testo);
// The text as written by TestoSenzaFormula, read back: one leading apostrophe
// before apostrophes and one of those characters taken away.
QString TestoLettoSenzaFormula(const QString& testo);
