#pragma once
// Text helpers.

#include <QChar>
#include <QString>

// "" for an empty text, else the separator before (davanti) or after it.
QString AggiungiSeparatore(const QString& testo, const QString& separatore, bool davanti);
// Every occurrence of the character replaced by the other; same length.
QString SostituisciCarattere(const QString& testo, QChar trova, QChar sostituto);
// The text without its leading and trailing spaces; tabs and line breaks
// stay.
QString TogliSpazi(const QString& testo);

// The letter "A" to "Z" that a Latin letter is, accented or not, as a
// capital: "à" and "À" give "A", "è" gives "E", "q" gives "Q". A null QChar
// for any other character (digits, signs, letters of other alphabets).
QChar LetteraBase(QChar c);
