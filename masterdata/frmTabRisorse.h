#pragma once
// "Tabella risorse": the accounts (T_Risorse) with kind, currency, opening
// balance and the live current balance, balance limits and their warning, a
// card's paying current account, the default payment mode, notes and the
// in-use flag. A new account receives its kind's default payment modes in
// the same transaction. Saving an account with transactions in another
// currency asks "Conversione valute" and may convert its amounts,
// transactions and due dates, rebuilding balances and totals, all in one
// transaction. Deleting an account also deletes its (zero) totals rows, in
// one transaction refused while transactions or due dates name it.

#include "masterdata/EditorNoteInUso.h"
#include "platform/win/IstanzaUnica.h"

class CasellaMascherata;
class QComboBox;
class QProgressBar;

class frmTabRisorse : public EditorNoteInUso {
public:
    // The window, created (hidden) on first use.
    static frmTabRisorse& Istanza();
    static bool Caricata();

    void AbilitazioneLimiti();
    void AggiornaCBORisorsa();
    void AggiornaCBOValuta();
    void CancellaCampi() override;
    // As the base's, with the lists refilled first and no conversion yet.
    void Carica(qint32 ID);
    void Prepara(qint32 ID);

    double SaldoAttuale = 0;
    double SaldoMovimenti = 0;
    qint32 ValutaIniziale = 0;
    bool bImportiConvertiti = false;

    QProgressBar* Progress;
    QComboBox* cboTipo;
    QComboBox* cboValuta;
    QPushButton* cmdValuta;
    CasellaMascherata* txtSaldoIni;
    QPushButton* cmdSaldoIni;
    QLabel* panSaldo;
    QCheckBox* chkAvvisaLimiti;
    QWidget* Frame1;
    QLabel* lblLimiteInf;
    CasellaMascherata* txtLimiteInf;
    QLabel* lblLimiteSup;
    CasellaMascherata* txtLimiteSup;
    QLabel* lblDescLinkedRis;
    QComboBox* cboLinkedRis;
    QLabel* lblModalita;
    QComboBox* cboModalitaPredef;
    QPushButton* cmdModalita;

    void cboTipo_Click();
    void chkAvvisaLimiti_Click();
    void cmdConferma_Click() override;
    void cmdAnnulla_Click() override;
    void cmdModalita_Click();
    void cmdSaldoIni_Click();
    void cmdValuta_Click();
    void txtSaldoIni_Change();

protected:
    void MostraCampi(jet::Recordset& rs) override;
    void NuovaVoce() override;
    void DopoInizioModifica() override;
    bool ControllaDati() override;
    void ScriviCampi(jet::Recordset& rs) override;
    void DopoMemorizzazione(jet::Recordset& rs, qint32 id) override;
    void AggiornaRegistro() override;
    bool PuoEliminare() override;
    void EliminaVoce() override;

private:
    friend class win::IstanzaUnica<frmTabRisorse>;
    frmTabRisorse();
    void CaricaModalita(qint32 risorsaID);
    void MostraModalita(bool mostra);
    bool ControllaImporto(CasellaMascherata* casella, double& valore);
    bool ConversioneValuta();

    // The working values of one save.
    double vecchioCambio_ = 1;
    double nuovoCambio_ = 1;
    double fattore_ = 1;
    short decimali_ = 2;
    bool conversione_ = false;  // the amounts were converted by this save
    short tipoMemorizzato_ = 0;
};
