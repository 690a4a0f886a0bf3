#pragma once
// "Grafici": one chart of the open archive's settled transactions over a
// period. Breakdowns sum the period's rows per category, sub-category of one
// category, payee, destination or account (one account or all, income,
// expense or both) as bars or a pie; the availability chart draws the
// running balance of one account, or of all accounts in the main currency,
// after each settled transaction. Two faces in one place: the settings panel
// panOpz and the chart panel panGrf (chart grf, data view grd, 3D view
// buttons pan3D). The chart turns 3D, shows the value of a clicked point,
// prints through "Stampa grafico" and sends its figures to the spreadsheet
// program. A new window at each opening; only its placement outlives it.

#include <QString>

#include "analyses/FinestraAnalisi.h"
#include "platform/win/IstanzaUnica.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class VtChart;

class frmAnaGrafici : public FinestraAnalisi {
public:
    // The window, made and loaded on first use.
    static frmAnaGrafici& Istanza();
    static bool Caricata();

    // Kinds of chart, the item data of cboTipo.
    enum Tipo { Disponibilita = 1, Gruppi, Sottogruppi, Soggetti, Destinazioni, Risorse };

    // The settings face.
    QWidget* panOpz;
    QComboBox* cboTipo;
    QComboBox* cboRisorsa;
    QLabel* lblGruppo;
    QComboBox* cboGruppo;
    QLineEdit* txt_Da;
    QLineEdit* txt_A;
    QPushButton* Command3D1;  // calendar of txt_Da
    QPushButton* Command3D2;  // calendar of txt_A
    QGroupBox* Frame1;
    QRadioButton* optEntUsc;
    QRadioButton* optEnt;
    QRadioButton* optUsc;
    QRadioButton* optBarre;
    QRadioButton* optTorta;
    QCheckBox* chkLegenda;
    QPushButton* cmdSimple;
    QPushButton* cmdRicalcola;

    // The chart face (panGrid, named panGrf).
    VtChart* grf;
    QWidget* pan3D;
    QPushButton *cmdUp, *cmdDown, *cmdLeft, *cmdRight;
    QPushButton *cmd2D, *cmd3D, *cmdDati;
    QPushButton* cmdImpostazioni;

    // Loads nothing more: computes the chosen chart and shows the window
    // modal (over the owner, the active window when null).
    void Mostra(QWidget* proprietario = nullptr);
    // The guided chooser first; the window is shown only when a ready-made
    // chart was chosen, else it is unloaded.
    void Zumbo(QWidget* proprietario = nullptr);

    void DimGrafico();
    void MostraDati(bool mostra);
    void MostraElab(bool mostra);
    void Ricalcola();
    void RicalcolaDispRisorse();
    void AbilitaOpzioni();

    void cmdRicalcola_Click();
    void cmdSimple_click();
    void cmdStampa_Click() override;
    void cmdRuota_Click(QPushButton* b);
    void grf_PointSelected(int serie, int punto);

    // The state of the last computation.
    short TipoAnalisi = 0;
    short bTorta = 0;
    bool b3D = false;

protected:
    void done(int r) override;

private:
    friend class win::IstanzaUnica<frmAnaGrafici>;
    frmAnaGrafici();
    void Form_Load();
    void CostruisciOpzioni();
    void CostruisciGrafico();
    void cboGruppo_Click();
    bool Ricalcola_();
    void AzzeraDati();
};
