#pragma once
// "Rubrica": the address book (T_Rubrica), modal. Above the list of names a
// strip holds the payee filter cboSoggetto ("Visual. per:") and the letter
// buttons cmdLettera(0) to cmdLettera(20); the panel shows the selected
// entry's twenty fields, with a dial button beside each telephone. The
// bottom row adds print, export, search and find next to the editor's
// buttons. The edit cycle is EditorTabella's; this window adds the checks of
// a name and a VAT number or tax code, the payee preset under a filter, and
// the search dialog's find next.

#include <array>

#include "masterdata/EditorTabella.h"
#include "platform/win/IstanzaUnica.h"

class QComboBox;
class QPlainTextEdit;

class frmStrRubrica : public EditorTabella {
public:
    // The window, created (hidden) on first use.
    static frmStrRubrica& Istanza();
    static bool Caricata();

    // Each opening reloads the payee boxes, shows every entry and sets the
    // dial buttons by whether a dialer exists.
    void Prepara(qint32 ID) override;
    // Refills the name list under the payee filter.
    void RicaricaLista();

    QWidget* panFiltro;
    QLabel* lblSoggetto;
    QComboBox* cboSoggetto;
    std::array<QPushButton*, 21> cmdLettera;

    QLineEdit* txt_sDen;  // the base's name box
    QLineEdit *txt_sInd, *txtNazione, *txt_sCAP, *txt_sCit, *txt_sPrv;
    QLineEdit *txt_sTel1, *txt_sDsc1, *txt_sTel2, *txt_sDsc2, *txt_sTel3, *txt_sDsc3;
    QLineEdit *txt_sFax, *txtPiva, *txt_sRif, *txt_sLib, *txtEmail, *txtWeb;
    QPlainTextEdit* txt_sNte;
    QComboBox* cboSoggetto2;
    QPushButton *cmdTel1, *cmdTel2, *cmdTel3;

    QPushButton *cmdStampe, *cmdEsporta, *cmdCerca, *cmdSucc;

    void cboSoggetto_Click();
    void cmdLettera_click(int indice);
    void cmdCerca_Click();
    void cmdSucc_Click();
    void cmdEsporta_Click();
    void cmdStampe_Click();
    // The dial buttons 1 to 3.
    void cmdTel_Click(int numero);

protected:
    void MostraCampi(jet::Recordset& rs) override;
    void CancellaCampi() override;
    bool ControllaDati() override;
    void ScriviCampi(jet::Recordset& rs) override;
    void AggiornaRegistro() override {}
    QString CondizioneLista() const override;
    void DopoInizioModifica() override;
    void DopoFineModifica() override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class win::IstanzaUnica<frmStrRubrica>;
    frmStrRubrica();
    void CreaStriscia();
    void CreaCampi();
    void CreaPulsanti();
    void Form_Load();
    void PreimpostaSoggetto();

    // The boxes of the text columns, in the order of the panel.
    struct Colonna {
        const char* campo;
        QLineEdit* casella;
    };
    std::array<Colonna, 17> colonne_;
};
