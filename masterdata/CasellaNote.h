#pragma once
// A multi-line note box of an editor window: it refuses typed or pasted text
// past `massimo` characters (QPlainTextEdit has no limit of its own), and
// while it has the focus the window's confirm button is not the default
// button, so Enter starts a new line; it is the default again when the box
// loses the focus.

class QPlainTextEdit;
class QString;
class QPushButton;

constexpr int LunghezzaNote = 32000;

void ImpostaCasellaNote(QPlainTextEdit* casella, QPushButton* conferma,
                        int massimo = LunghezzaNote);

// A new note box txtNote set up as above, its scroll bar always shown and Tab
// moving on to the next field; its label is the caller's.
QPlainTextEdit* NuovaCasellaNote(QPushButton* conferma);

// The box's text with CR LF line ends, as notes are stored; and a stored
// note shown in the box (CR LF or a lone CR or LF each one line break).
QString TestoNote(const QPlainTextEdit* casella);
void MostraNote(QPlainTextEdit* casella, const QString& testo);
