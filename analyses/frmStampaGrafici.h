#pragma once
// "Stampa grafico": prints a chart window's chart once, on the current
// printer (another one can be chosen), portrait or landscape, with four
// margins in cm, centred both ways and as large as fits. Nothing of it is
// stored: every opening starts from the defaults. Modal; printing, Esci or
// closing it unloads it.

#include <QDialog>
#include <QPointer>

#include "platform/win/IstanzaUnica.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class VtChart;

class frmStampaGrafici : public QDialog {
public:
    // The dialog, created on first use.
    static frmStampaGrafici& Istanza();
    static bool Caricata();

    // Keeps the chart and shows the dialog modal; without a printer it
    // warns and unloads at once, printing nothing.
    void Mostra(VtChart* grf);
    void AggiornaStampante(bool& ok);

    QLineEdit *txtSuperiore, *txtInferiore, *txtSinistro, *txtDestro;
    QRadioButton *optVert, *optOrizz;
    QLabel* lblPrinter;
    QPushButton *cmdStampante, *cmdStampa, *cmdEsci, *cmdAiuto;

    void cmdStampante_Click();
    void cmdStampa_Click();
    void cmdEsci_Click();

private:
    friend class win::IstanzaUnica<frmStampaGrafici>;
    frmStampaGrafici();

    QPointer<VtChart> grf_;
};

// A margin as typed: "," and "." both stand for the decimal point.
bool LeggiMargine(const QString& testo, double& cm);
