#pragma once
// The register grid of frmMain holding the shown month: the full reload, the
// clearing of the sheet, one transaction written into a row, the settled and
// transfer styling of rows, the new-transaction line's marker and the
// rewriting of a name column after master data changed.
//
// Rows 1 to NrRigheMese hold the month's transactions in the order of the
// sort column; row NrRigheMese + 1 is the new-transaction line. At most
// MaxRigheMese transactions of one month are shown.

#include <QDate>
#include <QString>
#include <QtGlobal>

#include "platform/jet/jet.h"

constexpr int MaxRigheMese = 3000;
constexpr int MaxColonneMese = 30;

// Reloads the shown month (MeseCorrente, AnnoCorrente, RisorsaCorrente; 0 is
// every account without transfers) sorted by DatiArchivio().ColonnaOrdine.
// A month of more than MaxRigheMese rows shows the first MaxRigheMese and,
// once they are in the grid, tells it; loading the same month, account and
// sort again does not tell it again. Errors are reported as
// "modMov!GrdRefresh", and the sheet is then left without any row (not even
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
// Empties the sheet and gives it its default styles; no row in editing.
// Errors are reported as "modMov!PulisciFoglio".
void PulisciFoglio();
// Writes the transaction into the row; a row beyond the last transaction row
// appends one, and riga becomes the row used. Errors are reported as
// "modMov!Mov2Grid".
void Mov2Grid(short& riga, qint32 movID);
// "<< nuovo mov. >>" (true) or "" in the GRUPPO cell of the sheet's last row.
void ScriviNuovoMov(bool b);
// Settled: black with a red USCITA cell; not settled: all grey. riga -1 is
// every row. The active cell and the repaint state are kept.
void ColoraRigaSaldata(bool saldato, int riga);
// Italics on or off for the row (-1 every row).
void CorsivoGiroconto(bool corsivo, int riga);
// Rewrites the name column of that descriptor (GRUPPO, SOTTOGRUPPO, RISORSA,
// DESTINAZIONE, SOGGETTO, MODALITA, VALUTA) from its master table by the ID
// column its LinkID names; a row whose master row is gone gets ID 0 and no
// name. Other keys: nothing. No handler of its own.
void AggiornaColonnaDesc(short indice);
