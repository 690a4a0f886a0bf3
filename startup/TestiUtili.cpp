/*
 * Small text helpers that return a new value and leave their arguments unchanged.
 */
#include "startup/TestiUtili.h"

QString AggiungiSeparatore(const QString& testo, const QString& separatore, bool davanti) {
    if (testo.isEmpty()) return QString();
    return davanti ? separatore + testo : testo + separatore;
}

QString SostituisciCarattere(const QString& testo, QChar trova, QChar sostituto) {
    QString t = testo;
    t.replace(trova, sostituto);
    return t;
}

QString TogliSpazi(const QString& testo) {
    qsizetype inizio = 0, fine = testo.size();
    while (inizio < fine && testo[inizio] == QLatin1Char(' ')) ++inizio;
    while (fine > inizio && testo[fine - 1] == QLatin1Char(' ')) --fine;
    // For a text of spaces alone the two indexes meet at its end, so the length is 0 and the
    // result empty.
    return testo.mid(inizio, fine - inizio);
}

QChar LetteraBase(QChar c) {
    if (!c.isLetter()) return QChar();
    // The canonical decomposition puts the plain letter first, its accents
    // after it.
    const QChar base = QString(c).normalized(QString::NormalizationForm_D).at(0).toUpper();
    // A letter without a canonical decomposition stays as it is: "ø" becomes "Ø", lies outside A
    // to Z and gives a null QChar.
    return base >= QLatin1Char('A') && base <= QLatin1Char('Z') ? base : QChar();
}
