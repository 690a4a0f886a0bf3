#pragma once
// The two return figures of the investments window and of the effective-net-
// return calculator, apart from any window: the net profit of an investment
// with its percentage and simple annual rate, and the compound annual return
// of interest paid at a fixed interval and reinvested.

#include <QDate>
#include <optional>

// What the investment's boxes hold: both capitals must be numbers for any
// figure; the other amounts count 0 when they are not numbers.
struct DatiInvestimento {
    std::optional<double> capitaleIni, capitaleFin;
    double rendite = 0, tasse = 0, bolli = 0, spese = 0;
    std::optional<QDate> dataIni, dataFin;
};

struct Rendimento {
    double utile = 0;        // Cf - Ci + R - T - B - S
    double percentuale = 0;  // on the initial capital; 0 when that is 0
    // Only when both dates are known and the end is not before the start:
    // the days from start to end, and, over at least one day, the simple
    // annual rate over 365 days (0 for an initial capital of 0).
    std::optional<qint64> giorni;
    std::optional<double> tasso;
};

// Nothing when a capital is missing or a figure is not finite (an overflow).
std::optional<Rendimento> CalcolaRendimento(const DatiInvestimento& dati);

// The effective annual rate, in percent, of an annual rate R in percent paid
// every `mesi` months (1, 2, 3, 4, 6 or 12) and reinvested: the sum over the
// n = 12 / mesi payments of r * q^i, r = R / n, q = 1 + r / 100. Nothing when
// the result is not finite.
std::optional<double> CalcolaREN(double tasso, int mesi);
