#pragma once
// "Tabella raggruppamenti": the groupings (T_Raggruppamenti), each a named
// set of whole categories and single sub-categories (T_RaggruppamentiRighe)
// that the analyses use as one filter (CondizioneRaggruppamento). Beside the
// edit panel, lstVoci lists the shown grouping's rows; "M&odifica" opens
// frmTabRaggruppamentiAdd to add or remove them. Deleting a grouping deletes
// its rows with it. Groupings have no pick list: leaving refreshes nothing.

#include "masterdata/EditorTabella.h"
#include "platform/win/IstanzaUnica.h"

class QPlainTextEdit;

class frmTabRaggruppamenti : public EditorTabella {
public:
    // The window, created (hidden) on first use.
    static frmTabRaggruppamenti& Istanza();
    static bool Caricata();

    QLabel* Label1;
    QPlainTextEdit* txtNote;
    QWidget* panSottogruppi;
    QLabel* lblRaggruppamento;
    QListWidget* lstVoci;
    QPushButton* cmdAggiungi;

    // lstVoci filled with the rows of grouping ID.
    void AggiornaVoci(qint32 ID);

    void lstLst_Click() override;
    void cmdAggiungi_Click();

protected:
    void MostraCampi(jet::Recordset& rs) override;
    void CancellaCampi() override;
    void ScriviCampi(jet::Recordset& rs) override;
    void AggiornaRegistro() override {}

private:
    friend class win::IstanzaUnica<frmTabRaggruppamenti>;
    frmTabRaggruppamenti();
};
