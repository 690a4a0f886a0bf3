#pragma once
// Whether a value holds a number: the one answer for the grid's blocks of
// values, the amounts written into cells, the sheets exported, the ordering
// of foreign rows and the reading of a value as a date.

#include <QVariant>

// True for the integers of every width, signed and unsigned (signed and
// unsigned char as 8-bit integers; a plain char is a character, as Qt reads
// it), and for float and double; false for Bool, texts, dates and an
// invalid value. Only the type counts: a Null of a numeric type is a number
// here, and callers that tell Null apart test it first.
//
// A Bool is a truth value, not a number: the archive's Yes/No fields come
// back as integers, so a Bool is only ever a truth value some code meant,
// which a sheet writes as a boolean cell and a text as "Vero" or "Falso".
// The callers that give it Jet's value (-1 and 0) do so on their own.
bool ValoreNumerico(const QVariant& v);
