/*
 * Turns cell numbers into the text a number format asks for, and typed dates back into day
 * numbers. A format string is split at its semicolons into sections; each is compiled once into
 * either date pieces or number settings, and the result is kept in a cache shared by the threads.
 * Formatting picks a section by the sign of the value, then builds the text from day, month and
 * year or from rounded, padded and grouped digits. Values without a format go through the general
 * notation. Number texts take their separators from the default locale, and both date directions
 * count from the same day zero.
 */
#include "platform/grid/FormatoNumero.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "platform/GiornoZero.h"
namespace grid {
namespace {

// A piece of a date format: 'd' day, 'm' month, 'y' two-digit year, 'Y'
// four-digit year, 0 a literal text.
struct PezzoData {
    char codice = 0;
    QString testo;
};

// One compiled section takes one of two forms: with data filled, only data and colore count;
// otherwise the number fields apply and data stays empty.
struct Sezione {
    QList<PezzoData> data;  // a date section when not empty
    QString prima, dopo;   // literals around the number
    int cifreMinime = 1;   // '0' placeholders of the integer part
    int decimaliMin = 0;   // '0' placeholders after the point
    int decimaliMax = 0;   // all placeholders after the point
    bool migliaia = false;
    bool percento = false;
    bool numero = false;   // has placeholders at all
    // -1 means the section names no colour; 0 cannot serve for that, being black.
    long colore = -1;
};

// Sections in the order written. compila puts in at least one, even for an empty format, so
// callers may read the first without a check.
struct Compilato {
    QList<Sezione> sezioni;
};

// Packed as red + green * 256 + blue * 65536, so blue is 0xFF0000. Gives -1 for an unknown name;
// callers must test for >= 0, since black is 0.
long coloreDaNome(const QString& nome) {
    const QString n = nome.toUpper();
    if (n == "RED") return 255;
    if (n == "BLACK") return 0;
    if (n == "BLUE") return 0xFF0000;
    if (n == "GREEN") return 0x00FF00;
    if (n == "WHITE") return 0xFFFFFF;
    if (n == "YELLOW") return 0x00FFFF;
    if (n == "MAGENTA") return 0xFF00FF;
    if (n == "CYAN") return 0xFFFF00;
    return -1;
}

// The pieces of a section holding the date codes dd, mm, yy or yyyy; empty
// when it holds none.
QList<PezzoData> compilaData(const QString& s, long& colore) {
    QList<PezzoData> pezzi;
    bool codici = false;
    auto letterale = [&](const QString& t) {
        // Neighbouring literal characters gather in one piece; a new one starts only at the
        // beginning or after a date code.
        if (pezzi.isEmpty() || pezzi.back().codice) pezzi << PezzoData{0, QString()};
        pezzi.back().testo += t;
    };
    for (int i = 0; i < s.size(); ++i) {
        const QChar ch = s[i];
        if (ch == '[') {
            const int f = s.indexOf(']', i);
            if (f < 0) break;
            // Bracketed text that is no known colour is dropped without a trace in the output.
            const long c = coloreDaNome(s.mid(i + 1, f - i - 1));
            if (c >= 0) colore = c;
            i = f;
        } else if (ch == '"') {
            const int f = s.indexOf('"', i + 1);
            letterale(s.mid(i + 1, (f < 0 ? s.size() : f) - i - 1));
            i = f < 0 ? s.size() : f;
        } else if (ch == '\\' && i + 1 < s.size()) {
            letterale(s[++i]);
        } else if (s.mid(i, 4).compare(QLatin1String("yyyy"), Qt::CaseInsensitive) == 0) {
            pezzi << PezzoData{'Y', QString()};
            codici = true;
            i += 3;
        } else if (s.mid(i, 2).compare(QLatin1String("yy"), Qt::CaseInsensitive) == 0 ||
                   s.mid(i, 2).compare(QLatin1String("dd"), Qt::CaseInsensitive) == 0 ||
                   s.mid(i, 2).compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0) {
            pezzi << PezzoData{char(ch.toLower().toLatin1()), QString()};
            codici = true;
            ++i;
        } else {
            letterale(ch);
        }
    }
    // Without any date code the pieces are thrown away, and compilaSezione reads the same text
    // again as a number section.
    return codici ? pezzi : QList<PezzoData>();
}

// A day number (days since 30/12/1899) in a date section.
QString applicaData(double v, const Sezione& z) {
    // The floor drops the time of day: 2.75 gives day 2, which is 1/1/1900.
    const QDate d = kGiornoZero.addDays(qint64(std::floor(v)));
    if (!std::isfinite(v) || !d.isValid()) return NumeroGenerale(v);
    QString r;
    for (const PezzoData& p : z.data) {
        switch (p.codice) {
        case 'd': r += QString::number(d.day()).rightJustified(2, '0'); break;
        case 'm': r += QString::number(d.month()).rightJustified(2, '0'); break;
        case 'y': r += QString::number(d.year() % 100).rightJustified(2, '0'); break;
        case 'Y': r += QString::number(d.year()).rightJustified(4, '0'); break;
        default: r += p.testo; break;
        }
    }
    return r;
}

// Date codes win: one of them makes the whole section a date, and its # and 0 become literals.
// Otherwise literals before the first placeholder go to prima and those after the number to dopo.
// "#,##0.00" gives migliaia, cifreMinime 1, decimaliMin 2 and decimaliMax 2.
Sezione compilaSezione(const QString& s) {
    Sezione z;
    z.data = compilaData(s, z.colore);
    if (!z.data.isEmpty()) return z;
    bool inNumero = false, dopoNumero = false, decimali = false;
    int cifreMin = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QChar ch = s[i];
        QString lett;
        if (ch == '[') {
            const int f = s.indexOf(']', i);
            if (f < 0) break;
            const long c = coloreDaNome(s.mid(i + 1, f - i - 1));
            if (c >= 0) z.colore = c;
            i = f;
            continue;
        }
        if (ch == '"') {
            const int f = s.indexOf('"', i + 1);
            lett = s.mid(i + 1, (f < 0 ? s.size() : f) - i - 1);
            i = f < 0 ? s.size() : f;
        } else if (ch == '\\' && i + 1 < s.size()) {
            lett = s[++i];
        } else if (ch == '_' && i + 1 < s.size()) {
            ++i;
            // The underscore and the character after it become a single blank, whatever that
            // character's width.
            lett = " ";
        } else if ((ch == '#' || ch == '0' || ch == '?') && !dopoNumero) {
            inNumero = true;
            z.numero = true;
            if (decimali) {
                ++z.decimaliMax;
                // A 0 or ? also makes the # places before it compulsory: ".#0" gives decimaliMin
                // 2.
                if (ch != '#') z.decimaliMin = z.decimaliMax;
            } else if (ch != '#') {
                ++cifreMin;
            }
            continue;
        } else if (ch == ',' && inNumero && !decimali) {
            z.migliaia = true;
            continue;
        } else if (ch == '.' && !dopoNumero) {
            inNumero = true;
            z.numero = true;
            decimali = true;
            continue;
        } else {
            // Only a bare % scales the value; a quoted or escaped one took an earlier branch and
            // is mere text. Either way the sign is shown.
            if (ch == '%') z.percento = true;
            lett = ch;
        }
        // The first literal after the number closes it, so later placeholders are no longer
        // counted as digits.
        if (inNumero) dopoNumero = true;
        (dopoNumero ? z.dopo : z.prima) += lett;
    }
    z.cifreMinime = cifreMin;
    return z;
}

// The lock covers both lookup and compilation, so threads never compile the same format twice.
// Entries are not changed after insertion, and callers read them without the lock through their
// own shared pointer.
std::shared_ptr<const Compilato> compila(const QString& formato) {
    static std::mutex m;
    static QHash<QString, std::shared_ptr<const Compilato>> cache;
    std::lock_guard<std::mutex> g(m);
    auto it = cache.constFind(formato);
    if (it != cache.constEnd()) return *it;
    auto c = std::make_shared<Compilato>();
    QStringList parti;
    QString corrente;
    bool virgolette = false;
    for (QChar ch : formato) {
        // Quotes are only tracked here and stay in the text, because compilaSezione needs them to
        // tell literals from codes.
        if (ch == '"') virgolette = !virgolette;
        if (ch == ';' && !virgolette) {
            parti << corrente;
            corrente.clear();
        } else {
            corrente += ch;
        }
    }
    parti << corrente;
    for (const QString& p : parti) c->sezioni << compilaSezione(p);
    cache.insert(formato, c);
    return c;
}

QString raggruppa(const QString& intera, QChar sep) {
    if (intera.size() <= 3) return intera;
    QString r;
    r.reserve(intera.size() + intera.size() / 3);
    // The size of the short leading group: 1234567 has 7 digits, primo is 1, and separators fall
    // before indices 1 and 4.
    const int primo = intera.size() % 3;
    for (int i = 0; i < intera.size(); ++i) {
        if (i && (i - primo) % 3 == 0) r += sep;
        r += intera[i];
    }
    return r;
}

struct Separatori {
    QChar decimale, migliaia;
};

// The separators of the default locale of the moment: read again when it
// has changed, so that a number shown before the program set its own
// locale leaves no trace of the system's.
const Separatori& separatori() {
    // Kept per thread, so no lock is needed. The starting pair belongs to the C locale, matching
    // the initial value of letto.
    thread_local QLocale letto = QLocale::c();
    thread_local Separatori s{QLatin1Char('.'), QLatin1Char(',')};
    const QLocale loc;
    if (loc != letto) {
        letto = loc;
        s = Separatori{loc.decimalPoint().at(0), loc.groupSeparator().at(0)};
    }
    return s;
}

// The text of applica for a value v >= 0 whose scaled form n (v times p,
// p = 10^d, rounded) is known: the same characters, written into one string
// rather than through a string for each part.
QString applicaScalato(long long n, long long p, int d, const Sezione& z) {
    // The buffers rely on the limits applica checks first: n stays near 4e15 at most, 16 digits,
    // and d is at most 10.
    char cifre[24];
    int ni = 0;
    for (long long ip = n / p;;) {
        cifre[ni++] = char('0' + ip % 10);
        ip /= 10;
        if (!ip) break;
    }
    std::reverse(cifre, cifre + ni);
    // d decimals, the zeros at their end dropped down to decimaliMin.
    char dec[10];
    long long fp = n % p;
    for (int k = d - 1; k >= 0; --k) {
        dec[k] = char('0' + fp % 10);
        fp /= 10;
    }
    // For 1.5 in "0.0#", n is 150 and the decimals are "50"; decimaliMin 1 lets the last zero go,
    // leaving "1.5".
    int nd = d;
    while (nd > z.decimaliMin && dec[nd - 1] == '0') --nd;
    // With no compulsory integer digit a lone zero vanishes: 0.5 in "#.00" reads ".50".
    if (ni == 1 && cifre[0] == '0' && z.cifreMinime == 0) ni = 0;
    // Padding zeros count for grouping too: 5 in "0,000" has tot 4 and reads "0,005".
    const int zeri = std::max(0, z.cifreMinime - ni);
    const int tot = ni + zeri;
    const bool gruppi = z.migliaia && tot > 3;
    const int primo = tot % 3;
    const Separatori& sep = separatori();
    QString r;
    r.reserve(z.prima.size() + tot + tot / 3 + 1 + nd + z.dopo.size());
    r += z.prima;
    for (int i = 0; i < tot; ++i) {
        if (gruppi && i && (i - primo) % 3 == 0) r += sep.migliaia;
        r += i < zeri ? QLatin1Char('0') : QLatin1Char(cifre[i - zeri]);
    }
    // The separator depends on the format, not on the digits left: 5 in "0.##" reads "5.".
    if (d > 0) {
        r += sep.decimale;
        for (int k = 0; k < nd; ++k) r += QLatin1Char(dec[k]);
    }
    r += z.dopo;
    return r;
}

QString applica(double v, const Sezione& z) {
    if (!z.numero) return z.prima + z.dopo;
    // Scaled before rounding, so 0.256 in "0%" becomes 25.6 and then "26%".
    if (z.percento) v *= 100;
    QString intera, dec;
    static const double potenze[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    const int d = z.decimaliMax;
    // Below 4e15 a double still holds halves exactly, so adding 0.5 and taking the floor works,
    // and n fits a long long. Larger values or more than 10 decimals go through Qt's own
    // conversion.
    if (d <= 10 && std::fabs(v) * potenze[d] < 4e15) {
        // Rounded as shown with 15 significant digits: 2.345 to two decimals is 2.35.
        double x = v * potenze[d];
        // Lifts a product that fell just under a half: 234.49999999999997 passes 234.5 and rounds
        // to 235.
        x += std::fabs(x) * 4e-16;
        const long long n = std::llround(std::floor(x + 0.5));
        const long long p = (long long)potenze[d];
        if (n >= 0) return applicaScalato(n, p, d, z);
        intera = QString::number(n / p);
        if (d > 0) dec = QString::number(n % p).rightJustified(d, '0');
    } else {
        const QString t = QString::number(v, 'f', d);
        intera = t;
        const int punto = t.indexOf('.');
        if (punto >= 0) {
            intera = t.left(punto);
            dec = t.mid(punto + 1);
        }
    }
    while (dec.size() > z.decimaliMin && dec.endsWith('0')) dec.chop(1);
    if (intera == "0" && z.cifreMinime == 0) intera.clear();
    while (intera.size() < z.cifreMinime) intera.prepend('0');
    const Separatori& sep = separatori();
    if (z.migliaia) intera = raggruppa(intera, sep.migliaia);
    QString r = z.prima + intera;
    if (d > 0) {
        r += sep.decimale;
        r += dec;
    }
    return r + z.dopo;
}

}  // namespace

QString NumeroGenerale(double valore) {
    if (valore == 0) return QStringLiteral("0");
    if (!std::isfinite(valore)) return QStringLiteral("#NUM!");
    // Whole numbers this small are written through an integer, so they never take an exponent.
    if (std::fabs(valore) < 1e15 && valore == std::trunc(valore))
        return QString::number((long long)valore);
    QString t = QString::number(valore, 'g', 15);
    if (t.contains('e')) {
        // Very large or small numbers: plain digits when they fit in 15.
        const double a = std::fabs(valore);
        // Asks for as many decimals as make 15 significant digits: 0.00001234 has a floored
        // logarithm of -5, hence 15 + 5 - 1 = 19 decimals.
        if (a >= 1e-5 && a < 1e15) t = QString::number(valore, 'f', 15 - int(std::floor(std::log10(a))) - 1);
        if (t.contains('.')) {
            while (t.endsWith('0')) t.chop(1);
            if (t.endsWith('.')) t.chop(1);
        }
    }
    // Comes last, since the tests above look for a plain point.
    t.replace('.', separatori().decimale);
    t.replace('e', 'E');
    return t;
}

QString FormattaNumeroCella(double valore, const QString& formato, long* colore) {
    if (colore) *colore = -1;
    if (formato.isEmpty() ||
        (formato.size() == 7 && formato.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0))
        return NumeroGenerale(valore);
    // The same format as the last call (cells of one column): no lookup.
    thread_local QString ultimoFormato;
    thread_local std::shared_ptr<const Compilato> ultimo;
    // Comparing addresses is enough because ultimoFormato shares the buffer and keeps it alive, so
    // its address cannot pass to another text. An equal format in another buffer only costs a
    // lookup.
    if (!ultimo || formato.constData() != ultimoFormato.constData() ||
        formato.size() != ultimoFormato.size()) {
        ultimo = compila(formato);
        ultimoFormato = formato;
    }
    const auto c = ultimo;
    const auto& s = c->sezioni;
    const Sezione* z = &s[0];
    bool segno = false;
    double v = valore;
    // A negative section receives the absolute value and must show the sign itself: -5 in "0;(0)"
    // reads "(5)". With a single section segno remembers the minus for later.
    if (valore < 0 && s.size() >= 2) {
        z = &s[1];
        v = -valore;
    } else if (valore == 0 && s.size() >= 3) {
        z = &s[2];
    } else if (valore < 0) {
        segno = true;
        v = -valore;
    }
    if (colore) *colore = z->colore;
    // The first section gets the signed value, so -1 is 29/12/1899, and no minus is added to a
    // date.
    if (!z->data.isEmpty()) return applicaData(z == &s[0] ? valore : v, *z);
    QString r = applica(v, *z);
    if (segno) {
        // No minus on a value that rounds to zero.
        bool zero = true;
        for (QChar ch : r)
            if (ch.isDigit() && ch != '0') zero = false;
        // The minus goes before the leading literals: -5 in "$0" reads "-$5".
        if (!zero) r.prepend('-');
    }
    return r;
}

// The first section alone decides; date codes in later sections do not count.
bool FormatoData(const QString& formato) {
    if (formato.isEmpty()) return false;
    const auto c = compila(formato);
    return !c->sezioni.isEmpty() && !c->sezioni[0].data.isEmpty();
}

namespace {

// While this is null, LeggiDataCella takes a two-digit year as typed.
AnnoDueCifre lettoreAnno = nullptr;

}  // namespace

void ImpostaAnnoDueCifre(AnnoDueCifre lettore) { lettoreAnno = lettore; }

// On failure returns false and leaves seriale untouched. With annoCorrente 2024, "3/5" is 5 March
// 2024, while "3/5/2024" is 3 May.
bool LeggiDataCella(const QString& testo, int annoCorrente, double& seriale) {
    // One separator: month and day; two: day, month and year.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})([/-])(\\d{1,2})(?:([/-])(\\d{1,4}))?\\s*$"));
    const auto m = re.match(testo);
    if (!m.hasMatch()) return false;
    int giorno, mese, anno;
    if (m.captured(5).isEmpty()) {
        mese = m.captured(1).toInt();
        giorno = m.captured(3).toInt();
        anno = annoCorrente;
    } else {
        giorno = m.captured(1).toInt();
        mese = m.captured(3).toInt();
        anno = m.captured(5).toInt();
        // The digits typed decide, not the value: "24" is passed to the reader, "0024" is not.
        if (m.captured(5).size() <= 2 && lettoreAnno) anno = lettoreAnno(anno);
    }
    const QDate d(anno, mese, giorno);
    // Rejects days the month lacks, such as 31/2/2024; "2/29" passes only when annoCorrente is a
    // leap year.
    if (!d.isValid()) return false;
    // The inverse of applicaData: 1/1/1900 gives 2, and days before day zero give negative
    // numbers.
    seriale = double(kGiornoZero.daysTo(d));
    return true;
}

}  // namespace grid
