// Keystroke filters of number boxes, long texts and tax codes.
#include <QLocale>

#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"

// FiltroNumeri reads this at each key; it stays a comma until LeggiSeparatoreDecimale has run.
QChar SeparatoreDecimale = QLatin1Char(',');

namespace {

// Blanks only, as the boxes' texts are trimmed everywhere.
QString senzaSpazi(const QString& t) {
    qsizetype inizio = 0, fine = t.size();
    while (inizio < fine && t[inizio] == ' ') ++inizio;
    while (fine > inizio && t[fine - 1] == ' ') --fine;
    return t.mid(inizio, fine - inizio);
}

}  // namespace

void LeggiSeparatoreDecimale() {
    const QString p = QLocale().decimalPoint();
    SeparatoreDecimale = p.isEmpty() ? QChar('.') : p[0];
}

// 8 and 27 are Backspace and Escape, let through so that editing still works. The filter sees one
// key and not the text, so a minus passes at any position.
int FiltroInteri(int tasto) {
    if ((tasto >= '0' && tasto <= '9') || tasto == '-' || tasto == 8 || tasto == 27) return tasto;
    return 0;
}

// Either key types the user's separator: when that is a comma, '.' comes back as ','.
int FiltroNumeri(int tasto) {
    if (tasto == '.' || tasto == ',') return SeparatoreDecimale.unicode();
    return FiltroInteri(tasto);
}

// Drops the LF of each CR LF pair and keeps the CR, so "a\r\nb" becomes "a\rb". After a pair at
// most 32000 characters are kept.
QString RimuoviRitorniACapo(const QString& testo) {
    QString t = testo;
    qsizetype da = 0;
    qsizetype p;
    // A CR left before a LF that follows makes a new pair: search again from it.
    while ((p = t.indexOf(QLatin1String("\r\n"), da)) >= 0) {
        t = t.left(p + 1) + t.mid(p + 2, 32000);
        // Stays on the CR just kept: "\r\n\n" first becomes "\r\n", which is found again and ends
        // as "\r".
        da = p;
    }
    return t;
}

namespace {

int valoreDispari(QChar c) {
    static const int tabella[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                    20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return tabella[u - '0'];
    if (u >= 'A' && u <= 'Z') return tabella[u - 'A'];
    return 0;
}

int valorePari(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    return int(u) - 'A';
}

int cifra(QChar c) { return c >= '0' && c <= '9' ? c.unicode() - '0' : 0; }

// Needs 16 upper-case characters. The index starts at 0, so even indexes are the odd positions of
// the code. A sum of 53 leaves 1 and asks for the letter 'B'.
bool codiceFiscaleValido(const QString& c) {
    int somma = 0;
    for (int i = 0; i < 15; ++i) somma += (i % 2 == 0) ? valoreDispari(c[i]) : valorePari(c[i]);
    return c[15].unicode() == 'A' + somma % 26;
}

bool partitaIvaValida(const QString& c) {
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        const int d = cifra(c[i]);
        if (i % 2 == 0) {
            somma += d;
        } else {
            // A doubled digit counts as the sum of its own digits: 7 gives 14, then 5.
            const int doppio = d * 2;
            somma += doppio / 10 + doppio % 10;
        }
    }
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten; a sum of 38
    // gives 2.
    const int controllo = (10 - somma % 10) % 10;
    return cifra(c[10]) == controllo;
}

}  // namespace

// The caller's text is replaced by its trimmed, upper-case form even when the answer is false. An
// empty code is accepted, and otherwise the length alone picks the check.
bool ControllaCodiceFiscale(QString& codice) {
    codice = senzaSpazi(codice).toUpper();
    if (codice.isEmpty()) return true;
    if (codice.size() == 16) return codiceFiscaleValido(codice);
    if (codice.size() == 11) return partitaIvaValida(codice);
    return false;
}
