#pragma once
// "Impostazioni": the per-archive program settings (CFG rows, copied into
// DatiArchivio and ImpostazioniHP) and the installation setting
// "Application.WinRepos". Every value is stored when the window closes,
// however it is closed; there is no cancel. All CFG rows are one write: after
// an error none of them, nor the values in force, change.
//
// The window is made once; Form_Load reads the values in force afresh at
// each opening, so an untouched window stores them unchanged. Help topic 208.

#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class CasellaMascherata;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmVarImpostazioni : public QDialog {
public:
    static frmVarImpostazioni& Istanza(QWidget* proprietario = nullptr);
    static bool Caricata();
    static void Scarica();

    // The values in force into the controls.
    void Form_Load();

    QTabWidget* tab;
    // "Generale"
    QComboBox* cboDecimals;
    QLabel* lblEsempio;
    QCheckBox* chkSaldo;
    QCheckBox* chkSfondoGraficiBianco;
    QCheckBox* chkSfondoExcelDefault;
    QCheckBox* chkWinRepos;
    QPushButton* cmdValutaPrincipale;
    QPushButton* cmdImpostazioniArchivi;
    // "Pagina d'avvio"
    QRadioButton* optStartHP;
    QRadioButton* optStartMov;
    QLineEdit* txtRiga1;
    QLineEdit* txtRiga2;
    QCheckBox* chkHPSecPerIniziare;
    QCheckBox* chkHPSecAvvisiGiorno;
    CasellaMascherata* txtHPSecAvvisiGiornoNr;
    QCheckBox* chkHPSecSituazione;
    // "Varie"
    QCheckBox* chkCopie;
    QRadioButton* optMeseCorrente;
    QRadioButton* optMeseFisso;
    QComboBox* cboMese;
    QComboBox* cboAnno;

    QPushButton* cmdAiuto;
    QPushButton* cmdEsci;

    // Handlers.
    void cboDecimals_Click();
    void optMese_Click();
    void cmdValutaPrincipale_Click();
    void cmdImpostazioniArchivi_Click();

    // Esc, the close box and Esci all come here: the values are stored first.
    void done(int risultato) override;

private:
    friend class win::IstanzaUnica<frmVarImpostazioni>;
    explicit frmVarImpostazioni(QWidget* parent);
    // The three tabs, one function each.
    void PaginaGenerale();
    void PaginaAvvio();
    void PaginaVarie();

    // What the window shows, into the archive, DatiArchivio/ImpostazioniHP
    // and the installation settings.
    void Form_Unload();
};
