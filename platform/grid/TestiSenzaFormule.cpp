#include "platform/grid/TestiSenzaFormule.h"

namespace {

// Characters a spreadsheet program passes over before it judges a cell (an
// HTML table drops leading blanks and line breaks; a text reader may trim
// them or take a quote as the start of a quoted text).
bool Saltato(QChar c) { return c == u'\'' || c == u'"' || c.isSpace(); }

// Whether a spreadsheet program could take the text for a formula: it
// starts, after its leading apostrophes, with a TAB or CR, or its first
// character after apostrophes, quotes, blanks, TABs and line breaks is one
// that starts a formula.
bool ComeFormula(QStringView testo) {
    qsizetype i = 0;
    while (i < testo.size() && testo[i] == u'\'') ++i;
    if (i < testo.size() && (testo[i] == u'\t' || testo[i] == u'\r')) return true;
    while (i < testo.size() && Saltato(testo[i])) ++i;
    if (i == testo.size()) return false;
    const QChar c = testo[i];
    return c == u'=' || c == u'+' || c == u'-' || c == u'@';
}

}  // namespace

QString TestoSenzaFormula(const QString& testo) {
    return ComeFormula(testo) ? QLatin1Char('\'') + testo : testo;
}

QString TestoLettoSenzaFormula(const QString& testo) {
    if (testo.startsWith(u'\'') && ComeFormula(QStringView(testo).sliced(1)))
        return testo.sliced(1);
    return testo;
}
