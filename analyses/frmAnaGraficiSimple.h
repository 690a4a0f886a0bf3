#pragma once
// " Zumbo": the guided front of the chart window. Five ready-made charts
// referred to today, and how many months back their period starts; a choice
// fills the chart window's settings and closes the chooser, "Indietro"
// closes it and changes nothing.

#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class QComboBox;
class QLabel;
class QPushButton;
class frmAnaGrafici;

class frmAnaGraficiSimple : public QDialog {
public:
    // False at each showing, true once a chart was chosen; read by the chart
    // window after the chooser has gone.
    static bool Confermato;

    // Shows the chooser modal over the chart window it fills.
    static void Mostra(frmAnaGrafici* grafici);
    static frmAnaGraficiSimple* Corrente();

    QLabel* lblDesc;
    QComboBox* cboMesi;
    QPushButton* cmdScelta[5];
    QPushButton* cmdEsci;
    QPushButton* cmdNull;

    void cmdScelta_Click(int indice);

private:
    friend class win::IstanzaUnica<frmAnaGraficiSimple>;
    explicit frmAnaGraficiSimple(frmAnaGrafici* grafici);
    frmAnaGrafici* grafici_;
};
