#pragma once
// "Proiezione totali del mese corrente": for the register's month, one
// account (its currency) or all accounts (main currency, transfers left
// out), the settled and the unsettled income and expense and what the month
// comes to once everything is settled. Fixed dialog; computed at load and at
// each change of the account. Closing it unloads it.

#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class QComboBox;
class QLabel;
class QPushButton;

class frmAnaProiezione : public QDialog {
public:
    // The window, created and loaded on first use.
    static frmAnaProiezione& Istanza();
    static bool Caricata();

    QComboBox* cboRisorsa;
    QLabel* lblInfo;
    QLabel *lblSaldato, *lblEntrate_S, *lblUscite_S, *lblTS;
    QLabel *lblNonSaldato, *lblEntrate_N, *lblUscite_N, *lblTN;
    QLabel *lblTotale, *lblEntrate_T, *lblUscite_T, *lblTT;
    QPushButton* cmdAiuto;
    QPushButton* cmdEsci;

    void Ricalcola();

private:
    friend class win::IstanzaUnica<frmAnaProiezione>;
    frmAnaProiezione();
    void Form_Load();
};
