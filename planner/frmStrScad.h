#pragma once
// "Scadenzario": the due-date rules (T_Scadenze) by description, each a
// recurring transaction or a recurring transfer with its schedule. Conferma
// checks the boxes (ControllaScadenza), stores the row (ScriviScadenza) and
// then generates the rule's rows (Ricalcola) once the store is committed:
// a declined question or a failed generation keeps the window editing the
// stored rule, with Annulla disabled. Elimina deletes the rule with its
// unsettled rows; Stampa prints the rule with its rows (frmStrScadStampa).
// Each opening makes a fresh window.

#include "masterdata/EditorTabella.h"
#include "planner/ConfermaScadenza.h"
#include "tools/GirocontoScadenza.h"

class CasellaData;
class CasellaMascherata;
class QComboBox;
class QFrame;
class QProgressBar;
class QRadioButton;
class QStackedLayout;

class frmStrScad : public EditorTabella {
public:
    explicit frmStrScad(QWidget* parent = nullptr);

    // The planned transfer of the rule on screen; the transfer editor edits
    // it, Conferma stores it with a transfer rule.
    ::GirocontoScadenza GirocontoScadenza;

    // Writes the planned transfer's description into lblPrelievo and
    // lblVersamento.
    void IllustraGiroconto();
    // The transfer panel with "Giroconto", else the transaction panel.
    void ImpostaTipoScadenza();
    // What the boxes hold now, as the checks and the store read them.
    ValoriScadenza Valori() const;
    short Stato() const { return StatoModifica; }

    QRadioButton *optMov, *optGir;
    QWidget *panModificheMov, *panModificheGir;
    QComboBox *cboGruppo, *cboSottogruppo, *cboRisorsa, *cboModalita, *cboSoggetto,
        *cboDestinazione;
    QLabel* lblValutaImporto;
    CasellaMascherata* txtImporto;
    QPushButton* cmdImporto;
    QLineEdit *txtRif, *txtCheck;
    QWidget *panPrelievo, *panVersamento;
    QLabel *lblPrelievo, *lblVersamento;
    QPushButton* cmdGiroconto;
    CasellaData* txtDtaDa;
    QPushButton* cmdDtaDa;
    CasellaMascherata* txtOgniN;
    QComboBox *cboTpoPer, *cboPer, *cboGio;
    QLabel *lblPeriodi, *lblMese;
    QRadioButton* optTpoSca1;
    CasellaMascherata* txtPerN;
    QRadioButton* optTpoSca2;
    CasellaData* txtDtaA;
    QPushButton* cmdDtaA;
    QLabel* lblTotale;
    QProgressBar* Progress;
    QPushButton* cmdStampa;

    void cboGruppo_Click();
    void cboRisorsa_Click();
    void cboTpoPer_Click();
    void cboPer_Click();
    void cmdGiroconto_Click();
    void cmdStampa_Click();
    void ImpostaFineScadenza();

protected:
    void VisualizzaRecord(qint32 ID) override;
    void MostraCampi(jet::Recordset& rs) override;
    void CancellaCampi() override;
    void DopoInizioModifica() override;
    bool ControllaDati() override;
    void ScriviCampi(jet::Recordset& rs) override;
    bool DopoConferma(qint32 id) override;
    void EliminaVoce() override;
    void AggiornaRegistro() override {}

private:
    // The groups of fields, in the order of the panel.
    void CampoTipo();
    void PannelloMovimento();
    void PannelloGiroconto();
    QFrame* Riquadro(const char* nome, const char* nomeEtichetta, const QString& titolo,
                     QLabel*& etichetta);
    // The two panels in one place: the kind of rule chooses which shows.
    void PannelliDettaglio();
    void RigaInizio();
    void RigaPeriodo();
    void RigaFine();
    void CampiTotale();
    void PulsanteStampa();
    void CaricaListe();
    // Empties the fields: "" every one, "G" the planned transfer, "M" the
    // transaction panel.
    void PulisciCampi(const QString& parte);
    // The account's currency in the amount's label and its payment modes.
    void MostraRisorsa();
    void CaricaPeriodi();

    QStackedLayout* dettaglio_;
};
