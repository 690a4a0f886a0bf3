// The file name of a new archive: letters, digits and a few signs, the
// extension added, no existing file.
#include "archives/modManArc.h"
#include "startup/FileCartelle.h"
#include "startup/modGenerale.h"

namespace {

bool CarattereAmmesso(QChar c) {
    const QChar m = c.toUpper();
    if (m >= QLatin1Char('A') && m <= QLatin1Char('Z')) return true;
    if (m >= QLatin1Char('0') && m <= QLatin1Char('9')) return true;
    return QStringLiteral("()-_+ []").contains(m);
}

}  // namespace

QString ChiediNomeArchivio(const QString& cartella, const QString& etichetta,
                           const QString& proposta, const QString& estensione) {
    for (;;) {
        QString nome = ChiediTesto(etichetta, proposta, 30).trimmed();
        if (nome.isEmpty()) return QString();
        if (!estensione.isEmpty() && nome.endsWith(estensione, Qt::CaseSensitive))
            nome.chop(estensione.size());
        bool valido = !nome.trimmed().isEmpty();
        for (QChar c : nome) valido = valido && CarattereAmmesso(c);
        if (!valido) {
            Messaggio(QStringLiteral("Nome dell'archivio non valido: può contenere solo lettere e "
                                     "numeri. L'estensione '") +
                          estensione + QStringLiteral("' viene aggiunta automaticamente."),
                      0);
            continue;
        }
        nome += estensione;
        if (EsisteFile(PercorsoConBarra(cartella) + nome)) {
            Messaggio(QStringLiteral("Nome archivio già esistente!"), 0);
            continue;
        }
        return nome;
    }
}
