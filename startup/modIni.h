#pragma once
// The installation settings store: a setting is a key in a section, read
// from the user's hive first (value "Sezione.chiave" under HKCU
// "Software\Vobra\Fintello5") and from the settings file second; writes go
// to the hive only.

#include <QString>

// The settings file and the section that every read and write that follows
// applies to, until they are set again.
extern QString FileIni;
extern QString SezioneIni;
void IniFile(const QString& file);
void IniSezione(const QString& sezione);

QString IniLeggiStr(const QString& chiave, const QString& predefinito);
// Errore 13 when the hive holds a text that is not a number.
qint32 IniLeggiLong(const QString& chiave, qint32 predefinito);
// Errore 13 when the hive holds a text that is neither a number nor True/False.
bool IniLeggiBool(const QString& chiave, bool predefinito);
// Whether the hive or the settings file holds the key.
bool IniPresente(const QString& chiave);
// False when the hive could not be written.
bool IniScrivi(const QString& chiave, const QString& valore);
// The value always as text (a version such as "05.18.01" is no number).
bool IniScriviTesto(const QString& chiave, const QString& valore);
