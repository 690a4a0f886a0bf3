#pragma once
// "Grafico andamento disponibilità risorse": the month rows of the balance
// trend grid as four series (income, expense, net, balance), one point per
// month; lines at opening, bars or lines by the options.

#include "analyses/FinestraGrafico.h"
#include "platform/win/IstanzaUnica.h"

class QRadioButton;

class frmAnaSaldiGrafici : public FinestraGrafico {
public:
    // The window, created on first use.
    static frmAnaSaldiGrafici& Istanza();
    static bool Caricata();

    QRadioButton* optBarre;
    QRadioButton* optLinee;

    // Draws the source grid: its title in row 1, column 1; its month rows
    // from row 4, label in column 1, figures in columns 2 to 5 under their
    // headings.
    void Ricalcola();

protected:
    bool Carica() override;

private:
    friend class win::IstanzaUnica<frmAnaSaldiGrafici>;
    frmAnaSaldiGrafici();
};
