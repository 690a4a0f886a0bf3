/*
 * Reads both ends of T_Mov's key in one row; an empty table gives Nulls there, which toLongLong
 * turns into 0.
 */
#include "startup/IntervalloMovimenti.h"

IntervalloMovID IntervalloMovimenti(jet::Database& db) {
    jet::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("SELECT (SELECT min(MovID) FROM T_Mov), (SELECT max(MovID) FROM T_Mov)"),
        jet::dbOpenSnapshot);
    const IntervalloMovID i{rs->Fields(0).Value().toLongLong(), rs->Fields(1).Value().toLongLong()};
    rs->Close();
    return i;
}
