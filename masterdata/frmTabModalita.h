#pragma once
// "Tabella modalità di pagamento": the payment modes of one account
// (T_Modalita). No edit panel: each new name or rename is asked in the
// prompt frmTabAsk over the list and stored at once; a name the account
// already has gets "Modalità già esistente!" and the prompt again. Deleting
// the mode that is the account's default also clears that default, in the
// same transaction. Leaving refills the register's payment-mode pick list
// of the account and rewrites the shown month's MODALITA column.

#include <QDialog>

#include "platform/jet/jet.h"
#include "platform/win/IstanzaUnica.h"

class QLabel;
class QListWidget;
class QPushButton;

class frmTabModalita : public QDialog {
public:
    // The window, created (hidden) on first use.
    static frmTabModalita& Istanza();
    static bool Caricata();

    // The mode selected when the window was last left; 0 when none or when
    // it was left with Escape.
    qint32 IDSelezionato = 0;

    // Opens the window on the modes of the account risorsaID with the mode
    // ID selected (0: the first), modal; returns when it is closed.
    void Carica(qint32 ID, qint32 risorsaID);
    // The opening without showing.
    void Prepara(qint32 ID, qint32 risorsaID);
    // Records the selection and refreshes the register; always true.
    bool uscita();
    // Stores the name as the mode ID (0: a new mode of the account); ID
    // becomes the stored row's. False when it was not stored (a duplicate,
    // a vanished row, an error), already said.
    bool SalvaModalita(qint32& ID, const QString& Desc);

    QLabel* lblRisorsa;
    QListWidget* lstLst;
    QPushButton* cmdCrea;
    QPushButton* cmdVaria;
    QPushButton* cmdCancella;
    QPushButton* cmdAiuto;
    QPushButton* cmdEsci;

    void lstLst_DblClick();
    void cmdCrea_Click();
    void cmdVaria_Click();
    void cmdCancella_Click();
    void cmdEsci_Click();
    void cmdAiuto_Click();
    bool Form_QueryUnload();
    void reject() override;  // Escape: cmdEsci

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    friend class win::IstanzaUnica<frmTabModalita>;
    frmTabModalita();
    void CaricaLista();
    // The name prompt over lstLst, from testo, until the mode ID (0 a new
    // one) is stored under the name typed or the prompt is left.
    void Chiedi(const QString& testo, qint32 ID);

    qint32 risorsaID_ = 0;
    QString NomeTabella;
    jet::RecordsetPtr rsTabella;
};
