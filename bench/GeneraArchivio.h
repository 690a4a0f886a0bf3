#pragma once
// Large archives for the benchmarks, made from the master archive with a
// fixed random start: accounts (two in foreign currencies, a credit card), categories,
// payees and N transactions from 1990 to 2025, 5 % of them transfer legs and
// 90 % settled, with T_Totali and the balances exact. One account-month, the
// current account in March 2005, holds exactly 3000 transactions.

#include <QDate>
#include <QString>

namespace bench {

struct ArchivioGenerato {
    QString percorso;
    QString codice;          // "" when not coded
    int risorsaMese = 0;     // the account of the 3000-row month
    QDate inizioMese, fineMese;
    qint64 righe = 0;        // T_Mov rows
};

// The build's folder of the benchmarks' data, with its "/" (in a trial run,
// see Prova, a folder of its own).
QString CartellaDati();

// The archive of n transactions, generated once into the bench data folder
// of the build and reused by later runs (in a trial run, see Prova, a small
// one of its own in its place).
ArchivioGenerato Archivio(qint64 n, const QString& codice = QString());
// The access code of the benchmarks' coded archives.
inline const QString kCodiceProva = QStringLiteral("Codice di prova");
// The coded archive of n transactions (pages of 1 KB), as Archivio makes it.
inline ArchivioGenerato ArchivioCifrato(qint64 n) { return Archivio(n, kCodiceProva); }
// The plain archive of n transactions, or the coded one.
inline ArchivioGenerato ArchivioCifratoSe(qint64 n, bool cifrato) {
    return cifrato ? ArchivioCifrato(n) : Archivio(n);
}

// Generates into percorso (which must not exist).
ArchivioGenerato Genera(const QString& percorso, qint64 n, quint32 seme, const QString& codice);

}  // namespace bench
