#pragma once
// The archive-manager settings window: which archive opens at start-up and
// the default archive and backup folders.

#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmManArcCfg : public QDialog {
public:
    static frmManArcCfg& Istanza(QWidget* proprietario = nullptr);
    static bool Caricata();
    static void Scarica();

    // Fills cboArc with the archives of the folder in txtDirArc and selects
    // the first.
    void CaricaArchivi();

    QGroupBox* Frame1;
    QRadioButton *optAsk, *optUltimo, *optApri;
    QComboBox* cboArc;
    QCheckBox* chkModPos;
    QGroupBox* frmPos;
    QLineEdit *txtDirArc, *txtDirCopie;
    QPushButton *cmdDirArc, *cmdDirCopie;
    QPushButton *cmdConferma, *cmdAnnulla;

    void chkModPos_Click();
    void cmdDirArc_Click();
    void cmdDirCopie_Click();
    void cmdConferma_Click();
    void cmdAnnulla_Click();

private:
    friend class win::IstanzaUnica<frmManArcCfg>;
    explicit frmManArcCfg(QWidget* parent = nullptr);
    void carica();
    void opzioneCambiata();
};
