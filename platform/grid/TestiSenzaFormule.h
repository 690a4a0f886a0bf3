#pragma once
// Texts written for spreadsheet programs in files they read as cells (tab-
// separated text, an HTML table, the address book's text): a text whose
// first character, after any apostrophes, double quotes, blanks, TABs and
// line breaks, is "=", "+", "-" or "@", or whose first after apostrophes is
// a TAB or CR, is
// taken by them for a formula (a live link, a calculation, a call of another
// program): an HTML table drops the blanks and line breaks before a cell's
// text, a text reader may trim them, and a quote may open a quoted text
// whose content is then judged. Such a text is written with a leading
// apostrophe, which those programs read as "this cell is text"; a text that
// starts with apostrophes gets one more, so that reading takes exactly one
// away. The program's own import of text sheets takes that apostrophe away
// again; any other text is written and read as it is.

#include <QString>

// The text as written for a spreadsheet program.
QString TestoSenzaFormula(const QString& testo);
// The text as written by TestoSenzaFormula, read back: the leading
// apostrophe of a text that the rule above guards taken away.
QString TestoLettoSenzaFormula(const QString& testo);
