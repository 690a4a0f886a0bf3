#pragma once
// Numeric text as the user's locale writes it: blanks around, a sign, group
// separators in the whole part, the decimal separator, an exponent
// ("  -1.234,5e2 " in Italian). The rule the settings store uses to tell a
// number from a text.

#include <QLocale>
#include <QString>

namespace win {

// True when the text is a number; its value goes to *valore.
bool TestoNumerico(const QString& testo, double* valore = nullptr,
                   const QLocale& locale = QLocale());

// A number as a 32-bit integer: to the nearest, a half to the even one;
// Errore 6 (overflow) outside the 32-bit range.
qint32 InteroArrotondato(double valore);

}  // namespace win
