#pragma once
// "Variazioni automatiche": changes or deletes at once every transaction of
// the archive with a given category and sub-category, account, destination
// or payee, one tab each. A run is one transaction: the statement (for an
// account's deletion, after that of every transfer touching the account) and
// the rebuild of balances and totals that must follow it, since the
// statement bypasses the transaction store. Modal; its lists are filled
// afresh at each opening. Help topic 105.
//
// Control arrays are named with an underscore: cmdAvvia_0 ... cmdAvvia_3,
// the "&Applica variazioni" button of each tab.

#include <QDialog>
#include <QString>
#include <QVariantList>

#include "platform/win/IstanzaUnica.h"
#include "tools/VariazioniAutomatiche.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmVarVariazioni : public QDialog {
public:
    // The window, made over the main window on first use.
    static frmVarVariazioni& Istanza();
    static bool Caricata();
    static void Scarica();

    QLabel* lblAttenzione;
    QTabWidget* SSTab1;
    QComboBox* cboDaGruppo;
    QComboBox* cboDaSottogruppo;
    QComboBox* cboAGruppo;
    QComboBox* cboASottogruppo;
    QRadioButton* optGruppoVar;
    QRadioButton* optGruppoEli;
    QComboBox* cboDaRisorsa;
    QComboBox* cboARisorsa;
    QRadioButton* optRisorsaVar;
    QRadioButton* optRisorsaEli;
    QComboBox* cboDaDestinazione;
    QComboBox* cboADestinazione;
    QRadioButton* optDestinazioneVar;
    QRadioButton* optDestinazioneEli;
    QComboBox* cboDaSoggetto;
    QComboBox* cboASoggetto;
    QRadioButton* optSoggettoVar;
    QRadioButton* optSoggettoEli;
    QPushButton* cmdAvvia[4];
    QPushButton* cmdAiuto;
    QPushButton* cmdEsci;

    // Handlers.
    void cboDaGruppo_Click();
    void cboAGruppo_Click();
    void SSTab1_Click();
    void cmdAvvia_Click(int indice);
    void cmdEsci_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    friend class win::IstanzaUnica<frmVarVariazioni>;
    explicit frmVarVariazioni(QWidget* proprietario);
    void Form_Load();
    // The statement of the tab, after its checks; false when the run stops.
    bool Istruzione(int indice, Variazione& v);
};
