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
// A value that does not read as a number (a blank or other text, a number
// beyond 32 bits) counts as absent: the hive's gives way to the file's, the
// file's to the default. A start never stops on a mistyped setting.
qint32 IniLeggiLong(const QString& chiave, qint32 predefinito);
// The same; the hive's True and False (any letter case) read as yes and no.
bool IniLeggiBool(const QString& chiave, bool predefinito);
// Whether the hive or the settings file holds the key.
bool IniPresente(const QString& chiave);
// False when the hive could not be written.
bool IniScrivi(const QString& chiave, const QString& valore);
// The value always as text (a version such as "05.18.01" is no number).
bool IniScriviTesto(const QString& chiave, const QString& valore);
