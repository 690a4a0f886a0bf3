#pragma once
// Test surroundings: every test process runs in a temporary folder of its own
// with HOME and the XDG folders inside it, the Italian locale, and fresh
// archives copied from the master archive. Tests never touch the user's files.

#include "platform/jet/jet.h"

#include <QApplication>
#include <QString>
#include <memory>

namespace zoqtest {

// Called by the test main: the process's folders and environment, then the
// application object made by the program's own start (AvviaApplicazione,
// startup/Programma.h) and the test's own steps after it.
void PreparaProcesso();
std::unique_ptr<QApplication> AvviaApplicazioneDiProva(int& argc, char** argv);
// Called after the tests ran: the temporary folder goes.
void ChiudiProcesso();

// The process's temporary folder (HOME lives in it), with a final "/".
QString CartellaProva();
// The program folder (build/bin, seen through links of the process's own,
// with its own copy of the files the program writes there), with a final "/".
QString CartellaProgramma();
// The source tree's root, with a final "/".
QString CartellaSorgenti();

// A new file name inside the test folder, unique in the process.
QString NuovoPercorso(const QString& estensione = ".zoq");
// A copy of the master archive at a new path; returns the path.
QString CopiaMaster();
// A copy of the master archive, opened.
jet::DatabasePtr ApriCopiaMaster(bool esclusivo = false);

}  // namespace zoqtest
