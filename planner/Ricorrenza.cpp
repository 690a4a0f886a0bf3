/*
 * Turns the texts and list positions of the schedule boxes into numbers, then into the list of
 * dates. DateRicorrenza first sets a starting position for the unit; each turn of its loop then
 * works out one date and stops past the end date or after the last occurrence. Values out of range
 * are raised as Errore, for the callers to handle.
 */
#include "planner/Ricorrenza.h"

#include <cmath>

#include "platform/GiornoZero.h"
#include "platform/errore.h"
#include "startup/modUtil.h"

namespace {

[[noreturn]] void Overflow() { throw Errore(6, QStringLiteral("Overflow")); }

short Intero16(double valore) {
    const double v = std::nearbyint(valore);
    if (v > 32767 || v < -32768) Overflow();
    return short(v);
}

void ControllaGiorno(int giorno) {
    if (giorno < 1 || giorno > 7)
        throw Errore(5, QStringLiteral("Chiamata di routine o argomento non validi"));
}

QDate ControllaAnno(const QDate& d) {
    if (!d.isValid() || d.year() < 100 || d.year() > 9999) Overflow();
    return d;
}

// The date of year, month and day, a day past the month's end (or before
// its start) rolling over.
QDate Componi(int giorno, int mese, int anno) {
    NormalizzaData(giorno, mese, anno);
    return QDate(anno, mese, giorno);
}

}  // namespace

// Qt counts Monday 1 to Sunday 7: Sunday becomes 7 % 7 + 1 = 1, Saturday 6 % 7 + 1 = 7.
int GiornoSettimana(const QDate& data) { return data.dayOfWeek() % 7 + 1; }

Ricorrenza RicorrenzaDaCaselle(const CaselleRicorrenza& c) {
    Ricorrenza r;
    r.Dal = DataDaTesto(c.Dal).toDate();
    r.TestoDal = c.Dal;
    r.Al = DataDaTesto(c.Al).toDate();
    r.N = Intero16(ValoreIniziale(c.PerN));
    r.S = Intero16(ValoreIniziale(c.OgniN));
    r.U = short(c.TpoPer);
    r.P = short(c.Per + 1);
    r.G = short(c.Gio + 1);
    r.PerNVolte = c.PerNVolte;
    return r;
}

QVector<QDate> DateRicorrenza(const Ricorrenza& r) {
    if (!r.Dal.isValid()) throw Errore(13, QStringLiteral("Tipo non corrispondente"));
    if (r.U < 0 || r.U > 2)
        throw Errore(5, QStringLiteral("Chiamata di routine o argomento non validi"));
    const QDate fine = r.Al.isValid() ? r.Al : kGiornoZero;
    const int s = r.S;
    const int k = r.P > 32 ? r.P - 33 : 0;  // 1 to 3: that weekday of the month, 4: the last
    QDate c = r.Dal;
    int giorno = c.day(), mese = c.month(), anno = c.year();

    // One step before the first date, so that every date is one step on.
    if (r.U == 0) {
        c = c.addDays(-s);
    } else if (r.U == 1) {
        // A P outside 1 to 7 would match no day and the search below would not end. With start
        // Wednesday 10-01-2024, P 2 (Monday) and S 2, the search stops on 15-01, the step back
        // gives 01-01 and the loop's first step returns to 15-01.
        ControllaGiorno(r.P);
        while (GiornoSettimana(c) != r.P) c = c.addDays(1);
        c = c.addDays(-7LL * s);
    } else {
        if (k != 0) ControllaGiorno(r.G);
        if (r.P < giorno) ++mese;
        giorno = r.P;
    }

    QVector<QDate> date;
    for (int i = 1;;) {
        if (r.U == 0) {
            c = ControllaAnno(c.addDays(s));
        } else if (r.U == 1) {
            c = ControllaAnno(c.addDays(7LL * s));
        } else {
            int primo = 1;
            // Normalised with day 1, so that a month past 12 carries into the year before the day
            // is worked out.
            NormalizzaData(primo, mese, anno);
            if (k == 4) {
                giorno = UltimoGiornoMese(short(mese), short(anno));
                while (GiornoSettimana(QDate(anno, mese, giorno)) != r.G) --giorno;
            } else if (k != 0) {
                giorno = 1;
                while (GiornoSettimana(QDate(anno, mese, giorno)) != r.G) ++giorno;
                giorno += 7 * (k - 1);
            } else if (r.P == 32) {
                giorno = UltimoGiornoMese(short(mese), short(anno));
            }
            // Componi works on its own copies, so a day that rolls over does not shift the months:
            // on day 31 with a step of 1, April gives 1 May and the next turn still gives 31 May.
            c = Componi(giorno, mese, anno);
            mese += s;
        }
        if (!r.PerNVolte && c > fine) break;
        if (date.size() == 32767) Overflow();
        date.push_back(c);
        if (!r.PerNVolte) continue;
        if (++i > r.N) break;
    }
    return date;
}
