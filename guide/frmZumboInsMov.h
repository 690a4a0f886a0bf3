#pragma once
// "Inserimento facilitato movimenti": the modal window that leads a beginner
// through one income, one expense or one transfer, one question per page,
// each page with its tip from the tips database. "Registra" writes the row
// (a transfer: both legs) in one write of the transaction store and closes
// the window. Only the guided menu opens it. Help topic 1205.

#include <QDialog>
#include <QPointer>
#include <optional>

#include "platform/jet/jet.h"
#include "platform/win/Clessidra.h"
#include "platform/win/IstanzaUnica.h"

class CasellaData;
class CasellaMascherata;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class frmZumboInsMov : public QDialog {
public:
    // Loads the window and shows it modal over the owner, then unloads it.
    // A tips database that cannot be read gives the error report
    // "frmZumboInsMov!load" and no window.
    static void Mostra(QWidget* proprietario);
    // The window while it is up (tests drive it through its controls).
    static frmZumboInsMov* Attuale();

    // One entry of the step table: the page shown (-1 the end) and which of
    // Precedente, Successivo and Registra are enabled.
    struct Passo {
        short Pannello;
        bool bPrecedente, bSuccessivo, bRegistra;
    };
    static const Passo TabellaPassi[11][4];

    // The pages, all at one place; only the current one is visible.
    QFrame* frmPan[8];
    // Page 0.
    QRadioButton *optUsc, *optEnt, *optGcn;
    // Page 1.
    CasellaData* txtData;
    QPushButton* Command3D1;
    QComboBox* cboSal;
    // Page 2.
    QComboBox* cboRis;
    QPushButton* Command1;
    CasellaMascherata* txtImp;
    QPushButton* cmdSaldoIni;
    QLabel* panDisp;
    QLabel* lblValuta;
    // Page 3.
    QComboBox* cboGrp;
    QPushButton* Command2;
    QLabel* lblDscGrp;
    // Page 4.
    QComboBox* cboSubGrp;
    QPushButton* Command3;
    QLabel* lblDscSubGrp;
    // Page 5.
    QComboBox *cboSog, *cboDes;
    QPushButton *Command4, *Command6;
    QLineEdit* txtDsc;
    // Page 6.
    CasellaData* txtDataGcn;
    QPushButton* SSCommand1;
    QLineEdit* txtDscGcn;
    // Page 7.
    QComboBox *cboDaRisGcn, *cboARisGcn;
    QPushButton* Command5;
    CasellaMascherata* txtImpGcn;
    QPushButton* SSCommand2;
    QLabel* lblValutaGcn;

    QPlainTextEdit* txtInfo;
    QPushButton *cmdAnnulla, *cmdPrec, *cmdSucc, *cmdRegistra;
    QLabel* panRegistrazione;

    // How long, at least, panRegistrazione stays up from the click.
    int AttesaMinimaMs = 1500;

    short TipoInserimento() const { return tipo_; }
    short PassoCorrente() const { return passo_; }
    short PannelloCorrente() const { return pannello_; }
    bool ChiusuraLibera() const { return bChiusuraLibera_; }

    void MuoviPasso(short delta);
    // The page that holds the control shown, as if the user had gone there.
    void MostraPaginaDi(QWidget* controllo);
    QString sGetInfo(const QString& chiave);

    void cmdSucc_Click();
    void cmdPrec_Click();
    void cmdRegistra_Click();
    void cmdAnnulla_Click();
    void cboRis_Click();
    void cboDaRisGcn_Click();
    // The editor buttons (Command1 ... Command6).
    void cmdEditor_Click(int numero);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    friend class win::IstanzaUnica<frmZumboInsMov>;
    explicit frmZumboInsMov(QWidget* parent);
    ~frmZumboInsMov() override;
    void Form_Load();

    void CostruisciPagine();
    QFrame* Pagina(int indice);
    // The pages, one function each.
    void PaginaTipo();
    void PaginaData();
    void PaginaRisorsa();
    QLabel* PaginaElenco(int indice, const char* nomeEtichetta, const QString& domanda,
                         QComboBox*& lista, const char* nomeLista, QPushButton*& editor,
                         const char* nomeEditor, const QString& suggerimento, const QString& nota);
    void PaginaSoggetto();
    void PaginaDataGiroconto();
    void PaginaRisorseGiroconto();
    void CaricaGruppi();
    void CaricaSottogruppi();
    void CaricaRisorse(QComboBox* lista, bool primo);
    // The registration: true when it was written.
    bool RegistraMovimento();
    bool RegistraGiroconto();
    // The registration panel and the locked buttons, on or off.
    void InRegistrazione(bool si);
    // Precedente, Successivo and Registra as the step allows, and the one
    // Enter presses.
    void PulsantiDelPasso();
    void AbilitaEditori();

    jet::DatabasePtr dbSin_;
    jet::RecordsetPtr rsSin_;
    short tipo_ = 1;
    short passo_ = 0;
    short pannello_ = 0;
    short tipoGruppiCaricati_ = -1;
    bool bChiusuraLibera_ = true;
    bool registrando_ = false;
    // The hourglass of a registration, from its start until its result is
    // shown.
    std::optional<win::Clessidra> attesa_;
};
