#include "platform/grid/TestiSenzaFormule.h"

namespace {

// Whether the text, after its leading apostrophes, starts with a character
// that makes a spreadsheet cell a formula.
bool ComeFormula(QStringView testo) {
    qsizetype i = 0;
    while (i < testo.size() && testo[i] == u'\'') ++i;
    if (i == testo.size()) return false;
    const QChar c = testo[i];
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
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
