// Values between the archive and the program: date serials, field types from
// declared types, reading columns and binding parameters.

#include <QLocale>
#include <cmath>
#include <cstring>

#include "platform/GiornoZero.h"
#include "platform/Valori.h"
#include "platform/jet/interno.h"

namespace jet {

// Moves values between SQLite's storage and QVariant in both directions, and fits a value to a
// field before it is written. A date is held as a double counting days from kGiornoZero with the
// time of day as its fraction, so the date paths meet in SerialeDaData and DataDaSeriale.
// ValoreColonna reads by the stored type and then by the field's type, which InfoDaTipoDichiarato
// draws from the declared one; LegaValore does the reverse when binding. An invalid QVariant
// stands for Null throughout. Text is read and written by the default QLocale, so results can
// change with it.
static constexpr double kMsGiorno = 86400000.0;
// The days a date can be: 1 January 100 to 31 December 9999, as Jet has them.
static constexpr double kPrimoGiorno = -657434.0;
static constexpr double kUltimoGiorno = 2958465.0;

// A date read from the archive; Null for a number no date can be.
static QVariant DataLetta(double seriale) {
    const QDateTime d = DataDaSeriale(seriale);
    return d.isValid() ? QVariant(d) : QVariant();
}

// An invalid date gives 0.0, the same number as the day zero itself, so a caller that must tell
// them apart checks first.
double SerialeDaData(const QDate& d) { return d.isValid() ? double(kGiornoZero.daysTo(d)) : 0.0; }

// Takes the date and clock time as they stand, with no time zone conversion. The day before the
// day zero at 06:00 has giorni -1 and frazione 21600000 / 86400000 = 0.25, which gives -1.25.
double SerialeDaData(const QDateTime& dt) {
    const double giorni = SerialeDaData(dt.date());
    const double frazione = dt.time().isValid() ? dt.time().msecsSinceStartOfDay() / kMsGiorno : 0.0;
    // Before the day zero the fraction still counts forward from midnight.
    return giorni >= 0 ? giorni + frazione : giorni - frazione;
}

// The limits are widened by a day and compared strictly so that times within the last day pass:
// 2958465.75 is 18:00 on 31 December 9999. The test is written negated because NaN fails both
// comparisons.
QDateTime DataDaSeriale(double s) {
    // Not a number, or beyond the days a date can be: no date.
    if (!(s > kPrimoGiorno - 1 && s < kUltimoGiorno + 1)) return QDateTime();
    // Truncation goes toward zero, which undoes the sign rule of SerialeDaData: -1.25 splits into
    // day -1 and 0.25, 06:00. Rounding down would give day -2. Between -1 and 0 the day is the day
    // zero, so -0.25 and 0.25 read as the same moment.
    double intero = std::trunc(s);
    qint64 ms = qint64(std::llround(std::fabs(s - intero) * kMsGiorno));
    // Rounding to milliseconds can reach a full 24 hours, which QTime cannot hold. 1.9999999999
    // gives 86400000 ms, carried over as day 2 at midnight.
    if (ms >= qint64(kMsGiorno)) {
        ms -= qint64(kMsGiorno);
        intero += s >= 0 ? 1 : -1;
    }
    // UTC has no daylight saving gaps, so each time of day exists on each date and reads back as
    // it was stored.
    return QDateTime(kGiornoZero.addDays(qint64(intero)), QTime::fromMSecsSinceStartOfDay(int(ms)),
                     Qt::UTC);
}

QString TestoNumero(double d) {
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives 0.3. From 1e15 on the exponent
    // form appears, written 1E+15 after the replacements below.
    QString t = QString::number(d, 'g', 15);
    t.replace(QLatin1Char('.'), QLocale().decimalPoint());
    t.replace(QLatin1String("e+"), QLatin1String("E+"));
    t.replace(QLatin1String("e-"), QLatin1String("E-"));
    return t;
}

QVariant ComeData(const QVariant& v) {
    if (!v.isValid()) return QVariant();
    switch (v.typeId()) {
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            // Relabels the clock time as UTC without shifting it: 14:30 local stays 14:30.
            return QDateTime(dt.date(), dt.time(), Qt::UTC);
        }
        case QMetaType::QDate:
            return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
        case QMetaType::QString: {
            const QString t = v.toString().trimmed();
            // Day first: 3/4/2024 is 3 April. The ISO form, 2024-04-03, is tried only when this
            // reading fails.
            QDate d = QLocale().toDate(t, QStringLiteral("d/M/yyyy"));
            if (!d.isValid()) d = QDate::fromString(t, Qt::ISODate);
            if (!d.isValid()) return QVariant();
            return QDateTime(d, QTime(0, 0), Qt::UTC);
        }
        default:
            return ValoreNumerico(v) ? DataLetta(v.toDouble()) : QVariant();
    }
}

// Matches the declared type by its prefix, ignoring case and outer spaces, so INTEGER falls under
// INT. A null or unknown type gives Type 0, which ConvertiPerCampo passes through unconverted.
FieldInfo InfoDaTipoDichiarato(const QString& nome, const char* tipo) {
    FieldInfo f;
    f.Name = nome;
    if (!tipo) {
        f.Type = 0;
        return f;
    }
    const QByteArray t = QByteArray(tipo).trimmed().toUpper();
    if (t.startsWith("YESNO")) {
        f.Type = dbBoolean;
        f.Size = 1;
    } else if (t.startsWith("SMALLINT")) {
        f.Type = dbInteger;
        f.Size = 2;
    } else if (t.startsWith("INT")) {
        f.Type = dbLong;
        f.Size = 4;
    } else if (t.startsWith("DOUBLE") || t.startsWith("REAL") || t.startsWith("FLOAT")) {
        f.Type = dbDouble;
        f.Size = 8;
    } else if (t.startsWith("DATETIME")) {
        f.Type = dbDate;
        f.Size = 8;
    } else if (t.startsWith("MEMO")) {
        f.Type = dbMemo;
    } else if (t.startsWith("TEXT") || t.startsWith("VARCHAR") || t.startsWith("CHAR")) {
        f.Type = dbText;
        const int a = t.indexOf('('), b = t.indexOf(')');
        // TEXT(50) has a = 4 and b = 7, so the digits between give 50. Digits that cannot be read
        // give 0, which VerificaDimensione takes as no limit.
        f.Size = (a > 0 && b > a) ? t.mid(a + 1, b - a - 1).trimmed().toInt() : 255;
        // Without a parenthesis there is no declared limit, so the field becomes a memo and the
        // 255 just set is overridden. The comma keeps both assignments under the if.
        if (a < 0) f.Type = dbMemo, f.Size = 0;
    } else {
        f.Type = 0;
    }
    return f;
}

QString Citato(const QString& id) {
    QString t = id;
    t.replace(QLatin1String("]"), QLatin1String("]]"));
    return QLatin1Char('[') + t + QLatin1Char(']');
}

QVariant ValoreColonna(sqlite3_stmt* s, int i, int tipoCampo) {
    switch (sqlite3_column_type(s, i)) {
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_INTEGER: {
            const sqlite3_int64 n = sqlite3_column_int64(s, i);
            if (tipoCampo == dbBoolean) return QVariant(n != 0);
            // A DATETIME column has numeric affinity in SQLite, which stores a whole double as an
            // integer: a date at midnight arrives here, one with a time in the SQLITE_FLOAT case.
            if (tipoCampo == dbDate) return DataLetta(double(n));
            if (tipoCampo == dbDouble) return QVariant(double(n));
            // Callers get an int when the value fits 32 bits and a qlonglong otherwise, as for
            // 2147483648, whatever integer type the field declares.
            if (n >= INT32_MIN && n <= INT32_MAX) return QVariant(int(n));
            return QVariant(qlonglong(n));
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(s, i);
            if (tipoCampo == dbDate) return DataLetta(d);
            if (tipoCampo == dbBoolean) return QVariant(d != 0);
            return QVariant(d);
        }
        case SQLITE_TEXT: {
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
            // The byte count is asked for after the text, so it measures the UTF-8 form. fromUtf8
            // copies, as SQLite's pointer lasts only until the statement moves on.
            return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(s, i)));
        }
        default: {
            const void* p = sqlite3_column_blob(s, i);
            return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(s, i)));
        }
    }
}

void LegaValore(sqlite3_stmt* s, int pos, const QVariant& v) {
    if (!v.isValid()) {
        sqlite3_bind_null(s, pos);
        return;
    }
    switch (v.typeId()) {
        case QMetaType::Bool:
            // True is stored as -1, the value Intero and the dbDouble conversion also use;
            // ValoreColonna accepts any nonzero number as true.
            sqlite3_bind_int(s, pos, v.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            sqlite3_bind_int64(s, pos, v.toLongLong());
            break;
        case QMetaType::ULongLong:
            sqlite3_bind_int64(s, pos, sqlite3_int64(v.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(s, pos, v.toDouble());
            break;
        case QMetaType::QDate:
            sqlite3_bind_double(s, pos, SerialeDaData(v.toDate()));
            break;
        case QMetaType::QDateTime:
            sqlite3_bind_double(s, pos, SerialeDaData(v.toDateTime()));
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy: b is gone at the end of this block,
            // before the statement runs.
            sqlite3_bind_blob(s, pos, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            QByteArray t = v.toString().toUtf8();
            // SQLite's text functions stop at a NUL: none reaches the archive.
            if (t.contains('\0')) t.removeIf([](char c) { return c == '\0'; });
            sqlite3_bind_text(s, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

QString SenzaNul(QString t) {
    if (t.contains(QChar(0))) t.remove(QChar(0));
    return t;
}

void VerificaDimensione(const QVariant& v, const FieldInfo& f) {
    if (f.Type != dbText || f.Size <= 0 || !v.isValid()) return;
    const QString t = v.toString();
    // UTF-16 units are never fewer than characters, so a text that fits by units needs no count.
    if (t.size() <= f.Size) return;
    // Characters as the archive counts them: a surrogate pair is one.
    qsizetype n = 0;
    for (QChar c : t)
        if (!c.isLowSurrogate()) ++n;
    if (n > f.Size) Solleva(err::CampoTroppoPiccolo, f.Name);
}

// A text is a number for a field only when its value is finite: the
// locale's reading also takes "nan", "inf" and overflowing digits.
static double NumeroDaTesto(const QString& testo, bool* ok, bool ancheInC = false) {
    const QString t = testo.trimmed();
    double d = QLocale().toDouble(t, ok);
    // The C format is only a second try. Where the locale groups thousands with a dot, 1.500 is
    // already read as 1500 and never gets here.
    if (!*ok && ancheInC) d = t.toDouble(ok);
    if (*ok && !std::isfinite(d)) *ok = false;
    return d;
}

// Numbers become integers as a Long variable takes them: half to even.
static QVariant Intero(const QVariant& v, qint64 minimo, qint64 massimo, bool* ok) {
    double d;
    if (v.typeId() == QMetaType::QString) {
        bool conv = false;
        d = NumeroDaTesto(v.toString(), &conv, true);
        if (!conv) {
            *ok = false;
            return QVariant();
        }
    } else if (v.typeId() == QMetaType::Bool) {
        d = v.toBool() ? -1 : 0;
    } else {
        d = v.toDouble();
    }
    // Rounds before the range check: for a dbInteger 32767.4 becomes 32767 and passes, 32767.5
    // becomes 32768 and overflows. 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(d);
    if (!(r >= double(minimo) && r <= double(massimo))) Solleva(err::Overflow);
    *ok = true;
    return QVariant(int(qint64(r)));
}

// Null passes for each field type. The code after each Solleva counts on it not returning.
QVariant ConvertiPerCampo(const QVariant& v, const FieldInfo& f) {
    if (!v.isValid()) return v;
    bool ok = true;
    switch (f.Type) {
        case dbBoolean:
            if (v.typeId() == QMetaType::QString) {
                const QString t = v.toString().trimmed();
                // These words are accepted under any locale, before the text is tried as a number.
                if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                    t.compare(QLatin1String("vero"), Qt::CaseInsensitive) == 0)
                    return QVariant(true);
                if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
                    t.compare(QLatin1String("falso"), Qt::CaseInsensitive) == 0)
                    return QVariant(false);
                bool conv = false;
                const double d = NumeroDaTesto(t, &conv);
                if (!conv) Solleva(err::ConversioneTipo, f.Name);
                return QVariant(d != 0);
            }
            return QVariant(v.toDouble() != 0 || (v.typeId() == QMetaType::Bool && v.toBool()));
        case dbInteger: {
            QVariant r = Intero(v, -32768, 32767, &ok);
            if (!ok) Solleva(err::ConversioneTipo, f.Name);
            return r;
        }
        case dbLong: {
            QVariant r = Intero(v, INT32_MIN, INT32_MAX, &ok);
            if (!ok) Solleva(err::ConversioneTipo, f.Name);
            return r;
        }
        case dbDouble: {
            if (v.typeId() == QMetaType::QString) {
                bool conv = false;
                // Read by the locale alone, while integer fields also try the C format.
                const double d = NumeroDaTesto(v.toString(), &conv);
                if (!conv) Solleva(err::ConversioneTipo, f.Name);
                return QVariant(d);
            }
            if (v.typeId() == QMetaType::Bool) return QVariant(v.toBool() ? -1.0 : 0.0);
            if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                return QVariant(SerialeDaData(ComeData(v).toDateTime()));
            return QVariant(v.toDouble());
        }
        case dbDate: {
            const QVariant d = ComeData(v);
            if (!d.isValid()) Solleva(err::ConversioneTipo, f.Name);
            return d;
        }
        case dbText:
        case dbMemo:
            if (v.typeId() == QMetaType::Double) return QVariant(TestoNumero(v.toDouble()));
            if (v.typeId() == QMetaType::Bool) return QVariant(v.toBool() ? QStringLiteral("Vero") : QStringLiteral("Falso"));
            // Only the day is written: 3 April 2024 at 14:30 becomes 03/04/2024, and the time is
            // lost.
            if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
                return QVariant(QLocale().toString(ComeData(v).toDateTime().date(), QStringLiteral("dd/MM/yyyy")));
            return QVariant(SenzaNul(v.toString()));
        default:
            return v;
    }
}

}  // namespace jet
