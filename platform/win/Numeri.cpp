#include "platform/win/Numeri.h"

#include <charconv>
#include <cmath>

#include "platform/errore.h"

namespace win {

bool TestoNumerico(const QString& testo, double* valore, const QLocale& locale) {
    const QString decimale = locale.decimalPoint();
    const QString gruppo = locale.groupSeparator();
    const QString t = testo.trimmed();
    QString c;  // the number in C notation
    int i = 0;
    const int n = int(t.size());
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') c += '-';
        ++i;
        while (i < n && t[i].isSpace()) ++i;
    }
    int cifre = 0;
    while (i < n) {
        if (t[i].isDigit() && t[i].unicode() < 128) {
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
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            c += t[i];
            ++cifre;
            ++i;
        }
    }
    if (cifre == 0) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        QString e = QStringLiteral("e");
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) e += t[i++];
        int cifreEsponente = 0;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            e += t[i++];
            ++cifreEsponente;
        }
        if (cifreEsponente == 0) return false;
        c += e;
    }
    if (i != n) return false;
    const QByteArray b = c.toLatin1();
    double v = 0;
    const auto [fine, esito] = std::from_chars(b.constData(), b.constData() + b.size(), v);
    if (esito == std::errc::result_out_of_range)  // beyond a double: huge or tiny
        v = b.contains("e-") ? 0.0 : (b.startsWith('-') ? -HUGE_VAL : HUGE_VAL);
    else if (esito != std::errc() || fine != b.constData() + b.size())
        return false;
    if (valore) *valore = v;
    return true;
}

qint32 InteroArrotondato(double valore) {
    const double r = std::nearbyint(valore);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw Errore(6, QStringLiteral("Overflow"));
    return static_cast<qint32>(r);
}

}  // namespace win
