#pragma once
// "Calcolo rendimento effettivo netto": the compound annual return of an
// annual rate paid at a fixed interval and reinvested, modal. It stores
// nothing; "&Calcolo REN..." shows the figure in panTasso.

#include <QDialog>

class CasellaMascherata;
class QComboBox;
class QLabel;
class QPushButton;

class frmStrCalcoloREN : public QDialog {
public:
    explicit frmStrCalcoloREN(QWidget* parent = nullptr);

    QComboBox* cboAnni;  // "1" to "30"; changes nothing in the figure
    CasellaMascherata* txtInteresse;
    QComboBox* cboMesi;  // "1", "2", "3", "4", "6", "12"
    QLabel* panTasso;
    QPushButton *cmdCalcolo, *cmdSaldoIni, *cmdAiuto, *cmdEsci;

    void cmdCalcolo_Click();
};
