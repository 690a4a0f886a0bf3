/*
 * Turns journal entries into one-line Italian texts, without keeping any state. The document
 * letter becomes a label, to which number, date and payment name are added as far as the entry has
 * them, and the entry's own text follows. The list line starts from the entry's date instead and
 * takes one of two shapes, transfer or ordinary movement.
 */
#include "exchange/TestiPrimaNota.h"

#include <QDateTime>
#include <cmath>

#include "startup/Griglie.h"
#include "startup/TestiUtili.h"
#include "startup/modUtil.h"

namespace primanota {

namespace {

QString TestoData(const QVariant& v) {
    // A null date gives an empty text, so callers can concatenate the result unchecked.
    if (jet::IsNull(v)) return QString();
    return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

QString GetInfoTipoDoc(const QString& tipo) {
    static const struct {
        const char* tipo;
        const char* etichetta;
    } tipi[] = {
        {"F", "Fatt. acc."}, {"I", "Fatt."},       {"P", "Parc."},
        {"L", "Fatt. P.F."}, {"A", "Avv. parc."},  {"R", "Ric. fisc."},
        {"N", "Nota accr."}, {"O", "Nota addeb."}, {"U", "Fatt. forn."},
        {"V", "Nota accr. forn."}, {"W", "F.C. Iva"}, {"T", "Corrispettivi"},
    };
    // The comparison is exact and case-sensitive: "F" gives "Fatt. acc.", "f" falls through to the
    // empty text.
    for (const auto& t : tipi)
        if (tipo == QLatin1String(t.tipo)) return QString::fromUtf8(t.etichetta);
    return QString();
}

QString GETMovimentoDesc(const VocePrimaNota& v) {
    QString documento;
    if (!jet::IsNull(v.TipoDoc)) {
        const QString tipo = NzStr(v.TipoDoc);
        documento = GetInfoTipoDoc(tipo) + ' ' + NzStr(v.NumDoc);
        // Type "W" takes no date: number 3 gives "F.C. Iva 3".
        if (tipo != QLatin1String("W")) documento += QStringLiteral(" del ") + TestoData(v.DataDoc);
        if (!jet::IsNull(v.NomePagamDoc))
            documento += QStringLiteral(" (") + NzStr(v.NomePagamDoc) + ')';
    }
    if (documento.isEmpty()) return NzStr(v.Desc);
    return documento + AggiungiSeparatore(NzStr(v.Desc), QStringLiteral(" - "), true);
}

QString TestoElenco(const VocePrimaNota& v) {
    const QString sep = QStringLiteral(" - ");
    // A transfer shows its amount without sign, and neither resource nor payment category.
    if (v.Giroconto() != 0)
        return TestoData(v.Data) + QStringLiteral(" giroconto ( ") +
               FormattaNumero(std::fabs(v.Importo)) + ')' +
               AggiungiSeparatore(NzStr(v.Desc), sep, true);
    return TestoData(v.Data) + ' ' + NzStr(v.risorsa) + QStringLiteral(" (") +
           NzStr(v.CategPagamento) + ' ' + (v.Importo > 0 ? QStringLiteral("+") : QString()) +
           FormattaNumero(v.Importo) + QStringLiteral(" )") +
           AggiungiSeparatore(NzStr(v.Desc), sep, true) +
           AggiungiSeparatore(NzStr(v.Nome), sep, true);
}

}  // namespace primanota
