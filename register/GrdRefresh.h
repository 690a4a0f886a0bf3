#pragma once
// The shown month read into the register grid.

#include <QDate>
#include <QString>

#include "platform/jet/jet.h"

// Reloads the shown month (Mostrato(): its month, year and account; 0 is
// every account without transfers) sorted by DatiArchivio().ColonnaOrdine.
// A month of more than MaxRigheMese rows shows the first MaxRigheMese and,
// once they are in the grid, tells it; loading the same month, account and
// sort again does not tell it again. Errors are reported as
// "GrdRefresh!GrdRefresh", and the sheet is then left without any row (not even
// the new-transaction line: a month that could not be read is not shown as
// an empty one); false then.
bool GrdRefresh();
// The register's statement of one month, as GrdRefresh reads it: the Q_Mov
// rows of the account (0: every account, transfer legs left out) dated in
// mese's month, sorted by ordine (OrdinamentoColonna's terms), then dta and
// MovID; at most limite rows when it is above 0. A snapshot.
jet::RecordsetPtr RigheMeseRegistro(const QDate& mese, qint32 risorsa, const QString& ordine,
                                    int limite = 0);
// The transactions of that statement, all of them counted: more than the
// grid's rows when the month passes MaxRigheMese.
long MovimentiMeseRegistro(const QDate& mese, qint32 risorsa);
