#pragma once
// Opening an archive through the archive manager, with its access code and
// upkeep rows.

#include <QString>

#include "platform/jet/jet.h"
#include "platform/mdb/mdb.h"
#include "startup/ModoApertura.h"

// Opens an archive found as modo says. On True db is open, percorso the
// path opened, versione its DB_VERSION (unchanged when the row is absent)
// and codice the access code it opened with. bEstraneo: check the archive
// but keep none of its upkeep rows.
bool bManArc(ModoApertura modo, jet::DatabasePtr& db, QString& percorso, short& versione,
             QString& codice, bool bEstraneo);
// bManArc's form for a foreign Jet file (mode 2 only, nothing written, the
// archive manager's settings untouched): the same access-code prompts and
// open-error sentences; an error of its own words is reported with its
// number and the file is never repaired. The file must be a "KTV" archive
// below version 52. An empty path returns false.
bool bManArcJet(QString& percorso, mdb::DatabasePtr& db, short& versione, QString& codice);
// Asks the access code of the archive; upper case.
QString RichiediPWD(const QString& percorso);
