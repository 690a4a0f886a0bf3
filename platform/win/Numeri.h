#pragma once
// Numeric text as the user's locale writes it: blanks around, a sign, group
// separators in the whole part, the decimal separator, an exponent
// ("  -1.234,5e2 " in Italian). The rule the settings store uses to tell a
// number from a text.

#include <QLocale>
#include <QString>

namespace win {

// How a text reads: no number, a finite number (its value to *valore), or
// a number no double holds: beyond a double's range ("1e400", "1" and 310
// zeros) or NaN and infinities spelt out ("nan", "-inf"). A number too small
// for a double reads as 0.
enum class Lettura { Testo, Numero, NonFinito };
Lettura LeggiNumero(const QString& testo, double* valore = nullptr,
                    const QLocale& locale = QLocale());

// A number text from a file another program wrote, read in the Italian or
// the English convention whatever the user's locale; blanks around, a sign
// and an exponent as in LeggiNumero. Dots alone after a first group of one
// to three digits (not starting with 0), each followed by exactly three
// digits, group thousands ("1.234", "1.234.567"). Otherwise the last
// separator is the decimal one and stands once; any separators before it
// are the other kind and group thousands the same way ("1.234.567,89",
// "12,5", "1,234" is 1,234; "2,500.00", "12.34", "20.0", "0.500").
// Anything else is no number ("1.23.4", "1,2,3", "1,234,567", "€ 5").
Lettura LeggiNumeroImportato(const QString& testo, double* valore = nullptr);

// The conventions of numbers a file's texts show: the Italian one ("."
// groups thousands, "," is the decimal) and the English one (the other way
// round).
struct Convenzioni {
    bool italiana = false;
    bool inglese = false;
};

// An amount text from a file another program wrote: a number as
// LeggiNumeroImportato reads it, also with a currency sign, "€" or simbolo
// (the archive's main currency's, case ignored), before or after it, with
// or without blanks between (U+00A0 and U+202F too), a minus before the
// sign or before the number ("-€ 5", "€ -5", "-5 €"), or the number in
// brackets for a negative ("(123,45)", "(€ 5)", "€ (5)"). A text that
// reads two ways, one "." or "," after one to three digits (not starting
// with 0) and before exactly three ("1.234", "1,234"), reads in the
// English convention (1,234 and 1234) when the file shows only that one,
// else as LeggiNumeroImportato reads it. Anything else is no number.
Lettura LeggiImportoImportato(const QString& testo, double* valore, const QString& simbolo,
                              Convenzioni file = {});

// The convention an amount text shows: the one it reads in when it reads
// in one only ("12.75", "20.0", "2,500.00", "0.125" English; "12,5",
// "1.234,56", "1.234.567" Italian); neither for a text that reads two
// ways, one with no separator ("1000") and no number.
Convenzioni ConvenzioneImporto(const QString& testo, const QString& simbolo);

// True when the text is a finite number (LeggiNumero gives Numero).
bool TestoNumerico(const QString& testo, double* valore = nullptr,
                   const QLocale& locale = QLocale());

// The largest amount an amount field holds: the range of a Currency value,
// ±922,337,203,685,477.5807.
inline constexpr double kImportoMassimo = 922337203685477.5807;

// True when the value can stand as an amount: finite and within
// ±kImportoMassimo.
bool ImportoNeiLimiti(double valore);

// TestoNumerico for an amount field: a number within ImportoNeiLimiti.
bool TestoImporto(const QString& testo, double* valore = nullptr,
                  const QLocale& locale = QLocale());

// A number as a 32-bit integer: to the nearest, a half to the even one;
// Errore 6 (overflow) outside the 32-bit range.
qint32 InteroArrotondato(double valore);

}  // namespace win
