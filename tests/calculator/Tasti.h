#pragma once
// Types keys into the engine. The keys are separated by blanks; the names
// PgSu, PgGiu, Fine, Bksp and Spazio stand for Page Up, Page Down, End,
// Backspace and the space (clear); any other word is typed character by
// character. Answers the main display text after each key.

#include <QStringList>

#include "calculator/Motore.h"

namespace calctest {

QStringList Digita(Motore_Calcolatrice& motore, const QString& tasti);

// The engine as the window starts it: the given decimals, a new number.
void Avvia(Motore_Calcolatrice& motore, int decimali = 2);

// The tape lines as "label|value".
QStringList Righe(const Motore_Calcolatrice& motore);

}  // namespace calctest
