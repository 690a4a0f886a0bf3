#pragma once
// Archives of another program's making: copies of the master archive that
// the sqlcipher tool changed as someone who sends the user a file can.
// What the program's check of an archive's catalogue must refuse before
// the engine parses any of it.

#include <QString>
#include <QStringList>

namespace zoqtest {

// The cases by name:
// - "tabella da una select": a table whose definition no statement makes
//   ("CREATE TABLE zz AS SELECT 1" written into the catalogue), which the
//   engine of 2016 cannot parse without crashing;
// - "T_Mov vista su FTS3": the table of the transactions replaced by a view
//   over a full-text virtual table (with the tables of its module);
// - "trigger": a trigger on T_Note;
// - "vista dell'utente": a view over T_Note.
QStringList CasiEstranei();
// The words that name what the case's catalogue holds, the program's own
// made otherwise first ("la vista T_Mov definita in un altro modo, ...").
QString VociEstranee(const QString& caso);
// Whether the archive can be made anew from the program's own tables (the
// catalogue holds nothing of the program's made otherwise).
bool Ricostruibile(const QString& caso);
// The refusal of the case's archive at percorso, as the program words it.
QString RifiutoEstraneo(const QString& caso, const QString& percorso);
// A copy of the master archive named nome, in a new folder of the test
// folder, coded with codice when given, then changed as caso says (after
// the statements prima, when given); its path.
QString ArchivioEstraneo(const QString& caso, const QString& nome = QStringLiteral("Ricevuto.zoq"),
                         const QString& codice = {}, const QString& prima = {});

}  // namespace zoqtest
