#pragma once
// "Analisi scostamenti budget": for a year and a range of months, each
// category's actual net amount (settled income minus expense, in the main
// currency) against its monthly budget, with the variance, per month, per
// category and in total. Read-only; printed as "ScostamentiBudget" or sent
// to the spreadsheet program. Built on the first activation and again by
// "&Elabora"; closing it unloads it.

#include "analyses/FinestraAnalisi.h"
#include "platform/win/IstanzaUnica.h"

class QCheckBox;
class QComboBox;
class QLabel;

class frmAnaBudgetScostamento : public FinestraAnalisi {
public:
    // The window, created on first use.
    static frmAnaBudgetScostamento& Istanza();
    static bool Caricata();

    QLabel* Label1;
    QComboBox* cboAnno;
    QComboBox* cboMeseDa;
    QComboBox* cboMeseA;
    QCheckBox* chkSoloBudget;
    QPushButton* cmdRicalcola;

    // Fills the year and month lists, selects the year and the months and
    // shows the window modal (over the owner, the active window when null).
    void Carica(short meseDa, short meseA, short anno, QWidget* proprietario = nullptr);
    // The lists filled and selected, without showing the window.
    void Prepara(short meseDa, short meseA, short anno);
    // Builds the whole table.
    void Ricalcola();

    void cmdRicalcola_Click();
    void cmdStampa_Click() override;

protected:
    void PrimaAttivazione() override;

private:
    friend class win::IstanzaUnica<frmAnaBudgetScostamento>;
    frmAnaBudgetScostamento();
    void Elabora();
    bool mesiInvertiti_ = false;  // the last build stopped on the months
};
