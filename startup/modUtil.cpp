// Null and values, pieces of SQL text, rounding and dates.

#include "startup/modUtil.h"

#include "platform/errore.h"
#include "platform/jet/jet.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/Numeri.h"
#include "startup/AnniRegistro.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <cstdlib>

// --- Null and values ---------------------------------------------------------

QVariant NzNum(const QVariant& v) { return v.isValid() ? v : QVariant(0); }

// Null gives an empty string. Dates come out day first whatever the system's settings, and yes/no
// values as the Italian words.
QString NzStr(const QVariant& v) {
    if (!v.isValid()) return QString();
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return jet::TestoNumero(v.toDouble());
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("Vero") : QStringLiteral("Falso");
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime: {
            const QDateTime d = v.toDateTime();
            // A time of exactly midnight counts as no time: 5 March 2025 00:00:00 gives
            // 05/03/2025.
            if (d.time() == QTime(0, 0)) return d.date().toString(QStringLiteral("dd/MM/yyyy"));
            return d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        default:
            return v.toString();
    }
}

// What counts as empty depends on the type: a text without characters, a date whose serial is 0,
// False, the number 0. Any other value comes back unchanged, so the text "0" or a single blank is
// kept.
QVariant NullSeVuoto(const QVariant& v) {
    if (!v.isValid()) return QVariant();
    switch (v.typeId()) {
        case QMetaType::QString:
            return v.toString().isEmpty() ? QVariant() : v;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            return jet::SerialeDaData(jet::ComeData(v).toDateTime()) == 0 ? QVariant() : v;
        case QMetaType::Bool:
            return v.toBool() ? v : QVariant();
        default:
            return v.toDouble() == 0 ? QVariant() : v;
    }
}

// Text that does not read as a number gives 0, so the caller cannot tell it from a typed zero.
double ValoreNum(const QString& testo) {
    double d = 0;
    return win::TestoNumerico(testo, &d) ? d : 0.0;
}

double ValoreIniziale(const QString& testo) {
    QString numero;
    int i = 0;
    while (i < testo.size() && testo[i].isSpace()) ++i;
    if (i < testo.size() && (testo[i] == QLatin1Char('-') || testo[i] == QLatin1Char('+')))
        numero += testo[i++];
    bool punto = false;
    for (; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (c.isDigit())
            numero += c;
        else if (c == QLatin1Char('.') && !punto) {
            punto = true;
            numero += c;
        } else
            break;
    }
    return numero.toDouble();
}

bool DataNegliAnni(const QDate& data) { return data.isValid() && AnnoNelRegistro(data.year()); }

QVariant DataDaTesto(const QString& testo) { return DataDaTesto(testo, false); }

// Gives Null for text of another shape and for days that do not exist, such as 31/02/2025.
// "3/4/2025" is 3 April, or 4 March with mesePrima. Without a year the current one is taken.
QVariant DataDaTesto(const QString& testo, bool mesePrima) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})[/\\-. ](\\d{1,2})(?:[/\\-. ](\\d{1,4}))?\\s*$"));
    const auto m = re.match(testo);
    if (!m.hasMatch()) return QVariant();
    int anno = m.captured(3).isEmpty() ? win::Interfaccia::Corrente().Oggi().year()
                                        : m.captured(3).toInt();
    // The number of digits typed decides, not the value: "25" is completed to four digits, while
    // "0025" stays the year 25.
    if (m.captured(3).size() <= 2 && !m.captured(3).isEmpty()) anno = AnnoQuattroCifre(short(anno));
    const int primo = m.captured(1).toInt(), secondo = m.captured(2).toInt();
    const QDate d = mesePrima ? QDate(anno, primo, secondo) : QDate(anno, secondo, primo);
    return d.isValid() ? QVariant(d) : QVariant();
}

// Half up towards plus infinity, on the value's 15-digit decimal form, so
// that 1.005 rounds to 1.01 as the amount the user typed would.
double ArrotondaImporto(double importo, short decimali) {
    // Zero has nothing to round, and infinities and NaN have no digits for the steps below to take
    // apart.
    if (!std::isfinite(importo) || importo == 0) return importo;
    const QByteArray e = QByteArray::number(importo, 'e', 14);  // d.dddddddddddddde±XX
    const bool negativo = e.startsWith('-');
    const int inizio = negativo ? 1 : 0;
    const int posE = int(e.indexOf('e'));
    QByteArray cifre = e.mid(inizio, posE - inizio);
    cifre.remove(1, 1);  // the point
    // For 1.005 with 2 decimals the mantissa is 100500000000000 and k is -12: dividing by 10^12
    // gives 100 with a rest of exactly half, so q becomes 101 and the result 1.01.
    const qint64 mantissa = cifre.toLongLong();
    const int esponente = e.mid(posE + 1).toInt();
    const int k = esponente - 14 + decimali;  // value × 10^decimali = mantissa × 10^k
    // None of the 15 digits lies beyond the decimals to keep.
    if (k >= 0) return importo;
    qint64 q = 0, resto = mantissa, mezzo = 0;
    bool oltre = false;  // the scale exceeds 18 digits: the rest is below half
    // 10^18 is the largest power of ten a qint64 holds. The mantissa stays below 10^15, so with a
    // larger divisor the quotient is 0.
    if (-k <= 18) {
        qint64 p = 1;
        for (int i = 0; i < -k; ++i) p *= 10;
        q = mantissa / p;
        resto = mantissa % p;
        mezzo = p / 2;
    } else {
        oltre = true;
    }
    if (!oltre) {
        // An exact half goes up for positive amounts and towards zero for negative ones: with no
        // decimals 2.5 gives 3 and -2.5 gives -2.
        if (negativo ? resto > mezzo : resto >= mezzo) ++q;
    }
    const QByteArray testo = (negativo ? QByteArray("-") : QByteArray()) + QByteArray::number(q) +
                             "e" + QByteArray::number(-int(decimali));
    // Converting "101e-2" gives the double nearest to the decimal result, and the text has no
    // decimal separator for the locale to change. Adding 0.0 turns a negative zero, as from -0.001
    // with 2 decimals, into plain zero.
    return std::strtod(testo.constData(), nullptr) + 0.0;
}

// Whole numbers keep their value and type unless decimali is negative, which rounds to tens,
// hundreds and so on: 1250 with -2 gives 1300. Null stays Null; other types are read as a double
// and come back as one.
QVariant ArrotondaValore(const QVariant& valore, short decimali) {
    switch (valore.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return QVariant(ArrotondaImporto(valore.toDouble(), decimali));
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
            if (decimali >= 0) return valore;
            return QVariant(qlonglong(ArrotondaImporto(valore.toDouble(), decimali)));
        default:
            if (!valore.isValid()) return valore;
            return QVariant(ArrotondaImporto(valore.toDouble(), decimali));
    }
}

// --- SQL text ------------------------------------------------------------------

QString DataSQL(const QDate& data) {
    // Jet reads a date literal month first: 5 March 2025 is written #03/05/2025#.
    return QStringLiteral("#%1/%2/%3#")
        .arg(data.month(), 2, 10, QLatin1Char('0'))
        .arg(data.day(), 2, 10, QLatin1Char('0'))
        .arg(data.year(), 4, 10, QLatin1Char('0'));
}

QString DataSQL(const QVariant& data) { return DataSQL(jet::ComeData(data).toDateTime().date()); }

// An id of 0 means no link, so it also matches rows where the field is Null; the parentheses keep
// the "or" together when the caller adds further conditions.
QString CondizioneID(const QString& campo, double id) {
    if (id == 0)
        return QStringLiteral(" (") + campo + QStringLiteral("=0 or ") + campo + QStringLiteral(" is null)");
    // Fifteen digits keep large ids out of exponent form: 1000000 would become 1e+06 with the
    // default six.
    return QLatin1Char(' ') + campo + QLatin1Char('=') + QString::number(id, 'g', 15) + QLatin1Char(' ');
}

// --- dates -----------------------------------------------------------------------

short AnnoQuattroCifre(short anno) {
    if (anno >= 1900) return anno;
    if (anno >= 0 && anno <= 99) return short(AnnoDaDueCifre(anno));
    // Three digits and more (no date box gives them) as before.
    return short(anno + (anno >= 100 ? 1900 : 2000));
}

// The arguments are both input and result; when Overflow is thrown they are left as they were.
void NormalizzaData(int& giorno, int& mese, int& anno) {
    // Months and days roll over as they would on a calendar.
    const long long mesi = (long long)anno * 12 + (mese - 1);
    // Division rounds towards zero in C++, so negative month counts are shifted to round down.
    // Month 14 of 2025 is count 24313, which gives year 2026 and month 2.
    const long long a = mesi >= 0 ? mesi / 12 : (mesi - 11) / 12;
    const int m = int(mesi - a * 12) + 1;
    if (a < 100 || a > 9999) throw Errore(6, QStringLiteral("Overflow"));
    const QDate d = QDate(int(a), m, 1).addDays(giorno - 1);
    // Adding the days can carry the date out of the range already checked, as day 32 of December
    // 9999 does.
    if (!d.isValid() || d.year() < 100 || d.year() > 9999) throw Errore(6, QStringLiteral("Overflow"));
    giorno = d.day();
    mese = d.month();
    anno = d.year();
}

// Asks for day 0 of the following month, which is the last of this one: for February 2024, day 0
// of March gives 29. For December, month 13 rolls into the next year and back.
short UltimoGiornoMese(short mese, short anno) {
    int g = 0, m = mese + 1, a = anno;
    NormalizzaData(g, m, a);
    return short(g);
}

// Takes days and months outside the calendar: 30 February 2025 gives 2 March 2025.
QDate DateSerial(int anno, int mese, int giorno) {
    NormalizzaData(giorno, mese, anno);
    return QDate(anno, mese, giorno);
}

QDate FineMese(const QDate& data) {
    return QDate(data.year(), data.month(), data.daysInMonth());
}

QString NomeGiorno(const QDate& data) {
    static const char* const nomi[] = {"Lunedi", "Martedi", "Mercoledi", "Giovedi",
                                       "Venerdi", "Sabato", "Domenica"};
    // dayOfWeek runs from 1 for Monday to 7 for Sunday; the date must be valid.
    return QString::fromLatin1(nomi[data.dayOfWeek() - 1]);
}

// A number outside 1 to 12 gives an empty string.
QString NomeMese(short mese) {
    static const char* const nomi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",
                                       "Maggio",  "Giugno",   "Luglio",    "Agosto",
                                       "Settembre", "Ottobre", "Novembre", "Dicembre"};
    return mese >= 1 && mese <= 12 ? QString::fromLatin1(nomi[mese - 1]) : QString();
}

// Only the first three letters count, in any case: "mar" and "Marzo" both give 3. Leading blanks
// are not skipped, and 0 means no month was recognised.
short NumeroMese(const QString& testo) {
    static const char* const sigle[] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU",
                                        "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};
    const QString t = testo.left(3).toUpper();
    for (short i = 0; i < 12; ++i)
        if (t == QLatin1String(sigle[i])) return short(i + 1);
    return 0;
}
