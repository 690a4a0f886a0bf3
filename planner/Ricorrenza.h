#pragma once
// The schedule of a due-date rule and the dates it gives, with no archive
// involved. Weekdays count Sunday as 1 to Saturday as 7.

#include <QDate>
#include <QString>
#include <QVector>

// The schedule boxes of the due-date window as shown: texts and list
// positions (-1 for none).
struct CaselleRicorrenza {
    QString Dal;             // start date box
    QString OgniN;           // every-n box
    QString PerN;            // count box
    QString Al;              // end-date box
    int TpoPer = -1;         // unit list: 0 days, 1 weeks, 2 months
    int Per = -1;            // period list
    int Gio = -1;            // weekday list of the n-th weekday
    bool PerNVolte = true;   // "per n." chosen, else "fino alla data"
};

struct Ricorrenza {
    QDate Dal;               // start date (invalid when the box holds none)
    QString TestoDal;        // the start box's text as shown
    QDate Al;                // end date E: invalid stands for date value 0
    short N = 0;             // count
    short S = 0;             // step: every S days, weeks or months
    short U = 0;             // unit: 0 days, 1 weeks, 2 months
    short P = 0;             // period position + 1
    short G = 0;             // weekday position + 1
    bool PerNVolte = true;   // N times, else until E
};

// The schedule as the boxes give it. A count or step beyond the 16-bit range
// raises Errore 6.
Ricorrenza RicorrenzaDaCaselle(const CaselleRicorrenza& caselle);

// The dates of the schedule in order:
// - days: the start date, then every S days;
// - weeks: the first day with weekday P on or after the start, then every S
//   weeks;
// - months, P 1 to 31: day P of the start month, or of the next month when
//   P is before the start day, then every S months; a day past the month's
//   end rolls over into the next month (31 April is 1 May);
// - months, P 32: the last day of each month;
// - months, P 34 to 37: the first, second, third or last weekday G of each
//   month, from the start month, even when it falls before the start date.
// N times, or up to and including E. An invalid start date raises Errore 13,
// a unit or weekday outside its range Errore 5, the 32768th date or a year
// past 9999 Errore 6.
QVector<QDate> DateRicorrenza(const Ricorrenza& r);

// The weekday, Sunday 1 to Saturday 7.
int GiornoSettimana(const QDate& data);
