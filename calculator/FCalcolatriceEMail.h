#pragma once
// frmCalcolatriceEmail: invites the user to recommend the calculator and
// opens a new message for it in the user's mail program.

#include "calculator/DialogoCalcolatrice.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class THighlightLabel;
class TImmagine;

class TfrmCalcolatriceEmail : public TDialogo_Calcolatrice {
    Q_OBJECT
public:
    explicit TfrmCalcolatriceEmail(TfrmCalcolatrice* principale);

    bool Imposta_Lingua() override;
    void hglInviaEMailClick();

    QString Testo_Mail;  // the message body, set with the language

protected:
    void FormShow() override;

private:
    QLabel* imgSplash;
    QLabel* lblTitolo;
    QPlainTextEdit* Memo;
    THighlightLabel* hglInviaEMail;
    TImmagine* imgChiuso;
    QWidget* pnlFocus;
    QPushButton* btnChiudi;
};
