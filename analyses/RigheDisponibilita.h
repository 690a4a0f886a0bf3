#pragma once
// The settled rows of the availability chart in the chart's order: by date
// (the time of day included), ordinary rows before transfers, transfers by
// number, then by MovID; each with its amount as charted, in the account's
// currency for one account, in the main currency (at the account's rate,
// 0 without one) over all accounts. Read a year at a time, each year's rows
// sorted here; a period longer than a year reads the table once in its own
// order, the transfers from their index, and takes each year's order from
// the date index (one account: its account and date index) alone, where
// walking an index to every row would visit the file's pages many times
// over.

#include <QDate>
#include <QHash>
#include <QVector>
#include <functional>
#include <vector>

struct RigaDisponibilita {
    double dta = 0;  // the day number, the time as its fraction
    double importo = 0;
    qint32 giroconto = 0;  // 0 for an ordinary row
    qint32 movID = 0;
};

class RigheDisponibilita {
public:
    // The settled rows of risorsa (0 all accounts) from the day da to the
    // day a, both whole. avanza(fatto, totale) is told how far the reading
    // has gone, now and then.
    RigheDisponibilita(qint32 risorsa, const QDate& da, const QDate& a,
                       std::function<void(long fatto, long totale)> avanza = {});
    // The rows of the period (over the whole table, the rows without a date
    // too, which are never read).
    long Numero() const { return numero_; }
    // The next row; false after the last.
    bool Leggi(RigaDisponibilita& r);

private:
    // A row of a long period as the table holds it.
    struct RigaTabella {
        qint32 id, giroconto;
        double importo;
    };
    bool LeggiAnno();
    void RaccogliTabella();
    void OrdinaAnno();
    // The rows of a stretch of MovIDs: by their place in it (an amount of
    // NaN where there is no row, a bit for each transfer), or listed by
    // MovID.
    struct Tratto {
        bool denso = false;
        std::vector<double> importi;
        std::vector<bool> giroconti;
        std::vector<RigaTabella> righe;
    };
    double Cambio(double risorsa) const;  // the charted amount's factor
    bool Trova(qint64 id, RigaTabella& riga) const;
    qint32 Giroconto(qint32 id) const;  // 0 for an ordinary row
    const double* Importo(qint64 id) const;  // in a dense stretch, else null

    qint32 risorsa_;
    QDate da_, a_;
    std::function<void(long, long)> avanza_;
    bool lungo_;
    // Over all accounts each account's rate: by ID where the IDs are few
    // enough for a table, else by hash.
    std::vector<double> cambiPerID_;
    QHash<qint64, double> cambi_;
    long numero_ = 0;
    long passi_ = 0, fatti_ = 0;  // steps of the bar
    int anno_;
    std::vector<RigaDisponibilita> righe_;  // the current year's, sorted
    size_t prossima_ = 0;
    // A long period's rows by stretches of MovIDs from primo_, each by
    // MovID; the transfers' numbers by MovID.
    qint64 primo_ = 0;
    std::vector<Tratto> tratti_;
    std::vector<std::pair<qint32, qint32>> giroconti_;
};

// The category names of these transactions (Null as ""), by MovID.
QHash<qint32, QString> GruppiDiMovimenti(const QVector<qint32>& movID);
