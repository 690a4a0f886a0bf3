#pragma once
// Repair and compaction of a closed archive, as the manager runs them.

#include <QString>

#include "platform/errore.h"

// Repairs and compacts a closed archive in place. connect is "" or ";pwd="
// and the code; the codes the user types on a refusal are not handed back.
// When the repaired copy would lack rows that the damaged archive's indexes
// still list, the user is asked first (ConfermaRighePerdute): going on keeps
// the damaged file beside the repaired one; else the archive is left as it
// was. With danno, an archive the repair finds damaged (3049) is not
// reported here but handed back there, its description in words, for the
// caller's recovery window (also when the user chose to leave it as it
// was); danno is left as it was otherwise. An archive whose catalogue holds,
// besides the program's own, only more of other names (the opening refuses
// it) is made anew from the program's own tables once the user says Yes
// (ConfermaRicostruzione), the file kept beside it as it was. A journal the
// opening sets aside on the way is told (TestoGiornaleAccantonato), and the
// repair goes on.
void ComprimiRipara(const QString& percorso, bool bDaGestione, const QString& connect,
                    Errore* danno = nullptr);
