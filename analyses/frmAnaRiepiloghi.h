#pragma once
// "Analisi Riepiloghi": the settled transactions tabulated by item (category,
// category and sub-category, account, destination or payee) over twelve
// months from a start month or over three periods of one type, with the sum,
// the average and the income, expense and balance rows (analyses/Riepilogo.h).
// Two faces in one place: the settings frmImpostazioni and the result
// frmElaborazione with the grid grd, which the summaries chart reads. Opened
// modal from the main window, or through Zumbo from the guided menu, which
// lets the guided chooser preset and compute it first; closing it unloads it.

#include <QString>

#include "analyses/FinestraAnalisi.h"
#include "analyses/Riepilogo.h"
#include "platform/win/IstanzaUnica.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

class frmAnaRiepiloghi : public FinestraAnalisi {
public:
    // The window, made and loaded on first use; the same one until it closes.
    static frmAnaRiepiloghi& Istanza();
    static bool Caricata();

    // The guided menu's entry: the window loaded and hidden, the chooser
    // shown; the window is shown modal only when a choice was made there.
    static void Zumbo();

    // The settings face.
    QWidget* frmImpostazioni;
    QLabel* lblTipo;
    QComboBox* cboTipo;
    QRadioButton* opt12Mes;
    QRadioButton* opt3Per;
    QGroupBox* Frame3;
    QComboBox* cboRisorsa;
    QComboBox* cboGruppo;
    QComboBox* cboSoggetto;
    QComboBox* cboDestinazione;
    QComboBox* cboRaggruppamento;
    QGroupBox* panPeriodi;
    QComboBox* cboTipoPer;
    QComboBox* cboPer[3];
    QComboBox* cboAnno[3];
    QGroupBox* panMesi;
    QComboBox* cboDaMese;
    QComboBox* cboDaAnno;
    QLabel* lblAData;
    QPushButton* cmdRicalcola;
    // The result face (panGrid is frmElaborazione).
    QPushButton* cmdImpostazioni;
    QPushButton* cmdGrafici;
    // Both faces.
    QPushButton* cmdSimple;

    // Reads the choices, computes and writes grd; the result face when
    // something was found, else the warning and the face unchanged.
    void Ricalcola();
    // Each period list refilled for the chosen period type: the first period
    // on the year's first span, the other two left out.
    void CaricaPeriodi();

    void cmdRicalcola_Click();
    void cmdImpostazioni_Click();
    void cmdGrafici_Click();
    void cmdSimple_Click();

    // The choices as the computation reads them.
    riepilogo::Criteri Criteri() const;

private:
    friend class win::IstanzaUnica<frmAnaRiepiloghi>;
    frmAnaRiepiloghi();
    void Form_Load();
    void CostruisciImpostazioni();
    // lblAData: the last of the twelve months.
    void AggiornaFineMesi();

    bool trovato_ = false;  // the last computation found items
};
