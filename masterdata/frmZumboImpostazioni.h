#pragma once
// The set-up wizard of an archive without accounts: the kind of use, the
// current accounts with their balances, a credit card for each, the cash
// balance. Nothing reaches the archive before the last page, whose Salva
// writes everything in one transaction; closing the window earlier leaves the
// archive as it was, and the archive opening shows the wizard again next time.
//
// Pages pic(0) to pic(5), one shown at a time, with cmdContinua in picBottom:
//   0 welcome, 1 kind of use (optTipoA with its sector cboTipo, optTipoF,
//   optTipoP), 2 current accounts (txtNomeCC, optBanca/optPosta, txtSaldoCC,
//   cmdNewCC), 3 credit card of each account (lblCC, optSi/optNo, frmCarta
//   with txtCarta), 4 cash (txtCassa), 5 end.

#include <QDialog>
#include <QString>
#include <array>

#include "platform/win/IstanzaUnica.h"

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class frmZumboImpostazioni : public QDialog {
public:
    // The window, loaded on first use: its pictures raise to the caller when
    // they cannot be read.
    static frmZumboImpostazioni& Istanza();
    static bool Caricata();
    static void Scarica();

    // Adds one account in the main currency with its kind's payment modes,
    // then, when nomeCarta is not empty, its credit card (kind 60, linked to
    // it, no opening balance, no modes). Inside the caller's transaction.
    void AddRisorsa(const QString& nome, short tipo, double saldoIni, const QString& nomeCarta);
    // Stores what the pages gathered, all or nothing: the accounts in the
    // order entered, "Cassa", the use letter (CFG UserType), the categories.
    // An error is reported and leaves the archive as it was.
    void Salva();

    // The page shown, 0 to 5.
    int Pagina() const { return pagina_; }
    static constexpr int MaxConti = 100;

    std::array<QWidget*, 6> pic{};
    QFrame* picBottom;
    QPushButton* cmdContinua;
    QLabel* imgBordo;
    QLabel* imgLogo;
    QRadioButton* optTipoA;
    QRadioButton* optTipoF;
    QRadioButton* optTipoP;
    QComboBox* cboTipo;
    QLineEdit* txtNomeCC;
    QRadioButton* optBanca;
    QRadioButton* optPosta;
    QLineEdit* txtSaldoCC;
    QPushButton* cmdNewCC;
    QLabel* lblCC;
    QRadioButton* optSi;
    QRadioButton* optNo;
    QFrame* frmCarta;
    QLineEdit* txtCarta;
    QLineEdit* txtCassa;

    void cmdContinua_Click();
    void cmdNewCC_Click();

private:
    friend class win::IstanzaUnica<frmZumboImpostazioni>;
    frmZumboImpostazioni();
    std::array<QVBoxLayout*, 6> Pagine(QGridLayout* pagine);
    void PaginaBenvenuto(QVBoxLayout* corpo);
    void PaginaTipo(QVBoxLayout* corpo);
    void PaginaConto(QVBoxLayout* corpo);
    void PaginaCarta(QVBoxLayout* corpo);
    void PaginaCassa(QVBoxLayout* corpo);
    void PaginaFine(QVBoxLayout* corpo);
    void BarraPulsanti();
    void Disponi(QGridLayout* pagine);
    void Form_Load();
    void MostraPagina(int pagina);
    void ContinuaConti();
    void ContinuaCarta();
    void ContinuaCassa();
    void MostraCarta(int indice);

    struct ContoCorrente {
        QString Nome;
        short Tipo = 10;
        double Saldo = 0;
        QString Carta;
    };
    std::array<ContoCorrente, MaxConti> conti_;
    bool nuovoCC_ = false;  // cmdNewCC asked for another account
    int contoCarta_ = 0;    // the account whose card page 3 asks
    int pagina_ = 0;
};
