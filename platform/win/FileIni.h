#pragma once
// Reading settings files: "[Sezione]" headers and "chiave=valore" lines.
// Sections and keys match ignoring case; keys and values are trimmed; lines
// beginning with ";" are comments; the first match wins. Files are UTF-8.
// The program never writes these files. Each file is read and parsed once
// and read again only when it has changed on disk; a file beyond the bounds
// of LetturaImpostazioni.h holds nothing (the user is told once).

#include <QString>

namespace win {

// The value's text, cut to dimensione - 1 characters; `predefinito` (cut the
// same way) when the file, the section or the key is missing.
QString IniTesto(const QString& file, const QString& sezione, const QString& chiave,
                 const QString& predefinito, int dimensione = 256);

// The value's leading sign and digits as a number ("12abc" 12);
// `predefinito` when the key is missing, or its value does not begin with a
// number ("", "abc") or is beyond 32 bits: a value that does not read as a
// number is no setting.
qint32 IniIntero(const QString& file, const QString& sezione, const QString& chiave,
                 qint32 predefinito);

}  // namespace win
