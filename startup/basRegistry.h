#pragma once
// Registry primitives over the settings hives: HKEY_CURRENT_USER is the
// user's hive, HKEY_LOCAL_MACHINE the program folder's read-only one.

#include <QString>
#include <QVariant>

constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;

// Result of the last registry call: 0 done, 2 not found, 5 not writable.
extern long ErroreRegistro;

// The value as text or as a 32-bit number; Null when the key or the value
// is missing or of another type.
QVariant RegLeggiValore(quint32 radice, const QString& chiave, const QString& nome);
// Writes a numeric text (in the user's locale) as a number rounded half to
// even, anything else as the text without its surrounding blanks. Errore 6
// when the number is beyond 32 bits; false when the hive was not written.
bool RegScriviValore(quint32 radice, const QString& chiave, const QString& nome,
                     const QString& valore);
// The text as a string value, whatever it looks like ("05.18.01" stays
// that text, where RegScriviValore would store the number 51801).
bool RegScriviTesto(quint32 radice, const QString& chiave, const QString& nome,
                    const QString& valore);
bool RegEsisteChiave(quint32 radice, const QString& chiave);
bool RegCreaChiave(quint32 radice, const QString& chiave);
