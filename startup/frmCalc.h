#pragma once
// "Calcolatrice": the modal pop-up calculator of the amount boxes and of the
// register's amount cells. Immediate execution (each operator applies the
// pending one), percent, clear and clear entry, euro to lire and back at
// 1936.27. Created on first use, only hidden between uses; Mostra rebuilds
// its state from the start value.
//
// Controls: lblShowout (the display), Readout (the entry text, out of sight),
// Number_0 ... Number_9, Operator_0 "/" Operator_1 "+" Operator_2 "X"
// Operator_3 "-" Operator_4 "=", Decimal, Percent, Cancel "C", CancelEntry
// "C&e", cmdEur2Lit, cmdLit2Eur and cmdExit (Escape), out of sight.

#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class QLabel;
class QPushButton;

class frmCalc : public QDialog {
public:
    static frmCalc& Istanza();

    QLabel* lblShowout;
    QLabel* Readout;
    QPushButton* Number[10];
    QPushButton* Operator[5];
    QPushButton* Decimal;
    QPushButton* Percent;
    QPushButton* Cancel;
    QPushButton* CancelEntry;
    QPushButton* cmdEur2Lit;
    QPushButton* cmdLit2Eur;
    QPushButton* cmdExit;

    // Resets the calculation from ValoreCorrente.
    void Inizializza();
    // Shows the window modal from the start value; the value on display when
    // it is left, the start value when it is left with Escape.
    double Mostra(double inizio);
    // The display and ValoreCorrente from the entry text.
    void ShowOut();

    double ValoreCorrente() const { return valoreCorrente_; }

    void Number_Click(short cifra);
    void Decimal_Click();
    void Operator_Click(short indice);
    void Percent_Click();
    void Cancel_Click();
    void CancelEntry_Click();
    void cmdEur2Lit_Click();
    void cmdLit2Eur_Click();
    void cmdExit_Click();
    // A typed character (as the keyboard gives it); false when it is none of
    // the calculator's keys.
    bool Form_KeyPress(int KeyAscii);

    void reject() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class win::IstanzaUnica<frmCalc>;
    frmCalc();
    QString Lettura() const;
    void ImpostaLettura(const QString& testo);
    void FuocoUguale();

    double valoreCorrente_ = 0;
    double PrimoOperando = 0;
    double SecondoOperando = 0;
    QString LetturaIniziale;
    short ContaOperandi = 0;
    bool ConDecimali = false;
    QString UltimoTasto = QStringLiteral("NONE");
    QString OperatoreInSospeso = QStringLiteral(" ");
    bool UscitaConEsci = false;
    // The entry text is a conversion's result: the next digit or separator
    // starts a new number.
    bool dopoConversione_ = false;
};

// Opens the calculator over an amount box (a QLineEdit or a spin box) at its
// number, or 0 when it holds none, and writes the result back.
void ApriCalcolatrice(QWidget* controllo);
// The calculator button of an amount box: tooltip "Calcolatrice", opening
// the calculator on the box (ApriCalcolatrice).
QPushButton* PulsanteCalcolatrice(QWidget* casella, const char* nome, QWidget* genitore = nullptr);
