#pragma once
// "Conversione valute": asked when an account with transactions is saved
// with another currency. The answer is RispostaConversione: "SI" convert the
// account's amounts at the currencies' rates, rounded to DecimaliConversione
// decimals; "NO" keep the numbers; "ANNULLA" abandon the save, also when the
// window is closed without a choice. The caller shows it modal and drops it.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class frmTabRisorseConv : public QDialog {
public:
    explicit frmTabRisorseConv(QWidget* parent = nullptr);

    short DecimaliConversione = 0;  // set by Command2 only
    QString RispostaConversione = QStringLiteral("ANNULLA");

    QLabel* lblInfo;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QPushButton* Command1;  // Annulla
    QPushButton* Command2;  // Avvia conversione importi
    QPushButton* Command3;  // Nessuna conversione
    QComboBox* cboDecimals;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
};
