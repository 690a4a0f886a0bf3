#pragma once
// The floating totals panel: income, expense and total of the register's
// month and year for the shown account (or all accounts). It shows the
// figures when loaded and whenever the store says they changed
// (AvvisoTotali); closing it by the user only hides it.

#include <QWidget>

#include "platform/win/IstanzaUnica.h"

class QLabel;
class QPushButton;
class QToolButton;

class frmAnaTotali : public QWidget {
public:
    // The panel, loaded hidden on first use.
    static frmAnaTotali& Istanza();
    static bool Caricata();

    QLabel* lblMese;
    QLabel* lblAnno;
    QLabel* lblEntrate;
    QLabel* lblUscite;
    QLabel* lblTotale;
    QLabel* lblEntrateMese;
    QLabel* lblUsciteMese;
    QLabel* lblTotaleMese;
    QLabel* lblEntrateAnno;
    QLabel* lblUsciteAnno;
    QLabel* lblTotaleAnno;
    QToolButton* cmdUp;  // stays on top of every window
    QToolButton* cmdDn;  // an ordinary window
    QPushButton* cmdEsci;

    void cmdUp_Click();
    void cmdDn_Click();
    void cmdEsci_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class win::IstanzaUnica<frmAnaTotali>;
    frmAnaTotali();
    void Form_Load();
    void Form_Unload();
    void ImpostaInPrimoPiano(bool sempre);
    void MostraPeriodo();
    void MostraTotali();
    void SvuotaTotali();
};
