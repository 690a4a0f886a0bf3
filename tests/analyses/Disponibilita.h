#pragma once
// The availability analyses' archive: EUR (main, 2 decimals) and USD at 0.9;
// accounts, transactions and transfers added by each test, balances and
// totals rebuilt by Riorganizza.

#include <QDate>

#include "tests/support/archivio.h"

class F1Book;
class VtChart;

namespace zoqtest {

struct ArchivioDisponibilita : ArchivioAperto {
    ArchivioDisponibilita();
    qint32 eur = 0, usd = 0;  // currency IDs

    // An account; returns its ID.
    qint32 Risorsa(const QString& nome, qint32 valuta, double saldoIni, bool inUso = true);
    // A transaction: income when the amount is positive, expense otherwise.
    // A giroconto of Null is stored as Null.
    void Mov(const QDate& giorno, qint32 risorsa, double importo, bool saldato = true,
             const QVariant& giroconto = 0);
    // Balances and totals from the transactions.
    void Riorganizza();
};

// The cells of a column from row r1 to r2, as shown.
QStringList Colonna(F1Book* g, int c, int r1, int r2);

// A chart's series: the label of each column with its values down the rows.
QList<QPair<QString, QList<double>>> SerieGrafico(VtChart* g);

}  // namespace zoqtest
