#pragma once
// The access-code prompt: a label set by the caller, a masked text box and
// "Conferma". Closing it with its close box leaves an empty text.

#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmManArcAskPwd : public QDialog {
public:
    // The window, created on first use.
    static frmManArcAskPwd& Istanza();
    static bool Caricata();
    // Unloads the window (its text goes with it).
    static void Scarica();

    QLabel* lblDesc;
    QLineEdit* txtCodice;
    QPushButton* cmdConferma;
    // True only when "Conferma" closed the window.
    bool Confermato = false;

    void cmdConferma_Click();
    void reject() override;  // close box and Esc: an empty text

protected:
    void showEvent(QShowEvent* e) override;

private:
    friend class win::IstanzaUnica<frmManArcAskPwd>;
    explicit frmManArcAskPwd(QWidget* parent = nullptr);
};
