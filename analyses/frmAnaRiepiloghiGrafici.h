#pragma once
// "Grafici dei riepiloghi": one row of the summaries grid at a time, chosen
// in the list lst, as one bar per period with a heading, its total in the
// footnote. The sum and average columns are never drawn.

#include <QList>

#include "analyses/FinestraGrafico.h"
#include "platform/win/IstanzaUnica.h"

class QLabel;
class QListWidget;

class frmAnaRiepiloghiGrafici : public FinestraGrafico {
public:
    // The window, created on first use.
    static frmAnaRiepiloghiGrafici& Istanza();
    static bool Caricata();

    QLabel* Label1;
    QListWidget* lst;  // item data: the grid row, 0 for an empty row

    void lst_Click();

protected:
    // Fills the list from the source grid; false, after the warning, when
    // no row holds anything.
    bool Carica() override;

private:
    friend class win::IstanzaUnica<frmAnaRiepiloghiGrafici>;
    frmAnaRiepiloghiGrafici();
    // The period columns of the source grid: those with a heading, short
    // of the sum and the average.
    QList<int> ColonnePeriodi() const;
    // The row holds an amount in a period.
    bool ConImporti(int riga) const;
};
