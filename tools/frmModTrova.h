#pragma once
// "Trova": the modeless find window beside the main window. It finds the
// first, previous, next or last transaction of the register matching the
// search (tools/RicercaMovimenti.h); the register then shows its month and
// selects its row. A miss beeps. Help topic 39.

#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class CasellaMascherata;
class QComboBox;
class QLabel;
class QPushButton;

class frmModTrova : public QDialog {
public:
    // The window, made over the main window on first use (loaded and
    // centred); deleted when it is closed.
    static frmModTrova& Istanza();
    static bool Caricata();

    QLabel* Label2;
    QComboBox* cboTipo;
    QLabel* lblTrova;
    CasellaMascherata* txtTrova;
    QPushButton* cmdPrimo;
    QPushButton* cmdPrec;
    QPushButton* cmdSucc;
    QPushButton* cmdUltimo;
    QPushButton* cmdExit;  // hidden: Escape

    // Handlers.
    void Form_Activate();  // the search box takes the keyboard
    void cboTipo_Click();
    void cmdPrimo_Click();
    void cmdPrec_Click();
    void cmdSucc_Click();
    void cmdUltimo_Click();
    void cmdExit_Click();

    // Escape: cmdExit.
    void reject() override;

protected:
    bool event(QEvent* e) override;

private:
    friend class win::IstanzaUnica<frmModTrova>;
    explicit frmModTrova(QWidget* proprietario);
    void Form_Load();
    void Cerca(short direzione);
    void Ricerca(short direzione);
};
