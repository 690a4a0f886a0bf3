#pragma once
// The span of T_Mov's keys, for the reads of the whole table a stretch of
// MovIDs at a time.

#include "platform/jet/jet.h"

struct IntervalloMovID {
    qint64 primo = 0, ultimo = 0;  // both 0 for an empty table
};

// The lowest and the highest MovID, each read at its end of the table's
// key. (One statement with both min() and max() reads every row: the engine
// takes that shortcut for a lone min() or max() only.)
IntervalloMovID IntervalloMovimenti(jet::Database& db);
