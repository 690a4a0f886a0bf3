#pragma once
// Writes small Jet 4 database files for tests: just the tables and rows a
// test gives, optionally with an access code. Page 0 (version, code page
// 1252, sort order 0x409, creation date, code), the catalogue MSysObjects at
// page 2, and per table a definition page without indexes and data pages in
// the Jet 4 row layout, with uncompressed UTF-16 texts and inline memos. A
// table's usage map is of type 0 while its pages fit the 472 bits of a
// 64-byte map, of type 1 (through map pages) beyond.
//
// Two limits: reading the files back with libmdb and mdbtools' commands
// proves agreement with that library, not with every file Jet itself
// writes; and the access code's mask is checked only against our own reader
// (platform/mdb).

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

#include "platform/jet/jet.h"

namespace zoqtest {

struct ColonnaJet {
    QString Nome;
    // dbBoolean, dbByte, dbInteger, dbLong, dbDouble, dbCurrency, dbDate,
    // dbText or dbMemo.
    int Tipo = jet::dbText;
    int Dimensione = 50;     // characters of a Text
    bool Contatore = false;  // a Long counter
};

struct TabellaJet {
    QString Nome;
    QVector<ColonnaJet> Colonne;
    // One QVariantList per row, values in column order; an invalid QVariant
    // is Null. Dates as QDateTime or QDate, Currency as double.
    QVector<QVariantList> Righe;
    // For large tables, rows made one at a time instead: Genera(i) for each
    // i below NumeroGenerate, after Righe.
    qint64 NumeroGenerate = 0;
    std::function<QVariantList(qint64)> Genera;
};

// Writes the file (replacing one that exists); throws std::runtime_error when
// a row or a definition does not fit in a page.
void ScriviArchivioJet(const QString& percorso, const QVector<TabellaJet>& tabelle,
                       const QString& codice = QString(),
                       const QDateTime& creazione = QDateTime(QDate(2004, 3, 15), QTime(10, 20, 30),
                                                              Qt::UTC));

}  // namespace zoqtest
