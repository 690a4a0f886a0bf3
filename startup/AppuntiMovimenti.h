#pragma once
// The clipboard's content of the transactions copied in the register: a mark
// of the program's own format, which the register's paste looks for, beside
// the copied rows as plain text, which a spreadsheet program reads.

class QMimeData;
class QString;

// The clipboard's format of the mark, and the mark it holds.
inline constexpr char kFormatoMovimenti[] = "application/x-zoq-movimenti";
inline constexpr char kMarcaMovimenti[] = "ZOQ_MOV";

// The content of a copy: the mark, and the rows' text when there is one.
QMimeData* DatiMovimentiCopiati(const QString& righe);

// True while the clipboard holds the mark: transactions copied in the
// register are the last thing put on it, by this program or another.
bool AppuntiConMovimenti();
