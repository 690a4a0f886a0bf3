#include "contacts/Rendimenti.h"

#include <cmath>

std::optional<Rendimento> CalcolaRendimento(const DatiInvestimento& d) {
    if (!d.capitaleIni || !d.capitaleFin) return std::nullopt;
    const double ci = *d.capitaleIni;
    Rendimento r;
    // Left to right, as the figure is written.
    r.utile = *d.capitaleFin - ci + d.rendite - d.tasse - d.bolli - d.spese;
    r.percentuale = ci == 0 ? 0 : r.utile * 100 / ci;
    // An end before the start makes no period; a period of no days has no
    // annual rate.
    const qint64 giorni = d.dataIni && d.dataFin ? d.dataIni->daysTo(*d.dataFin) : -1;
    if (giorni >= 0) r.giorni = giorni;
    if (giorni > 0) r.tasso = ci == 0 ? 0 : r.utile * 36500 / (double(giorni) * ci);
    if (!std::isfinite(r.utile) || !std::isfinite(r.percentuale) ||
        !std::isfinite(r.tasso.value_or(0)))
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
