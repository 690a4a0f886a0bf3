#pragma once
// Spreadsheet files for the import tests, written from a table of values:
// a QString is a text cell, a double a number, a QDate a date (a number with
// a date format in .xlsx, a date cell in .ods, a date text in .csv), a
// Formula a formula cell, an invalid QVariant an empty cell.

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

namespace zoqtest {

struct Formula {
    QString testo;          // "=1+2"
    double valore;          // the stored result
    QString testoRisultato = {};  // a text result instead (.xls only)
};

// A text whose characters run in two fonts (one word in bold), as Gnumeric
// writes it into a .xls: an RSTRING record.
struct TestoRicco {
    QString testo;
};

// A cell record of a .xls as its bytes after the row and the column, for
// records the writers below do not make (cut short, of older versions).
struct RecordXls {
    quint16 tipo;
    QByteArray dati;
};

using Righe = QVector<QVector<QVariant>>;

// The sheet "Dati" of a workbook whose active sheet it is (a first sheet
// "Vuoto" holds a stray text, so that reading the wrong sheet shows).
void ScriviXlsx(const QString& percorso, const Righe& righe);
// The same with the texts as inline strings, as writers that stream their
// rows store them.
void ScriviXlsxInLinea(const QString& percorso, const Righe& righe);
// One sheet as Python's openpyxl (and pandas through it) writes it: texts as
// inline strings, numbers t="n", dates as numbers in the format
// "yyyy-mm-dd", the sheet named in the workbook's relationships by the
// absolute path "/xl/worksheets/sheet1.xml" (assoluto) or by the relative
// "worksheets/sheet1.xml" that other writers use.
void ScriviXlsxOpenpyxl(const QString& percorso, const Righe& righe, bool assoluto);
void ScriviOds(const QString& percorso, const Righe& righe);
// As office programs write an .ods: equal consecutive rows as one row with
// table:number-rows-repeated, equal consecutive cells as one cell with
// table:number-columns-repeated, and the sheet's empty rows to its end as
// one repeated empty row.
void ScriviOdsRipetute(const QString& percorso, const Righe& righe);
// A zip of these entries, deflated, in this order.
void ScriviZip(const QString& percorso, const QList<QPair<QByteArray, QByteArray>>& voci);
// The content of the entry voce of the zip at percorso ("" when absent).
QByteArray VoceZip(const QString& percorso, const char* voce);
// The entry voce of the zip at percorso replaced by cambia(its content).
void CambiaVoceZip(const QString& percorso, const char* voce,
                   const std::function<QByteArray(QByteArray)>& cambia);
// How a program writes a .csv: its separator and line end, the texts it
// quotes (those holding the separator, a quote or a line end, or every
// text), its numbers and dates.
struct FormatoCsv {
    enum Numeri {
        Italiani,     // "1234,5", as Excel writes them in Italian
        Python,       // the shortest text that reads back, "20.0" for a whole one (pandas)
        EuroMostrati  // as LibreOffice shows an Italian currency cell: "€ 1.234,50", "-€ 5,00"
    };
    char separatore = ';';
    QByteArray fineRiga = "\r\n";
    bool virgoletteOgniTesto = false;
    Numeri numeri = Italiani;
    QString data = QStringLiteral("dd/MM/yyyy");
    const char* codifica = "UTF-8";  // the text's encoding, by its name
};
// "CSV (Macintosh)" of Excel for Mac in Italian: CR ends a line, the text
// in Mac OS Roman.
inline const FormatoCsv kCsvExcelMac{';', "\r", false, FormatoCsv::Italiani, "dd/MM/yyyy",
                                     "macintosh"};
// pandas' to_csv(), and with sep='\t': LF, floats as Python writes them,
// ISO dates.
inline const FormatoCsv kCsvPandas{',', "\n", false, FormatoCsv::Python, "yyyy-MM-dd"};
inline const FormatoCsv kCsvPandasTab{'\t', "\n", false, FormatoCsv::Python, "yyyy-MM-dd"};
// LibreOffice's export with TAB, every text cell quoted, the cells'
// content as shown (its amounts in an Italian currency format).
inline const FormatoCsv kCsvLibreOfficeTab{'\t', "\n", true, FormatoCsv::EuroMostrati};
// The text in the format's encoding, dates and numbers as it says; ScriviCsv as
// FormatoCsv's defaults (Excel in Italian).
void ScriviCsvCome(const QString& percorso, const Righe& righe, const FormatoCsv& formato);
void ScriviCsv(const QString& percorso, const Righe& righe);
// A BIFF8 workbook in a compound file: a first sheet "Vuoto" holding a stray
// text, then the sheet "Dati", current when the workbook opens: texts
// (shared strings), numbers, dates (numbers with the built-in date format
// 14), booleans (BOOLERR), formulas with their stored result (a number, or a
// text in a STRING record), rich texts (RSTRING), raw records.
void ScriviXls(const QString& percorso, const Righe& righe);
// The same as Gnumeric writes a BIFF7 (Excel 95) workbook: the stream
// "Book", texts as LABEL records in the code page 1252, rich texts as
// RSTRING records.
void ScriviXlsBiff7(const QString& percorso, const Righe& righe);
// What a test changes in the workbook ScriviXls writes, as a damaged or a
// crafted file has it.
struct RitoccoXls {
    // Sheets after "Dati", not shown, each declaring these rows and columns
    // and holding no cell.
    int fogliNascosti = 0;
    quint32 righeNascosti = 0;
    quint16 colonneNascosti = 0;
    // The name length of "Dati"'s BOUNDSHEET record (0: its name's own).
    quint8 lunghezzaNomeDati = 0;
    // The shared-string table's record, then the CONTINUE records after it,
    // in place of the one made from the texts (empty: that one). Its texts
    // are "Foglio sbagliato" (the first sheet's) and then the sheet's, each
    // once, in the order they come.
    QVector<QByteArray> sst = {};
};
void ScriviXlsRitoccato(const QString& percorso, const Righe& righe, const RitoccoXls& ritocco);
// A shared string as ScriviXls writes it: its length, the flags byte of
// UTF-16 characters, the characters.
QByteArray StringaSst(const QString& testo);

}  // namespace zoqtest

Q_DECLARE_METATYPE(zoqtest::Formula)
Q_DECLARE_METATYPE(zoqtest::TestoRicco)
Q_DECLARE_METATYPE(zoqtest::RecordXls)
