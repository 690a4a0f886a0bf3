#pragma once
// A message window with a button that opens a help topic: the box of
// MostraMessaggio (startup/modGenerale.h) given a help topic, which shows it.

#include <QDialog>

class QLabel;
class QPushButton;

class frmMsgBoxHelp : public QDialog {
public:
    // Shows the window modally with that caption, message and help topic;
    // returns when the user closes it.
    static void Carica(const QString& titolo, const QString& messaggio, short argomento);
    // The window while it is shown, else nullptr.
    static frmMsgBoxHelp* Corrente();

    QLabel* lblMessaggio;
    QPushButton* cmdEsci;
    QPushButton* cmdAiuto;

    void cmdEsci_Click();
    void cmdAiuto_Click();

private:
    explicit frmMsgBoxHelp(QWidget* parent = nullptr);
};
