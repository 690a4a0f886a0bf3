#pragma once
// The register's years, 1980 to 2079: the year lists, the months the
// register and the month windows reach, the dates a transaction box takes,
// the dates of every row the program writes and the system dates it starts
// in. A two-digit year is the year of these whose last two digits it has.

#include <QDate>
#include <QString>

constexpr short PrimoAnnoRegistro = 1980;
constexpr short UltimoAnnoRegistro = 2079;

constexpr bool AnnoNelRegistro(int anno) {
    return anno >= PrimoAnnoRegistro && anno <= UltimoAnnoRegistro;
}

// 0 to 99: "85" is 1985, "32" 2032.
constexpr int AnnoDaDueCifre(int anno) {
    const int a = PrimoAnnoRegistro / 100 * 100 + anno;
    return a < PrimoAnnoRegistro ? a + 100 : a;
}

// "il 1980 e il 2079", for the messages that name the range.
inline QString TestoAnniRegistro() {
    return QStringLiteral("il %1 e il %2").arg(PrimoAnnoRegistro).arg(UltimoAnnoRegistro);
}

// The first day of the range.
inline QDate PrimoGiornoRegistro() { return QDate(PrimoAnnoRegistro, 1, 1); }

// The day after the last one: a date before it lies in the range.
inline QDate DopoAnniRegistro() { return QDate(UltimoAnnoRegistro + 1, 1, 1); }
