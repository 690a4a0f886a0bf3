#pragma once
// "Tabella gruppi e sottogruppi": the categories (T_Gruppi) with their type
// and in-use flag, and beside them the sub-categories of the shown category
// (T_Sottogruppi), named through the small prompt frmTabAsk and stored at
// once. Modifying a category used by transactions keeps it from taking a
// type that contradicts them. Deleting a category (its sub-categories go
// with it) or a sub-category also deletes, in the same transaction, the
// grouping rows that name them. "Budget ..." opens the budgets of the
// category, "Elenco ..." the printable list. Leaving refills the register's
// category pick list and rewrites its GRUPPO and SOTTOGRUPPO columns.

#include "masterdata/EditorTabella.h"
#include "platform/win/IstanzaUnica.h"

class QCheckBox;
class QRadioButton;

class frmTabGruppi : public EditorTabella {
public:
    // The window, created (hidden) on first use.
    static frmTabGruppi& Istanza();
    static bool Caricata();

    // The sub-category selected when the window was last left; 0 when none
    // or when it was left with Escape.
    qint32 IDSottogruppoSelezionato = 0;

    QCheckBox* chkInUso;
    QLabel* Label9;
    QRadioButton* optEnt;
    QRadioButton* optUsc;
    QRadioButton* optAll;
    QPushButton* cmdAiuto2;
    QLabel* lblImpMod;
    QWidget* panSottogruppi;
    QLabel* lblSottogruppi;
    QListWidget* lstSub;
    QPushButton* cmdCreaSub;
    QPushButton* cmdModificaSub;
    QPushButton* cmdCancellaSub;
    QPushButton* cmdBudget;
    QPushButton* cmdElencoGruppi;

    // Stores a sub-category of the selected category: ID 0 adds one, else
    // renames row ID; on success ID is the stored row's.
    bool SalvaSottogruppo(qint32& ID, const QString& Desc);

    void cmdConferma_Click() override;
    void cmdAnnulla_Click() override;
    void cmdCreaSub_Click();
    void cmdModificaSub_Click();
    void cmdCancellaSub_Click();
    void cmdAiuto2_Click();
    void lblImpMod_Click();
    void cmdBudget_Click();
    void cmdElencoGruppi_Click();

protected:
    void MostraCampi(jet::Recordset& rs) override;
    void CancellaCampi() override;
    void NuovaVoce() override;
    void ScriviCampi(jet::Recordset& rs) override;
    void DopoInizioModifica() override;
    void EliminaVoce() override;
    void AggiornaRegistro() override;
    void CaricaLista() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class win::IstanzaUnica<frmTabGruppi>;
    frmTabGruppi();
    // The name prompt over lstSub, from testo, until the sub-category ID
    // (0 a new one) is stored under the name typed or the prompt is left.
    void ChiediSottogruppo(const QString& testo, qint32 ID);
};
