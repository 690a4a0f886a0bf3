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
    return testo.mid(inizio, fine - inizio);
}
