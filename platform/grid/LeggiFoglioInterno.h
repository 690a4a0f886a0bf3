#pragma once
// Inside the sheet reader: one reader per kind of file, each filling a
// FoglioLetto from a file already checked for its size.

#include <QByteArray>
#include <QString>

#include "platform/grid/LeggiFoglio.h"

namespace grid::interno {

// .xlsx and .ods through orcus's document model; ods tells which.
FoglioLetto LeggiModello(const QString& percorso, bool ods);
// Old .xls through freexl.
FoglioLetto LeggiXls(const QString& percorso);
// .csv text; every cell is text.
FoglioLetto LeggiCsv(const QByteArray& contenuto);

// A row of kColonneLette empty cells.
RigaLetta RigaVuota();
// Drops the empty rows at the end.
void TogliRigheVuoteFinali(FoglioLetto& f);
// The date of a day number counted from origine.
CellaLetta CellaData(const QDate& data);

}  // namespace grid::interno
