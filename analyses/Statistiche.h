#pragma once
// The statistics of the settled transactions of a period: how many and how
// much income and expense fall into each group of a grouping (category,
// category and sub-category, account, destination, payee, month or class of
// amount), with the shares in per cent, each group's balance and a total row,
// and the sheet that shows them.
//
// Over all accounts every amount is in the main currency and transfer legs
// stay out, except under "Risorsa"; for one account the amounts stay in its
// currency and its legs form one row "<< Giroconto >>" under "Gruppo",
// "Sottogr.", "Destinaz." and "Soggetto".
//
// One pass over the period's rows, grouped on the fly: the statement orders
// them so that equal keys follow each other.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QtGlobal>
#include <functional>
#include <vector>

#include "platform/jet/jet.h"

class F1Book;

namespace statistiche {

// The groupings, by the index of their ribbon button.
enum Raggruppamento {
    Gruppo = 0,
    Valore = 1,
    Soggetto = 2,
    Destinazione = 3,
    Risorsa = 4,
    Mese = 5,
    Sottogruppo = 6,
};
constexpr int NumRaggruppamenti = 7;

// At most this many group rows; the total row comes after them.
constexpr int MaxRighe = 1000;

// The classes of amount: "fino a 5", "da 5 a 10", ... "oltre 10.000.000";
// an amount belongs to the first class whose upper bound exceeds it.
struct Classe {
    QString etichetta;
    double limite;  // exclusive
};
const std::vector<Classe>& ClassiValore();
// The class of an absolute amount; -1 past the last bound.
int ClasseValore(double importo);

struct Criteri {
    QDate dal, al;  // both included
    qint32 risorsa = 0;  // 0: all accounts
    int raggruppamento = Gruppo;
};

// The statement, every value bound.
struct Istruzione {
    QString sql;
    QVariantList valori;
};
Istruzione IstruzioneStatistiche(const Criteri& c);

struct Riga {
    QString etichetta;
    double numEntrate = 0, entrate = 0;
    double numUscite = 0, uscite = 0;  // uscite is negative
};

struct Tabella {
    std::vector<Riga> righe;  // the group rows (for "Valore" the fifteen classes first)
    bool Vuota() const { return righe.empty(); }
};

// Reads the period's rows. inizio gets, before they are read, how many rows
// the period holds (of the account, when one is chosen): the date index
// counts them without reading the table, settled or not, so the rows read
// may be fewer. passo runs before each row read (the progress bar, which
// lets the event loop run). More than MaxRighe group rows raise error 9.
Tabella Calcola(const Criteri& c, const std::function<void(long righe)>& inizio,
                const std::function<void()>& passo);

// The sheet's two heading rows and its eleven columns, at the window's
// opening; the grid's own column headings hidden.
void PreparaGriglia(F1Book* grd);
// Empties the rows under the headings.
void SvuotaGriglia(F1Book* grd);
// Writes the group rows and the total row "TOTALE " + valuta under the
// headings (under "Valore" only the rows that counted something), the
// counts without decimals, and fits the columns to the figures.
void ScriviGriglia(F1Book* grd, const Tabella& t, int raggruppamento, const QString& valuta);

}  // namespace statistiche
