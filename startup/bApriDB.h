#pragma once
// Opening the archive the program works on, and its settings rows read.

#include <QString>

#include "startup/ModoApertura.h"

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
