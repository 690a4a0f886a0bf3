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
