#pragma once
// "Schede libere": named sheets of lines (date, description, value) kept in
// T_SchedeLibere and T_SchedeLibereRighe, modeless beside the main window.
// The list of sheets and the edit cycle are EditorTabella's; the panel holds
// the sheet's name, date, decimals and multiplier, the grid of its lines
// with one spare row after the last, the live totals "TOTALE" and the
// multiplied "Importo", and the row tools. A save writes the sheet and all
// its lines in one transaction; the bottom row adds print and export.
//
// The grid: column 1 dates ("dd/mm/yyyy"), column 2 descriptions (at most
// 100 characters, kept inside their cells), column 3 values in the sheet's
// decimals. The total is the formula sum(C1:C9999) at row 10000, column 3;
// every recalculation refreshes the panels. Rows 1 to 9999 hold lines.

#include "masterdata/EditorTabella.h"
#include "platform/win/IstanzaUnica.h"

class CasellaData;
class CasellaMascherata;
class F1Book;
class QCheckBox;
class QComboBox;

class frmStrSchedeLibere : public EditorTabella {
public:
    // The window, created and loaded on first use; closing it unloads it.
    static frmStrSchedeLibere& Istanza();
    static bool Caricata();

    // Opens the window modeless on the sheet ID (0: the first), in browse
    // mode, dropping any change in progress.
    void Carica(qint32 ID);
    void Prepara(qint32 ID) override;
    // The multiplier box is enabled only while the check box is enabled and
    // ticked; the multiplied total shows only while it is ticked.
    void AttivaImporto();
    void Modifiche(bool bModifica) override;
    // Moves the active line one place up (-1) or down (+1).
    void SpostaRiga(short passo);

    // The total cell.
    static constexpr int RigaTotale = 10000;
    static constexpr int UltimaRigaScheda = 9999;

    CasellaData* txtDel;
    QPushButton* cmdDta;
    QComboBox* cboDec;
    QCheckBox* chkMol;
    CasellaMascherata* txtMol;
    F1Book* grd;
    QWidget* panModificheTot;
    QLabel *lblTot, *panTot, *lblDscImp, *panImp;
    QWidget* panModificheFunzioni;
    QPushButton *cmdInsRig, *cmdCancRig, *cmdDupRig, *cmdOrdina;
    QWidget* updn;
    QPushButton *cmdStampa, *cmdToExcel;

    void cboDec_Click();
    void cmdInsRig_Click();
    void cmdCancRig_Click();
    void cmdDupRig_Click();
    void cmdOrdina_Click();
    void cmdStampa_Click();
    void cmdToExcel_Click();
    void cmdConferma_Click() override;
    void cmdAnnulla_Click() override;

protected:
    void MostraCampi(jet::Recordset& rs) override;
    void CancellaCampi() override;
    void NuovaVoce() override;
    void ScriviCampi(jet::Recordset& rs) override;
    QString TestoDuplicato() const override;
    void AggiornaRegistro() override {}
    void DopoMemorizzazione(jet::Recordset& rs, qint32 id) override;
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class win::IstanzaUnica<frmStrSchedeLibere>;
    frmStrSchedeLibere();
    void Form_Load();
    void CreaCampi();
    void CreaGriglia();
    void CreaTotali();
    void CreaStrumenti();

    void MostraScheda(qint32 ID);
    void MostraTotali();
    void AllargaDescrizione(qint32 margine);

    // The grid's events.
    void grd_KeyDown(int& KeyCode, int Shift);
    void grd_KeyPress(int& KeyAscii);
    void grd_StartEdit(QString& EditString, bool& Cancel);
    void grd_EndEdit(QString& EditString, bool& Cancel);
    void grd_SelChange();
    // The lines the row tools act on: the selected rows, short of the spare row.
    void RigheSelezionate(int& r1, int& r2) const;
    // A row tool or the save may start: no cell is being edited, or its
    // edit ended with the text taken. A refused text keeps its editor open.
    bool CellaChiusa();
    // Ends a row tool: the active cell in view, the focus back on the grid.
    void FineStrumento(int riga, int colonna);

    bool bModificaCella = false;
};
