#pragma once
// "Addebito saldo spese con carta di credito": settles what was spent with a
// credit card. The amount goes from the card's paying current account
// (RisorsaLinkID) into the card as a settled two-leg transfer, the current
// account charged in its own currency; fees, when typed, become one more
// settled expense row on the current account under the chosen category.
// Everything is one write of the transaction store. The card, the fee
// category, sub-category and amount of the last settlement are kept in the
// CFG rows CRED_RISORSAID, CRED_GRUPPOID, CRED_SOTTOGRUPPOID and CRED_SPESE.
//
// Carica makes the dialog over the active window, shows it modal and unloads
// it. Help topic 49.

#include <QDate>
#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class CasellaData;
class CasellaMascherata;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class frmOperAddebitoCartaCr : public QDialog {
public:
    // Fills and shows the dialog; without a card in use only the message.
    // A settlement dated in the register's month sets
    // DatiArchivio().bMovModificati.
    static void Carica();

    QComboBox* cboRisorsa;
    QLabel* panSaldo;
    CasellaMascherata* txtSaldo;
    QPushButton* cmdSaldo;
    CasellaMascherata* txtSpese;
    QPushButton* cmdSpese;
    QLabel* lblValuta[2];  // beside txtSaldo and txtSpese
    QComboBox* cboGruppo;
    QComboBox* cboSottogruppo;
    QGroupBox* frmBanca;
    CasellaData* txtDta;
    QPushButton* Command3D1;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;
    QPushButton* cmdAiuto;

    // Handlers.
    void cboRisorsa_Click();
    void cboGruppo_Click();
    void cmdConferma_Click();
    void cmdAnnulla_Click();
    void cmdSaldo_Click();
    void cmdSpese_Click();
    void cmdAiuto_Click();

private:
    friend class win::IstanzaUnica<frmOperAddebitoCartaCr>;
    explicit frmOperAddebitoCartaCr(QWidget* parent);

    // The lists and fields of the opening; false (after its message) when
    // there is no card in use.
    bool Riempi();
    void MostraCarta();
    void CaricaSottogruppi();
    // The checks of Conferma with their messages and questions; true when
    // the settlement may be written.
    bool Controlla();
    // The rows in one write; false (reported, nothing left) after an error.
    bool Salva();
    void RicordaScelte();

    // What the checks found, for the save.
    qint32 carta_ = 0;
    qint32 banca_ = 0;
    double importo_ = 0;
    double spese_ = 0;
    QDate data_;
};
