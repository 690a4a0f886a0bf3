#include "register/MovimentoSaldato.h"

#include "startup/modUtil.h"

namespace {

const QLatin1String kMarcaSaldato("*");

// The column in the statement, qualified when an alias is given.
QString ColonnaSal(const QString& alias) {
    return alias.isEmpty() ? QStringLiteral("sal") : alias + QStringLiteral(".sal");
}

}  // namespace

bool MovimentoSaldato(const QString& sal) {
    // The spaces at both ends off, as the engine's trim() takes them.
    qsizetype inizio = 0, fine = sal.size();
    while (inizio < fine && sal[inizio] == QLatin1Char(' ')) ++inizio;
    while (fine > inizio && sal[fine - 1] == QLatin1Char(' ')) --fine;
    return QStringView(sal).sliced(inizio, fine - inizio) == kMarcaSaldato;
}

bool MovimentoSaldato(const QVariant& sal) { return MovimentoSaldato(NzStr(sal)); }

QString MarcaSaldato(bool saldato) { return saldato ? QString(kMarcaSaldato) : QString(); }

QString SqlMovimentoSaldato(const QString& alias) {
    return QStringLiteral("trim(%1)='*'").arg(ColonnaSal(alias));
}

QString SqlMovimentoNonSaldato(const QString& alias) {
    const QString c = ColonnaSal(alias);
    return QStringLiteral("(%1 IS NULL OR trim(%1)<>'*')").arg(c);
}
