#pragma once
// "Scadenze mensili": the unsettled transactions of one month over every
// account, generated ones and transfer legs included, each with its signed
// amount in its own currency, and their total (currencies added as they
// stand). Read-only; modal, resizable, its placement kept in section
// "frmStrScadenzeMese"; printed as "Scadenze" or sent to the spreadsheet
// program. Help topic 85.
//
// Sheet: row 1 the title, rows 3 ... n + 2 the transactions in date and
// entry order, row n + 4 "Totale" in column 4 and the total in column 6; the
// sheet's last row is the total row.

#include "analyses/FinestraAnalisi.h"
#include "platform/win/IstanzaUnica.h"

#include <memory>

class SceltaMese;
class QComboBox;

class frmStrScadenzeMese : public FinestraAnalisi {
public:
    // The window, created on first use; closing it unloads it.
    static frmStrScadenzeMese& Istanza();
    static bool Caricata();
    ~frmStrScadenzeMese() override;

    // Selects the register's month and year and loads them.
    void Carica();
    // Rebuilds the sheet from the lists' month and year.
    void CaricaScadenze();
    // On paper the account and the currency stay with the amount: the
    // total's name in the account's column stands beside its figure.
    grid::DisposizioneStampa DisposizioneStampa() const override;

    std::unique_ptr<SceltaMese> mese;
    QComboBox* cboMese;
    QComboBox* cboAnno;
    QWidget* UpDown1;

private:
    friend class win::IstanzaUnica<frmStrScadenzeMese>;
    frmStrScadenzeMese();
};
