#pragma once
// frmCalcolatriceCambio, the options dialog: VAT rate, decimals, colour
// scheme, language, confirmation on Escape, the conversion switch and the
// five currency pairs with their rates. Scheme, language, chosen conversion
// and pairs change in the main window as the user acts; the rest is written
// back when the dialog closes.

#include "calculator/DialogoCalcolatrice.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TA_DBStringGrid;
class TA_EditCurr;
class THighlightLabel;

class TfrmCalcolatriceCambio : public TDialogo_Calcolatrice {
    Q_OBJECT
public:
    explicit TfrmCalcolatriceCambio(TfrmCalcolatrice* principale);
    ~TfrmCalcolatriceCambio() override;

    bool Imposta_Lingua() override;
    void Imposta_dbsgCambi();
    void Mostra_Dati_Cambi();
    void Carica_Combo_Colorazioni();
    void Carica_Combo_Lingue();

protected:
    void FormShow() override;
    bool Tasto(QKeyEvent* e) override;
    void done(int risultato) override;

private:
    void dbsgCambiClick(int riga, int colonna);
    void dbsgCambiSetEditText(int colonna, int riga, const QString& testo);
    void cboLingueChange();

    bool caricamento = false;
    QString intestazioni[4];

    QLabel *lblIva, *lblPercIVA, *lblCifreDec, *lblColorazioni, *lblLingua, *lblCambi, *lblInfo,
        *lblVersione;
    TA_EditCurr* editIVA;
    QComboBox *cboCifreDec, *cboColorazioni, *cboLingue;
    QCheckBox *chkConfermaESC, *chkConversione;
    TA_DBStringGrid* dbsgCambi;
    THighlightLabel* hglVobra;
    QPushButton* btnChiudi;
};
