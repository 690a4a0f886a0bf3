#pragma once
// "Elenco movimenti filtrati": the transactions of a range of days that pass
// the chosen filters (settled state, income or expense, grouping, category,
// sub-category, account, payment mode, destination, payee, parts of the
// description and reference, check mark), written into grd one or two rows
// each ("Sintetico", "Esteso") with their settled, unsettled and overall
// totals. Two faces: the settings panel panImpostazioni, whose top strip
// panSave stores, recalls, overwrites and deletes the filters as saved
// searches (T_Ricerche), and the result panel panGrd. Opened modal from the
// main window; closing it unloads it, so every opening starts afresh with the
// dates of the register's month.
//
// Filters and list columns follow the register: a filter or column whose
// register column the user has hidden (payee, reference, destination,
// description, check mark, payment mode) is not offered.

#include <QString>
#include <QVariantList>
#include <array>
#include <utility>

#include "analyses/FinestraAnalisi.h"
#include "platform/jet/jet.h"
#include "platform/win/IstanzaUnica.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;

class frmAnaElencoMov : public FinestraAnalisi {
public:
    // The window, made and loaded on first use.
    static frmAnaElencoMov& Istanza();
    static bool Caricata();

    // The settings face.
    QWidget* panImpostazioni;
    QWidget* panSave;
    QLabel* Label2;
    QComboBox* cboRicerche;
    QPushButton* cmdSalva;
    QPushButton* cmdElimina;
    QLabel* Label4[2];  // "Intervallo date", "Filtro"
    QLabel* Label1[2];  // "&Dal", "al"
    QLineEdit* txt_Da;
    QLineEdit* txt_A;
    QPushButton* Command3D1;  // calendar of txt_Da
    QPushButton* SSCommand4;  // calendar of txt_A
    QLabel* Label3;
    QRadioButton* optSintetico;
    QRadioButton* optEsteso;
    QGroupBox* Frame4;
    QRadioButton* optSal1;  // "Saldati"
    QRadioButton* optSal2;  // "Non saldati"
    QRadioButton* optSal3;  // "Tutti"
    QGroupBox* Frame3;
    QRadioButton* optEnt;
    QRadioButton* optUsc;
    QRadioButton* optEntUsc;
    QCheckBox* chkRaggruppamento;
    QComboBox* cboRaggruppamento;
    QCheckBox* chkGruppo;
    QComboBox* cboGruppo;
    QCheckBox* chkSottogruppo;
    QComboBox* cboSottogruppo;
    QCheckBox* chkRisorsa;
    QComboBox* cboRisorsa;
    QCheckBox* chkModalita;
    QComboBox* cboModalita;
    QCheckBox* chkDestinazione;
    QComboBox* cboDestinazione;
    QCheckBox* chkSoggetto;
    QComboBox* cboSoggetto;
    QLabel* lblDescrizione;
    QLineEdit* txtDescrizione;
    QLabel* lblRif;
    QLineEdit* txtRif;
    QLabel* lblCheck;
    QLineEdit* txtCheck;
    QLabel* lblElab;
    QPushButton* cmdElabora;  // "Visualizza elenco"
    // The result face: cmdFiltra in cmdElabora's place, cmdStampa, cmdToExcel.
    QPushButton* cmdFiltra;  // "Criteri di ricerca"
    QMenu* mnuSalva;
    QAction* mnuSalvaNuova;
    QAction* mnuSalvaCorrente;

    // The enabling rules of the filters, applied until nothing changes.
    void AbilitaControlli();
    // Copies the search selected in cboRicerche into the filters.
    void CaricaRicerca();
    // Validates the filters; the last failing check's message is shown and
    // its control gets the focus.
    bool ControlloImmissioni();
    // Writes the filters into the current row of rsRicerche, which the
    // caller has put in add or edit mode, and stores it.
    void SalvaRicerca();

    void cmdElabora_Click();
    void cmdFiltra_Click();
    void cboGruppo_Click();
    void cboRisorsa_Click();
    void cboRicerche_Click();
    void cmdSalva_Click();
    void mnuSalvaNuova_Click();
    void mnuSalvaCorrente_Click();
    void cmdElimina_Click();
    // The click of a filter check box.
    void chkFiltro_Click(QCheckBox* chk);

    // True while a saved search is copied into the controls.
    bool bCaricamentoRicerca = false;

private:
    friend class win::IstanzaUnica<frmAnaElencoMov>;
    frmAnaElencoMov();
    void Form_Load();
    void CostruisciImpostazioni();
    void PannelloRicerche(QWidget* p);
    QHBoxLayout* RigaDate(QWidget* p);
    QHBoxLayout* CorniciTipo(QWidget* p);
    QGridLayout* GrigliaFiltri(QWidget* p);
    void CampiTesto(QWidget* p);
    // The seven filters, check box and list, in their order.
    std::array<std::pair<QCheckBox*, QComboBox*>, 7> Filtri() const;
    // A filter list filled from its table with nothing selected.
    void RiempiLista(QComboBox* lista, const QString& tabella, const QString& condizione);

    // The condition of the filters on the columns of T_Mov (which Q_Mov
    // has), every value bound; risorsaID is the account of the account
    // filter, 0 without it.
    void PreparaSQL(QString& condizione, QVariantList& valori, qint32& risorsaID);
    // Writes the list into grd; true when at least one transaction was found.
    bool ElaboraElenco();

    jet::RecordsetPtr rsRicerche;
    // Whether the register shows its columns of these keys.
    bool colSoggetto_ = false, colRif_ = false, colDestinazione_ = false,
         colDescrizione_ = false, colCheck_ = false, colModalita_ = false;
};
