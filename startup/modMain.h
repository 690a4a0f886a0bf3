#pragma once
// Start-up and the open archive: the start-up sequence, opening an archive
// into DatiArchivio and the main window, and closing it cleanly.

#include <QString>
#include <QStringList>

#include "archives/ModoApertura.h"

namespace modMain {

// The start-up sequence, from the process's arguments (the program name
// first). True when the main window is shown and the program goes on in its
// events; false when the program ends here (a refused second instance, a
// system date outside the register's years, 1980-2079, no archive opened, an error reported).
// Never ends the process itself.
bool main(const QStringList& argomenti);

// The whole program from the process's arguments: the toolkit, the start-up
// sequence, then the main window's events until the program ends; the exit
// code. The entry point of zoq5 is this alone.
int Programma(int argc, char** argv);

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

// Opens an archive found as modo says, brings it to version 51, fills
// DatiArchivio and ImpostazioniHP and shows it in the main window (loaded,
// not shown). False
// when no archive was opened or the opening failed (already reported); a
// database opened on the way is closed again.
bool bApriDB(ModoApertura modo, const QString& percorso);
// The settings rows of the open archive into DatiArchivio and ImpostazioniHP,
// each absent row as its default; also the repair delay and the opening
// month (0: today's) that only the opening uses.
void LeggiImpostazioniArchivio(double& ritardoRiparazione, double& meseApertura);

// Closes the open archive: the side windows that are visible, the clean-close
// mark, the database. copiaAutomatica: the caller allows the automatic backup
// copy. No handler of its own: errors reach the caller's.
void ChiusuraArchivio(bool copiaAutomatica);

// Refills the register's pick lists.
void RicaricaListe();
