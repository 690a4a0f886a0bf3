#pragma once
// The reorganisation dialog: the user chooses which balances stay as they
// are and starts the rebuild.

#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmVarRiorganizzazione : public QDialog {
public:
    static frmVarRiorganizzazione& Istanza();
    static bool Caricata();
    static void Scarica();

    QLabel* Label1;
    QGroupBox* Frame3D1;
    QRadioButton* optIni2Fin;
    QRadioButton* optFin2Ini;
    QPushButton* cmdAvvia;
    QPushButton* cmdAiuto;
    QPushButton* cmdEsci;

    void cmdAvvia_Click();
    void cmdAiuto_Click();
    void cmdEsci_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    friend class win::IstanzaUnica<frmVarRiorganizzazione>;
    explicit frmVarRiorganizzazione(QWidget* parent = nullptr);
};
