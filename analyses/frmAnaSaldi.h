#pragma once
// "Andamento disponibilità risorse": month by month over a chosen period,
// for one account or all accounts in the main currency, the month's income,
// expense (negative), net and the balance at its end, from the balance
// before the period; real (settled rows) or projected (unsettled rows too,
// before the period and in each month). Resizable, placement "frmAnaSaldi";
// computed at the first activation and on "&Elabora". Printed as "Saldi",
// sent to the spreadsheet program, drawn by frmAnaSaldiGrafici.

#include "analyses/FinestraAnalisi.h"
#include "platform/win/IstanzaUnica.h"

class QComboBox;
class QRadioButton;

class frmAnaSaldi : public FinestraAnalisi {
public:
    // The window, created and loaded on first use.
    static frmAnaSaldi& Istanza();
    static bool Caricata();

    QComboBox* cboRisorsa;
    QComboBox* cboMese[2];  // from, to
    QComboBox* cboAnno[2];
    QRadioButton* optReale;
    QRadioButton* optProiezione;
    QPushButton* cmdRicalcola;
    QPushButton* cmdGrafico;

    void Ricalcola();
    void cmdGrafico_Click();

protected:
    void PrimaAttivazione() override;

private:
    friend class win::IstanzaUnica<frmAnaSaldi>;
    frmAnaSaldi();
    void Form_Load();
};
