#pragma once
// The address book as a text file for other programs: one line per entry, in
// name order, of 20 fields in double quotes separated by ";" and ended by
// CR LF, no header line; a double quote inside a value is doubled, and a
// value a spreadsheet program would take for a formula (one that starts with
// "=", "+", "-", "@", TAB or CR) gets a leading apostrophe
// (TestoSenzaFormula). UTF-8 without a byte-order mark.

#include <QString>

// The 20 fields of the text export, in their order (fields of Q_Rubrica).
extern const char* const CampiEsportazioneRubrica[20];

// Writes every entry of the open archive's address book to the file, whatever
// the window's filter. The file is written under a temporary name and takes
// the place of an existing one only when complete: a failure raises an error
// and leaves that file as it was.
void EsportaRubrica(const QString& percorso);
