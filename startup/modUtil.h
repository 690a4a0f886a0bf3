#pragma once
// Pure helpers: Null and values, pieces of SQL text, rounding, dates, month
// and day names. None of them touches the archive. What is typed into boxes
// is startup/modUtilControlli.h and startup/ControllaData.h.

#include <QChar>
#include <QDate>
#include <QString>
#include <QVariant>

class QLineEdit;

// Null and values.
QVariant NzNum(const QVariant& v);   // 0 for Null, else the value
QString NzStr(const QVariant& v);    // "" for Null, else the value as text
QVariant NullSeVuoto(const QVariant& v);
double ValoreNum(const QString& testo);       // 0 unless numeric in the user's locale
// The number at the start of the text (blanks, an optional sign, digits and
// one point as the decimal separator), up to the first character that does
// not belong to it; 0 when the text begins otherwise.
double ValoreIniziale(const QString& testo);
QVariant DataDaTesto(const QString& testo);  // a QDate, or Null, day first
// The same forms read with the month first ("12/31/2026") when mesePrima.
QVariant DataDaTesto(const QString& testo, bool mesePrima);
// A valid date of the register's years (AnniRegistro.h).
bool DataNegliAnni(const QDate& data);
double ArrotondaImporto(double importo, short decimali);
QVariant ArrotondaValore(const QVariant& valore, short decimali);

// SQL text.
QString DataSQL(const QDate& data);
QString DataSQL(const QVariant& data);
QString CondizioneID(const QString& campo, double id);

// Dates.
// A year of two digits as AnnoDaDueCifre reads it ("32" is 2032, "85"
// 1985); four digits stay.
short AnnoQuattroCifre(short anno);
void NormalizzaData(int& giorno, int& mese, int& anno);
// The date of a year, month and day that may lie outside their ranges:
// months below 1 or above 12 roll into earlier or later years, days past the
// month's end into the next months (0 is the month's day before the 1st).
QDate DateSerial(int anno, int mese, int giorno);
short UltimoGiornoMese(short mese, short anno);
QDate FineMese(const QDate& data);
QString NomeGiorno(const QDate& data);
QString NomeMese(short mese);
short NumeroMese(const QString& testo);
