#pragma once
// The recovery window, shown when an archive cannot be opened for a reason
// the opener does not know: the problem, advice, and an attempt to repair.

#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class QLabel;
class QPushButton;

class frmManArcRecupero : public QDialog {
public:
    static frmManArcRecupero& Istanza();
    static bool Caricata();
    static void Scarica();

    QLabel* lblDsc;   // the problem
    QLabel* lblio;    // the archive's path
    QLabel* lblCons;  // the advice
    QPushButton* cmdRecupero;
    QPushButton* cmdUscita;
    // ";pwd=" and the access code the opener held, "" when none; memory only.
    QString Connect;

    void cmdRecupero_Click();
    void cmdUscita_Click();

protected:
    bool event(QEvent* e) override;

private:
    friend class win::IstanzaUnica<frmManArcRecupero>;
    explicit frmManArcRecupero(QWidget* parent = nullptr);
    void scriviConsiglio();
};
