#pragma once
// The register grid of frmMain holding the shown month: its bounds. The full
// reload is register/GrdRefresh.h, one transaction written into a row
// register/Mov2Grid.h, the clearing of the sheet and the rows' styles
// register/StiliRegistro.h, the rewriting of a name column after master
// data changed register/AggiornaColonnaDesc.h.
//
// Rows 1 to NrRigheMese hold the month's transactions in the order of the
// sort column; row NrRigheMese + 1 is the new-transaction line. At most
// MaxRigheMese transactions of one month are shown.

constexpr int MaxRigheMese = 3000;
constexpr int MaxColonneMese = 30;
