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
