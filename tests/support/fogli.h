#pragma once
// Spreadsheet files for the import tests, written from a table of values:
// a QString is a text cell, a double a number, a QDate a date (a number with
// a date format in .xlsx, a date cell in .ods, a date text in .csv), a
// Formula a formula cell, an invalid QVariant an empty cell.

#include <QString>
#include <QVariant>
#include <QVector>

namespace zoqtest {

struct Formula {
    QString testo;  // "=1+2"
    double valore;  // the stored result
};

using Righe = QVector<QVector<QVariant>>;

// The sheet "Dati" of a workbook whose active sheet it is (a first sheet
// "Vuoto" holds a stray text, so that reading the wrong sheet shows).
void ScriviXlsx(const QString& percorso, const Righe& righe);
// The same with the texts as inline strings, as writers that stream their
// rows store them.
void ScriviXlsxInLinea(const QString& percorso, const Righe& righe);
void ScriviOds(const QString& percorso, const Righe& righe);
// ";" between cells; dates as "dd/mm/yyyy", numbers in the Italian form.
void ScriviCsv(const QString& percorso, const Righe& righe);
// A BIFF8 workbook in a compound file: one sheet, texts, numbers, dates
// (numbers with the built-in date format 14).
void ScriviXls(const QString& percorso, const Righe& righe);

}  // namespace zoqtest

Q_DECLARE_METATYPE(zoqtest::Formula)
