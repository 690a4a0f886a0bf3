#pragma once
// "Trasformazione Soggetti in Destinazioni": the window of the one-off
// conversion of payees into destinations (tools/SoggettiInDestinazioni.h),
// for archives that kept their destinations in the payee table. No menu
// opens it. After the conversion the pick lists of payees and destinations
// are refilled and the shown month reloaded, and the window closes.

#include <QDialog>

class QLabel;
class QPushButton;

class frmVarSogg2Dest : public QDialog {
public:
    explicit frmVarSogg2Dest(QWidget* proprietario = nullptr);

    QLabel* lblPremessa;
    QLabel* lblFunzionamento;
    QPushButton* cmdAvvia;
    QPushButton* cmdEsci;

    // Handlers.
    void cmdAvvia_Click();
    void cmdEsci_Click();
};
