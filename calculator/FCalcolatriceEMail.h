#pragma once
// frmCalcolatriceEmail: invites the user to recommend the calculator and
// opens a new message for it in the user's mail program.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class THighlightLabel;
class TImmagine;
class TfrmCalcolatrice;

class TfrmCalcolatriceEmail : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalcolatriceEmail(TfrmCalcolatrice* principale);

    bool Imposta_Lingua();
    void hglInviaEMailClick();

    QString Testo_Mail;  // the message body, set with the language

protected:
    void showEvent(QShowEvent* e) override;

private:
    TfrmCalcolatrice* principale;
    QLabel* imgSplash;
    QLabel* lblTitolo;
    QPlainTextEdit* Memo;
    THighlightLabel* hglInviaEMail;
    TImmagine* imgChiuso;
    QWidget* pnlFocus;
    QPushButton* btnChiudi;
};
