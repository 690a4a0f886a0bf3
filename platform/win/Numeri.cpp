#include "platform/win/Numeri.h"

#include <QStringList>
#include <charconv>
#include <cmath>

#include "platform/errore.h"

namespace win {

namespace {

// Whether a number in C notation that a double cannot hold is beyond its
// largest value rather than below its smallest: the decimal place of its
// first significant digit, exponent included, is above the units.
bool Enorme(const QByteArray& c) {
    qsizetype i = c.startsWith('-') ? 1 : 0;
    const qsizetype e = c.indexOf('e');
    const qsizetype fineCifre = e < 0 ? c.size() : e;
    long long posto = 0;  // decimal place of the first significant digit, 0 = units
    bool trovata = false;
    long long intere = 0;
    for (; i < fineCifre && c[i] != '.'; ++i) {
        if (!trovata && c[i] == '0') continue;
        trovata = true;
        ++intere;
    }
    if (trovata) {
        posto = intere - 1;
    } else if (i < fineCifre) {  // the point: 0.000ddd
        long long zeri = 0;
        for (++i; i < fineCifre && c[i] == '0'; ++i) ++zeri;
        posto = -(zeri + 1);
    }
    long long esponente = 0;
    if (e >= 0) {
        qsizetype j = e + 1;
        const bool meno = j < c.size() && c[j] == '-';
        if (j < c.size() && (c[j] == '-' || c[j] == '+')) ++j;
        for (; j < c.size() && esponente < 1000000000LL; ++j)
            esponente = esponente * 10 + (c[j] - '0');
        if (meno) esponente = -esponente;
    }
    return posto + esponente > 0;
}

// NaN or an infinity as programs write them: "nan", "inf", "-Infinity".
bool NonFinitoScritto(const QString& t) {
    QString p = t.toLower();
    if (p.startsWith('+') || p.startsWith('-')) p.remove(0, 1);
    return p == QLatin1String("nan") || p == QLatin1String("inf") || p == QLatin1String("infinity");
}

// A sign at t[i] (a "-" goes into c), and the blanks after it.
void Segno(const QString& t, int& i, QString& c) {
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') c += '-';
        ++i;
        while (i < t.size() && t[i].isSpace()) ++i;
    }
}

bool Cifra(QChar ch) { return ch.isDigit() && ch.unicode() < 128; }

// An exponent at t[i] into c; false for an "e" without digits.
bool Esponente(const QString& t, int& i, QString& c) {
    const int n = int(t.size());
    if (i >= n || (t[i] != 'e' && t[i] != 'E')) return true;
    QString e = QStringLiteral("e");
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) e += t[i++];
    int cifre = 0;
    for (; i < n && Cifra(t[i]); ++i, ++cifre) e += t[i];
    if (cifre == 0) return false;
    c += e;
    return true;
}

// The number c in C notation ("-1234.5e2").
Lettura DaNotazioneC(const QString& c, double* valore) {
    const QByteArray b = c.toLatin1();
    double v = 0;
    const auto [fine, esito] = std::from_chars(b.constData(), b.constData() + b.size(), v);
    if (esito == std::errc::result_out_of_range) {  // beyond a double: huge or tiny
        if (Enorme(b)) return Lettura::NonFinito;
        v = 0.0;
    } else if (esito != std::errc() || fine != b.constData() + b.size()) {
        return Lettura::Testo;
    }
    if (!std::isfinite(v)) return Lettura::NonFinito;
    if (valore) *valore = v;
    return Lettura::Numero;
}

// Groups of digits read as thousands: a first group of one to three digits
// not starting with 0, each further group of exactly three.
bool GruppiMigliaia(const QStringList& gruppi) {
    if (gruppi.size() == 1) return true;
    const QString& primo = gruppi.first();
    if (primo.isEmpty() || primo.size() > 3 || primo[0] == '0') return false;
    for (qsizetype g = 1; g < gruppi.size(); ++g)
        if (gruppi[g].size() != 3) return false;
    return true;
}

}  // namespace

Lettura LeggiNumero(const QString& testo, double* valore, const QLocale& locale) {
    const QString decimale = locale.decimalPoint();
    const QString gruppo = locale.groupSeparator();
    const QString t = testo.trimmed();
    QString c;  // the number in C notation
    int i = 0;
    const int n = int(t.size());
    Segno(t, i, c);
    int cifre = 0;
    while (i < n) {
        if (Cifra(t[i])) {
            c += t[i];
            ++cifre;
            ++i;
        } else if (cifre > 0 && !gruppo.isEmpty() && t.mid(i, gruppo.size()) == gruppo &&
                   gruppo != decimale) {
            i += int(gruppo.size());
        } else {
            break;
        }
    }
    if (i < n && t.mid(i, decimale.size()) == decimale) {
        c += '.';
        i += int(decimale.size());
        while (i < n && Cifra(t[i])) {
            c += t[i];
            ++cifre;
            ++i;
        }
    }
    if (cifre == 0) return NonFinitoScritto(t) ? Lettura::NonFinito : Lettura::Testo;
    if (!Esponente(t, i, c) || i != n) return Lettura::Testo;
    return DaNotazioneC(c, valore);
}

namespace {

// How a number text of a file reads: its reading, and the convention it
// shows when it reads in one only. A text that reads two ways reads in the
// English convention when inglese is set, else the Italian way.
struct Analisi {
    Lettura lettura = Lettura::Testo;
    double valore = 0;
    Convenzioni convenzione;
};

Analisi Analizza(const QString& testo, bool inglese) {
    Analisi a;
    const QString t = testo.trimmed();
    QString c;  // the number in C notation
    int i = 0;
    const int n = int(t.size());
    Segno(t, i, c);
    // Runs of digits and the separators between them.
    QStringList gruppi{QString()};
    QString separatori;
    int cifre = 0;
    for (; i < n; ++i) {
        if (Cifra(t[i])) {
            gruppi.last() += t[i];
            ++cifre;
        } else if (t[i] == '.' || t[i] == ',') {
            separatori += t[i];
            gruppi << QString();
        } else {
            break;
        }
    }
    if (cifre == 0) {
        if (NonFinitoScritto(t)) a.lettura = Lettura::NonFinito;
        return a;
    }
    QStringList intere = gruppi;  // the groups of the whole part
    QString decimali;
    // One separator between a group thousands may start with and three
    // digits: 1.234 and 1,234 read either way.
    const bool dueModi = separatori.size() == 1 && GruppiMigliaia(gruppi);
    if (dueModi) {
        if ((separatori[0] == '.') == inglese) decimali = intere.takeLast();
    } else if (!separatori.isEmpty() && !separatori.contains(',') && GruppiMigliaia(gruppi)) {
        a.convenzione.italiana = true;  // 1.234.567
    } else if (!separatori.isEmpty()) {
        // The last separator is the decimal one, once, and any before it
        // group thousands (1.234,56 and 2,500.00; 12,5 and 12.34).
        if (separatori.count(separatori.back()) != 1) return a;
        decimali = intere.takeLast();
        if (intere.size() > 1 && !GruppiMigliaia(intere)) return a;
        (separatori.back() == '.' ? a.convenzione.inglese : a.convenzione.italiana) = true;
    }
    if (intere.first().isEmpty()) intere.first() = QStringLiteral("0");  // ,5
    c += intere.join(QString());
    if (!decimali.isEmpty()) c += '.' + decimali;
    if (!Esponente(t, i, c) || i != n) return Analisi();
    a.lettura = DaNotazioneC(c, &a.valore);
    if (a.lettura != Lettura::Numero) a.convenzione = {};
    return a;
}

bool SegnoMeno(QChar ch) { return ch == '-' || ch == '+'; }

// A currency sign of an amount text at its start (or at its end) taken
// off with the blanks next to it: "€", or simbolo.
bool TogliSimbolo(QString& t, const QString& simbolo, bool inizio) {
    for (const QString& s : {QStringLiteral("€"), simbolo}) {
        if (s.isEmpty() || t.size() <= s.size()) continue;
        if (inizio ? t.startsWith(s, Qt::CaseInsensitive) : t.endsWith(s, Qt::CaseInsensitive)) {
            t = (inizio ? t.mid(s.size()) : t.left(t.size() - s.size())).trimmed();
            return true;
        }
    }
    return false;
}

// The number of an amount text without its currency sign and brackets,
// negativo when they make it negative; false when they stand otherwise
// than amounts are written.
bool SenzaValuta(const QString& testo, QString simbolo, QString& numero, bool& negativo) {
    // A symbol that could be part of a number reads as no symbol.
    for (QChar ch : simbolo)
        if (ch.isDigit() || ch.isSpace() || QStringLiteral(".,+-()").contains(ch)) simbolo.clear();
    QString t = testo.trimmed();
    negativo = false;
    QChar segno;  // a sign before the currency sign: "-€ 5"
    bool valuta = false;
    if (t.size() > 1 && SegnoMeno(t[0])) {
        QString resto = t.mid(1).trimmed();
        if (TogliSimbolo(resto, simbolo, true)) {
            segno = t[0];
            t = resto;
            valuta = true;
        }
    }
    if (!valuta) valuta = TogliSimbolo(t, simbolo, true) || TogliSimbolo(t, simbolo, false);
    if (t.size() >= 2 && t.startsWith('(') && t.endsWith(')')) {
        if (!segno.isNull()) return false;
        t = t.mid(1, t.size() - 2).trimmed();
        negativo = true;
        if (!valuta && !TogliSimbolo(t, simbolo, true)) TogliSimbolo(t, simbolo, false);
    }
    if ((negativo || !segno.isNull()) && !t.isEmpty() && SegnoMeno(t[0])) return false;
    if (segno == '-') negativo = true;
    numero = t;
    return true;
}

}  // namespace

Lettura LeggiNumeroImportato(const QString& testo, double* valore) {
    const Analisi a = Analizza(testo, false);
    if (a.lettura == Lettura::Numero && valore) *valore = a.valore;
    return a.lettura;
}

Lettura LeggiImportoImportato(const QString& testo, double* valore, const QString& simbolo,
                              Convenzioni file) {
    QString numero;
    bool negativo = false;
    if (!SenzaValuta(testo, simbolo, numero, negativo)) return Lettura::Testo;
    const Analisi a = Analizza(numero, file.inglese && !file.italiana);
    if (a.lettura == Lettura::Numero && valore) *valore = negativo ? -a.valore : a.valore;
    return a.lettura;
}

Convenzioni ConvenzioneImporto(const QString& testo, const QString& simbolo) {
    QString numero;
    bool negativo = false;
    if (!SenzaValuta(testo, simbolo, numero, negativo)) return {};
    return Analizza(numero, false).convenzione;
}

bool TestoNumerico(const QString& testo, double* valore, const QLocale& locale) {
    return LeggiNumero(testo, valore, locale) == Lettura::Numero;
}

bool ImportoNeiLimiti(double valore) {
    return std::isfinite(valore) && std::fabs(valore) <= kImportoMassimo;
}

bool TestoImporto(const QString& testo, double* valore, const QLocale& locale) {
    double v = 0;
    if (!TestoNumerico(testo, &v, locale) || !ImportoNeiLimiti(v)) return false;
    if (valore) *valore = v;
    return true;
}

qint32 InteroArrotondato(double valore) {
    const double r = std::nearbyint(valore);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw Errore(6, QStringLiteral("Overflow"));
    return static_cast<qint32>(r);
}

}  // namespace win
