/*
 * Turns the raw fields of one row into signed amounts and the key dates they are totalled under;
 * an unsettled row comes back with Conta false and the other members at their defaults.
 */
#include "register/RegolaTotali.h"

#include "platform/errore.h"
#include "platform/jet/jet.h"
#include "startup/modUtil.h"

namespace {

[[noreturn]] void UsoNonValidoDiNull() {
    throw Errore(94, QStringLiteral("Uso non valido di Null"));
}

}  // namespace

double EffettoTotali::Saldo(double saldoPrecedente) const {
    return ArrotondaImporto(saldoPrecedente + E - U, 8);
}

EffettoTotali RegolaTotali(const QVariant& sal, const QVariant& ent, const QVariant& usc,
                           const QVariant& risorsaID, const QVariant& dtA,
                           const QVariant& giroconto, VersoTotali verso) {
    EffettoTotali r;
    if (NzStr(sal).trimmed() != QLatin1String("*")) return r;
    if (jet::IsNull(ent) || jet::IsNull(usc)) UsoNonValidoDiNull();
    const QVariant data = jet::ComeData(dtA);
    if (jet::IsNull(data)) UsoNonValidoDiNull();
    const QDate d = data.toDateTime().date();
    const double segno = verso == VersoTotali::Togli ? -1.0 : 1.0;
    r.Conta = true;
    r.RisorsaID = risorsaID;
    r.DataMese = QDate(d.year(), d.month(), 1);
    r.DataAnno = QDate(d.year(), 12, 31);
    r.Giroconto = NzNum(giroconto).toDouble() != 0;
    // Taken out, an income of 50 gives E = -50, so with U at 0 Saldo(200) gives 150.
    r.E = ent.toDouble() * segno;
    r.U = usc.toDouble() * segno;
    return r;
}
