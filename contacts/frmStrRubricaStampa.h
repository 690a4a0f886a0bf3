#pragma once
// "Stampa rubrica": the address book's print dialog, made anew at each
// opening. The layout (complete, reduced, one line with the telephones), a
// payee and a range of names choose what the print button writes into the
// grid grd, which is never shown, before the grid print service opens on it;
// each layout keeps its own page settings.

#include <QDialog>

class F1Book;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmStrRubricaStampa : public QDialog {
public:
    explicit frmStrRubricaStampa(QWidget* parent = nullptr);

    QRadioButton *optRubComp, *optRubRid, *optMiniRub;
    QComboBox* cboSoggetto;
    QLineEdit *txtDa, *txtA;
    QPushButton *cmdStampe, *cmdAiuto, *cmdEsci;
    F1Book* grd;

    void cmdStampe_Click();
    void cmdEsci_Click();

private:
    void Form_Load();
    void StampaRubrica();
};
