#pragma once
// "Disponibilità giornaliere": the settled balance at the end of each day of
// the register's month, for one account in its currency or for all accounts
// in the main currency (every settled row counts, transfer legs included,
// each converted: between accounts of one currency they cancel out). Fixed
// size, read-only; computed at load and at each change of the account.
// Printed as "DispGio" or sent to the spreadsheet program.

#include "analyses/FinestraAnalisi.h"
#include "platform/win/IstanzaUnica.h"

class QComboBox;

class frmAnaDispGiornaliera : public FinestraAnalisi {
public:
    // The window, created and loaded on first use.
    static frmAnaDispGiornaliera& Istanza();
    static bool Caricata();

    QComboBox* cboRisorsa;

    void Ricalcola();

private:
    friend class win::IstanzaUnica<frmAnaDispGiornaliera>;
    frmAnaDispGiornaliera();
    void Form_Load();
};
