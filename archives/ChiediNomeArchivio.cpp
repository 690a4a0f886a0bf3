// The file name of a new archive: letters, digits and a few signs, the
// extension added, no existing file.
#include "archives/modManArc.h"
#include "startup/FileCartelle.h"
#include "startup/TestiUtili.h"
#include "startup/modGenerale.h"

bool NomeArchivioValido(const QString& nome) {
    if (nome.trimmed().isEmpty()) return false;
    for (QChar c : nome) {
        // Accented letters are letters ("Casa città"); separators of paths,
        // control characters and every other sign are refused.
        const bool ammesso = !LetteraBase(c).isNull() ||
                             (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                             QStringLiteral("()-_+ []").contains(c);
        if (!ammesso) return false;
    }
    return true;
}

QString ChiediNomeArchivio(const QString& cartella, const QString& etichetta,
                           const QString& proposta, const QString& estensione) {
    QString nome;
    // A blank answer leaves, as an empty one.
    const QString preso = ChiediFinoAPreso(
        proposta, [&](const QString& testo) { return ChiediTesto(etichetta, testo, 30).trimmed(); },
        [&](const QString& risposta) {
            // One form of each accented letter, whichever the keyboard sent.
            nome = risposta.normalized(QString::NormalizationForm_C);
            if (!estensione.isEmpty() && nome.endsWith(estensione, Qt::CaseSensitive))
                nome.chop(estensione.size());
            if (!NomeArchivioValido(nome)) {
                Avviso(QStringLiteral("Nome dell'archivio non valido: può contenere solo "
                                      "lettere e numeri. L'estensione '") +
                       estensione + QStringLiteral("' viene aggiunta automaticamente."));
                return false;
            }
            nome += estensione;
            if (EsisteFile(PercorsoConBarra(cartella) + nome)) {
                Avviso(QStringLiteral("Nome archivio già esistente!"));
                return false;
            }
            return true;
        });
    return preso.isEmpty() ? QString() : nome;
}
