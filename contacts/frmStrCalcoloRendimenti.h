#pragma once
// "Calcolo rendimenti su investimenti finanziari": the user's investments
// (T_Investimenti) in an editor of one table, modeless. For the selected
// investment panUtile shows the net profit with its percentage on the
// initial capital, panTasso the simple annual rate when both dates are
// known; both are recomputed whenever a row's stored fields are shown.
// "Calcolo REN ..." opens the effective-net-return calculator.

#include <array>

#include "masterdata/EditorTabella.h"
#include "platform/win/IstanzaUnica.h"

class CasellaData;
class CasellaMascherata;
class QComboBox;
class QPlainTextEdit;

class frmStrCalcoloRendimenti : public EditorTabella {
public:
    static frmStrCalcoloRendimenti& Istanza();
    static bool Caricata();

    // Prepares the window on the investment (0: the first) and shows it
    // modeless; a window already shown only comes to the front.
    void Carica(qint32 ID);
    void Prepara(qint32 ID) override;
    // The two result panels from the boxes.
    void Ricalcola();

    QPlainTextEdit* txtNote;
    QComboBox* cboValuta;
    CasellaMascherata *txtCapitaleIni, *txtCapitaleFin, *txtRendite, *txtTasse, *txtBolli,
        *txtSpese;
    CasellaData *txtDtaIni, *txtDtaFin;
    QLabel *panUtile, *panTasso;
    QPushButton* cmdCalcoloREN;

    void cmdCalcoloREN_Click();

protected:
    void MostraCampi(jet::Recordset& rs) override;
    void CancellaCampi() override;
    bool ControllaDati() override;
    void ScriviCampi(jet::Recordset& rs) override;
    QString TestoDuplicato() const override;
    void AggiornaRegistro() override {}

private:
    friend class win::IstanzaUnica<frmStrCalcoloRendimenti>;
    frmStrCalcoloRendimenti();
    void Form_Load();
    void CreaCampi();
    void CreaRisultati();

    // The amount boxes with their fields, in the order of the panel.
    struct Importo {
        const char* campo;
        CasellaMascherata* casella;
    };
    std::array<Importo, 6> importi_;
};
