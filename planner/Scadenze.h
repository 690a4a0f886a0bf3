#pragma once
// The due-date engine: a stored rule of T_Scadenze becomes its unsettled
// transactions or transfers in T_Mov, and goes with them.
//
// Every generated row carries the rule's ScadenzaID and is born unsettled;
// the user settles it later in the register. A run is one write: after an
// error or a crash the archive is as before it.

#include <QtGlobal>

#include "planner/Ricorrenza.h"

class QProgressBar;

// Generates the occurrences of the rule scadenzaID with the schedule of the
// boxes. A count above 300 or an end more than 1500 days after the start is
// asked first (Yes/No). Then, in one write, the rule's unsettled rows go
// (EliminaNonSaldati), every date without a row of the rule gets its rows,
// and lastdate and nrscadenze take the last date and the number of dates
// (dates that kept a row count too). The bar, when given, advances once a
// date while its window is disabled. False when the rule is not found, a
// question was answered No, or an error rolled everything back (reported
// once, "frmStrScad!ScriviMov" when an occurrence failed, else
// "frmStrScad!Ricalcola").
bool Ricalcola(qint32 scadenzaID, const CaselleRicorrenza& caselle, QProgressBar* bar);

// Deletes the unsettled T_Mov rows (MovimentoSaldato) of the rule on which
// DatiArchivio().rsScadenze stands, of every date. The legs of a transfer
// of which one leg is settled all stay. Runs inside its caller's write;
// errors reach the caller.
void EliminaNonSaldati();

// The deletion of the rule id with its rows, as TABCancella's work in the
// same transaction: its unsettled rows go; while any T_Mov row still
// carries the rule it raises 3200 after that, and the rule stays (with
// LavoroSeInUso::Tenuto its unsettled rows stay deleted).
void EliminaScadenza(qint32 id);
