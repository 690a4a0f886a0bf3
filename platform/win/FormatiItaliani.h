#pragma once
// The program speaks Italian: its dates and numbers are Italian in every
// window, print and export (dd/MM/yyyy, Italian day and month names,
// "1.234,56"), and typed values are read the same way, whatever the system's
// locale says.

namespace win {

// Makes the Italian locale the default of every QLocale() of the process,
// and keeps the C library's numbers in the C locale, so that the libraries
// that print or read numbers through it (the spreadsheet writer, the reader
// of foreign Jet files) write "1.5", not "1,5", on a system set up in German.
// Called once, after the application object exists (it sets the C library's
// locale from the environment).
void ImpostaFormatiItaliani();

}  // namespace win
