#pragma once
// Start-up: the start-up sequence. Opening an archive is startup/bApriDB.h,
// closing it startup/ChiusuraArchivio.h.

#include <QString>
#include <QStringList>

#include "startup/ModoApertura.h"

namespace modMain {

// The start-up sequence, from the process's arguments (the program name
// first). True when the main window is shown and the program goes on in its
// events; false when the program ends here (a refused second instance, a
// system date outside the register's years, 1980-2079, no archive opened, an error reported).
// Never ends the process itself. The whole program around it is
// modMain::Programma (startup/Programma.h).
bool main(const QStringList& argomenti);

}  // namespace modMain

// The archive path of the command line: the argument after the program
// name as it is given, quotes and blanks within it included (the shell has
// taken its own quotes away); arguments that are empty or only blanks are
// left out, and several are joined by single blanks (a path with blanks that
// a shell split because it was not quoted).
QString RigaDiComando(const QStringList& argomenti);

// The start-up settings: the start count, WINREPOS and the video lessons'
// CD flag of the machine's hive.
void LeggiImpostazioniAvvio();
