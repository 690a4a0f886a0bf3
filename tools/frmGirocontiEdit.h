#pragma once
// "Inserimento giroconto" / "Modifica giroconto": the modal dialog of one
// transfer, an amount taken from one account (leg 0) and put into one to
// three accounts (legs 1 to 3), each amount in its own account's currency.
// It shows the cross rates and the imbalance, the withdrawal less the
// deposits converted into its currency, and takes the transfer only while
// that is below 0.002. Saving writes every leg under one transfer number in
// one write of the transaction store. In planner mode it edits a planned
// transfer (GirocontoScadenza) and writes nothing to the archive.
//
// Each public member makes the dialog, shows it modal over the active window
// and unloads it before returning. Help topic 48.

#include <QDialog>
#include <QVariant>

#include "platform/win/IstanzaUnica.h"
#include "tools/GirocontoScadenza.h"

class CasellaData;
class CasellaMascherata;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmGirocontiEdit : public QDialog {
public:
    // A new transfer: its number once saved, 0 when the dialog was left
    // otherwise. DataGiroconto holds its date afterwards.
    static qint32 NuovoGiroconto();
    // The transfer of that number, changed and saved under the same number
    // (DatiArchivio().bMovModificati set). A transfer with more than one
    // withdrawal or more than three deposits is refused with a message.
    static void ModificaGiroconto(qint32 numero);
    // Planner mode: the planned transfer shown with the due date's
    // description; true when Conferma wrote the edited values back.
    static bool ModificaScadGiroconto(GirocontoScadenza& giroconto, const QString& descrizione);
    // The transfer's date: Null after the fields are cleared or after
    // Annulla, the date once Conferma's date checks passed.
    static QVariant DataGiroconto;

    CasellaData* txtDta;
    QPushButton* Command3D1;
    QLineEdit* txtDesc;
    QLineEdit* txtChk;
    QCheckBox* chkSal;
    QGroupBox* fraPrelievo;
    QGroupBox* fraVersamento;
    // Index 0 the withdrawal, 1 to 3 the deposits ("cboRis_2").
    QComboBox* cboRis[4];
    CasellaMascherata* txtImp[4];
    QCheckBox* chkAbil[4];  // 0 and 1 hidden and ticked
    QToolButton* cmdFill[4];
    QLabel* lblValuta[4];
    QLabel* lblCambio[4];  // 1 to 3; [0] is null
    QComboBox* cboMod;
    QLineEdit* txtRif;
    QLabel* lblDescSaldo;
    QLabel* lblSaldo;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;
    QPushButton* cmdAiuto;

    void AzzeraCampi();
    void RiaggiornaCambiESaldi();
    void RicalcolaSaldo();

    double Sbilancio() const { return sbilancio_; }
    double Cambio(int gamba) const { return cambi_[gamba]; }
    qint32 Numero() const { return numero_; }

    // Handlers.
    void cboRis_Click(int indice);
    void chkAbil_Click(int indice);
    void cmdFill_Click(int indice);
    void cmdConferma_Click();
    void cmdAnnulla_Click();
    void cmdAiuto_Click();

    // Escape and the close box: as Annulla.
    void reject() override;

private:
    friend class win::IstanzaUnica<frmGirocontiEdit>;
    explicit frmGirocontiEdit(QWidget* parent);
    QHBoxLayout* Testata();
    void CreaGambe();
    void DisponiGambe();
    QHBoxLayout* Piede();

    // The dialog made over the active window with its account lists loaded
    // and its fields cleared, in the given mode.
    static frmGirocontiEdit& Prepara(const QString& titolo, bool scadenza);
    // Shown modal, the date box first; whether Conferma closed it.
    bool Mostra();
    // The dialog deleted: the next member makes a new one.
    static void Scarica();

    void CaricaRisorseGiroconto();
    void CaricaModalita();
    // Switches deposit leg k on or off; from the user, ticking moves the
    // focus to its account list and opens it.
    void ImpostaGamba(int k, bool acceso, bool dallUtente);
    // Loading a stored transfer; false (with its message shown) when the
    // dialog cannot hold it.
    bool CaricaGiroconto();
    void CaricaScadenza(const GirocontoScadenza& g, const QString& descrizione);
    bool Controlla();
    void ScriviScadenza();
    bool Salva();
    double Valore(int gamba) const;
    // A leg's amount as Conferma takes it: a text of an amount in the
    // archive's decimals, not negative.
    bool ImportoValido(int gamba) const;
    // Conferma's refusal of such an amount, which the imbalance shows too.
    static inline const QString kImportiNonValidi =
        QStringLiteral("Valori degli importi non validi!");

    qint32 numero_ = 0;
    double cambi_[4] = {0, 0, 0, 0};
    double sbilancio_ = 0;
    bool sbilancioNoto_ = true;  // false while an amount typed is one Conferma refuses
    bool modoScadenza_ = false;
    bool caricamento_ = false;
    GirocontoScadenza* scadenza_ = nullptr;
};
