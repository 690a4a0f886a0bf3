#pragma once
// "Impostazione budget annuale": the twelve monthly budgets of each category,
// whole amounts in the main currency, the same for every year, kept with the
// sign of the category's type (income zero or positive, expense zero or
// negative, both as typed). Only existing categories are edited (no Crea
// nuovo, no Elimina). An assisted fill spreads an annual amount or repeats a
// monthly one; two buttons open the budget analyses.

#include "masterdata/EditorTabella.h"
#include "platform/win/IstanzaUnica.h"

class CasellaMascherata;
class QGroupBox;
class QRadioButton;

class frmTabGruppiBudget : public EditorTabella {
public:
    // The window, created (hidden) on first use.
    static frmTabGruppiBudget& Istanza();
    static bool Caricata();

    CasellaMascherata* txtBudget[13];  // 1 to 12: January to December, "txtBudget(m)"
    QLabel* Label2[13];                // 1 to 12: "Gen" to "Dic", "Label2(m)"
    QLabel* Label1;
    QLabel* panAnno;
    QLabel* panInfo;
    QGroupBox* panModifiche2;
    QRadioButton* optAssistAnno;
    QRadioButton* optAssistMese;
    QLabel* lblTipoAssist;
    CasellaMascherata* txtAssist;
    QPushButton* cmdRiempire;
    QPushButton* cmdAnaScostamenti;
    QPushButton* cmdProspetto;

    void cmdVaria_Click() override;
    void txtBudget_LostFocus();
    void cmdRiempire_Click();
    void optAssistAnno_Click();
    void optAssistMese_Click();
    void cmdAnaScostamenti_Click();
    void cmdProspetto_Click();

protected:
    void MostraCampi(jet::Recordset& rs) override;
    void CancellaCampi() override;
    bool ControllaDati() override;
    void ScriviCampi(jet::Recordset& rs) override;
    void AggiornaRegistro() override {}
    void CaricaLista() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class win::IstanzaUnica<frmTabGruppiBudget>;
    frmTabGruppiBudget();
    void MostraTotale(double totale);
};

// The budget a box's text gives, as stored: its number made whole (half to even; 0
// when it holds no number), with the sign of the type tpo (0 income: not
// negative; 1 expense: not positive; any other: as typed).
double BudgetDaTesto(const QString& testo, int tpo);
