#pragma once
// Dates typed in a box: completed and checked.

#include <QString>

class QLineEdit;

// A typed date as the date boxes read it: "/", "\" and "." become "-", a
// year of one to four digits gets four, and digits alone are ddmmyyyy (8)
// or ddmmyy (6): "16122026" is "16-12-2026". Empty when it is no date.
QString DataDigitata(const QString& testo);
// A date box's text made DataDigitata's when it is a date; otherwise a beep,
// and the box keeps the focus.
void ControllaData(QLineEdit* casella);

// What the user is told of a period whose end comes before its start.
inline const QString TestoPeriodoInvertito =
    QStringLiteral("La data di inizio non deve essere maggiore della data finale!");
