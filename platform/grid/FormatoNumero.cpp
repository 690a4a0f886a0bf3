#include "platform/grid/FormatoNumero.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <cmath>
#include <memory>
#include <mutex>

namespace grid {
namespace {

struct Sezione {
    QString prima, dopo;   // literals around the number
    int cifreMinime = 1;   // '0' placeholders of the integer part
    int decimaliMin = 0;   // '0' placeholders after the point
    int decimaliMax = 0;   // all placeholders after the point
    bool migliaia = false;
    bool percento = false;
    bool numero = false;   // has placeholders at all
    long colore = -1;
};

struct Compilato {
    QList<Sezione> sezioni;
};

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

Sezione compilaSezione(const QString& s) {
    Sezione z;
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
            lett = " ";
        } else if ((ch == '#' || ch == '0' || ch == '?') && !dopoNumero) {
            inNumero = true;
            z.numero = true;
            if (decimali) {
                ++z.decimaliMax;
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
            if (ch == '%') z.percento = true;
            lett = ch;
        }
        if (inNumero) dopoNumero = true;
        (dopoNumero ? z.dopo : z.prima) += lett;
    }
    z.cifreMinime = cifreMin;
    return z;
}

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
    const int primo = intera.size() % 3;
    for (int i = 0; i < intera.size(); ++i) {
        if (i && (i - primo) % 3 == 0) r += sep;
        r += intera[i];
    }
    return r;
}

QString applica(double v, const Sezione& z) {
    if (!z.numero) return z.prima + z.dopo;
    const QLocale loc;
    if (z.percento) v *= 100;
    QString t = QString::number(v, 'f', z.decimaliMax);
    QString intera = t, dec;
    const int p = t.indexOf('.');
    if (p >= 0) {
        intera = t.left(p);
        dec = t.mid(p + 1);
    }
    while (dec.size() > z.decimaliMin && dec.endsWith('0')) dec.chop(1);
    if (intera == "0" && z.cifreMinime == 0) intera.clear();
    while (intera.size() < z.cifreMinime) intera.prepend('0');
    if (z.migliaia) intera = raggruppa(intera, loc.groupSeparator().at(0));
    QString r = z.prima + intera;
    if (z.decimaliMax > 0) {
        r += loc.decimalPoint();
        r += dec;
    }
    return r + z.dopo;
}

}  // namespace

QString NumeroGenerale(double valore) {
    if (valore == 0) return QStringLiteral("0");
    if (!std::isfinite(valore)) return QStringLiteral("#NUM!");
    QString t = QString::number(valore, 'g', 15);
    if (t.contains('e')) {
        // Very large or small numbers: plain digits when they fit in 15.
        const double a = std::fabs(valore);
        if (a >= 1e-5 && a < 1e15) t = QString::number(valore, 'f', 15 - int(std::floor(std::log10(a))) - 1);
        if (t.contains('.')) {
            while (t.endsWith('0')) t.chop(1);
            if (t.endsWith('.')) t.chop(1);
        }
    }
    t.replace('.', QLocale().decimalPoint());
    t.replace('e', 'E');
    return t;
}

QString FormattaNumeroCella(double valore, const QString& formato, long* colore) {
    if (colore) *colore = -1;
    if (formato.isEmpty() || formato.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return NumeroGenerale(valore);
    const auto c = compila(formato);
    const auto& s = c->sezioni;
    const Sezione* z = &s[0];
    bool segno = false;
    double v = valore;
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
    QString r = applica(v, *z);
    if (segno) {
        // No minus on a value that rounds to zero.
        bool zero = true;
        for (QChar ch : r)
            if (ch.isDigit() && ch != '0') zero = false;
        if (!zero) r.prepend('-');
    }
    return r;
}

}  // namespace grid
