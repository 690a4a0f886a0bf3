#include "contacts/Rendimenti.h"

#include <cmath>

std::optional<Rendimento> CalcolaRendimento(const DatiInvestimento& d) {
    if (!d.capitaleIni || !d.capitaleFin) return std::nullopt;
    const double ci = *d.capitaleIni;
    Rendimento r;
    // Left to right, as the figure is written.
    r.utile = *d.capitaleFin - ci + d.rendite - d.tasse - d.bolli - d.spese;
    r.percentuale = ci == 0 ? 0 : r.utile * 100 / ci;
    if (d.dataIni && d.dataFin) {
        r.giorni = d.dataIni->daysTo(*d.dataFin);
        const double base = double(*r.giorni) * ci;
        r.tasso = base == 0 ? 0 : r.utile * 36500 / base;
    }
    if (!std::isfinite(r.utile) || !std::isfinite(r.percentuale) || !std::isfinite(r.tasso))
        return std::nullopt;
    return r;
}

std::optional<double> CalcolaREN(double tasso, int mesi) {
    if (mesi <= 0 || 12 % mesi != 0) return std::nullopt;
    const int n = 12 / mesi;
    const double r = tasso / n;
    const double q = 1 + r / 100;
    double ren = 0;
    for (int i = 0; i < n; ++i) ren += r * std::pow(q, i);
    if (!std::isfinite(ren)) return std::nullopt;
    return ren;
}
