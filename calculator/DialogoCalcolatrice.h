#pragma once
// What the calculator's dialogs share: the main window they belong to, the
// windows' font, a key preview in which Escape and Enter close the dialog,
// and a showing that first sets the texts of the language and ends the
// program when the language is none of the two.

#include <QDialog>

class QKeyEvent;
class QPushButton;
class TfrmCalcolatrice;

class TDialogo_Calcolatrice : public QDialog {
    Q_OBJECT
public:
    TDialogo_Calcolatrice(TfrmCalcolatrice* principale, const char* nome);

    virtual bool Imposta_Lingua() = 0;

protected:
    void showEvent(QShowEvent* e) override;
    // The showing after the texts were set.
    virtual void FormShow() {}
    // A key of the dialog before its controls: true when taken. Escape and
    // Enter close the dialog.
    virtual bool Tasto(QKeyEvent* e);
    // A flat button of the dialog.
    QPushButton* Pulsante(const char* nome);

    TfrmCalcolatrice* principale;
};
