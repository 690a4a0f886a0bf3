#pragma once
// "Esportazioni": the choice of format, file, period and opening of a
// transaction export, kept per archive in CFG rows ("exp_tipo", "exp_tutti",
// "exp_da", "exp_a", "exp_filetipo0" ... "exp_filetipo3", "exp_avvia") and
// read again at every showing. "Avvia esportazione" checks the choices,
// stores them and runs EsportaMovimenti; the window closes after an export
// that ran to its end and stays open, with the choices, after a failure.
// While an export runs its choices are disabled and Esci reads "Annulla":
// that button stops the export (the window stays, with the choices), and
// Esc, the close box and Alt+F4 stop it and then close the window.
// Shown modal by the main window's "Esporta ..." and kept; help topic 60.

#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class CasellaData;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmEsportazioni : public QDialog {
public:
    static frmEsportazioni& Istanza();
    static bool Caricata();

    QComboBox* cboTipo;
    QLabel* lblDesc;
    QLineEdit* txtFile;
    QPushButton* cmdSfoglia;
    QRadioButton* optTutti;
    QRadioButton* optIntervallo;
    CasellaData* txt_Da;
    CasellaData* txt_A;
    QPushButton* cmd_Da;
    QPushButton* cmd_A;
    QCheckBox* chkAvvia;
    QPushButton* cmdAvvia;
    QPushButton* cmdEsci;
    QPushButton* cmdAiuto;

    // The enabled state of the period's boxes and calendar buttons.
    void AbilitaDate(bool abilita);

    void cboTipo_Click();
    void cmdSfoglia_Click();
    void cmdAvvia_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    friend class win::IstanzaUnica<frmEsportazioni>;
    frmEsportazioni();
    // The choices from the archive's CFG rows, over the window's design.
    void Form_Load();

    bool esportazioneInCorso_ = false;
    bool arrestoRichiesto_ = false;  // raised by Annulla, Esc, the close box
    bool chiudiDopo_ = false;        // Esc or the close box: close once stopped
};
