#pragma once
// The figures of the shown period and account, in the currency ValutaCorrente
// (the main currency when all accounts are shown): computed by
// RicalcolaTotali (register/RicalcolaTotali.h), shown by AggiornaTotali
// (register/AggiornaTotali.h) in the balance panel under the register grid
// and the floating totals panel.

#include <QString>

struct TTotaliCorrenti {
    double EntrateMese = 0;
    double EntrateAnno = 0;
    double UsciteMese = 0;
    double UsciteAnno = 0;
    double Disponibilita = 0;
    double SaldoInizioMese = 0;
    double SaldoFineMese = 0;
    QString ValutaCorrente;

    bool operator==(const TTotaliCorrenti&) const = default;
};

TTotaliCorrenti& TotaliCorrenti();
