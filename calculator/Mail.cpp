// Mail through the user's mail program: a mailto: address handed to the
// desktop opens a new message for the user to complete and send.
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include "calculator/Global.h"
#include "calculator/Mail.h"
#include "calculator/Servizi.h"

EMapiError::EMapiError(const QString& messaggio)
    : Messaggio(messaggio), testo(messaggio.toUtf8()) {}

// The code of a message that could not go, as 8 hexadecimal digits.
static QString Codice_Errore(quint32 codice) {
    return QStringLiteral("MapiSendMail error ") +
           QString::number(codice, 16).toUpper().rightJustified(8, '0');
}

static QUrl Indirizzo_Mail(const QString& indirizzo, const QString& oggetto, const QString& testo) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    QString destinatario = indirizzo.trimmed();
    if (destinatario.startsWith(QLatin1String("SMTP:"), Qt::CaseInsensitive))
        destinatario.remove(0, 5);
    url.setPath(destinatario);  // a "?" or "&" in it stays part of the address
    QString corpo = testo;
    corpo.replace(QRegularExpression(QStringLiteral("\r\n|\r|\n")), QStringLiteral("\r\n"));
    QUrlQuery campi;
    campi.addQueryItem(QStringLiteral("subject"), oggetto);
    campi.addQueryItem(QStringLiteral("body"), corpo);
    url.setQuery(campi);
    return url;
}

void Invia_Mail(const QString& nome, const QString& indirizzo, const QString& oggetto,
                const QString& testo, const QStringList& allegati, bool mostra_errori) {
    Q_UNUSED(nome);  // a mailto: address carries no recipient name
    try {
        if (!allegati.isEmpty()) throw EMapiError(Codice_Errore(0x0B));
        if (!Servizi().Apri_Indirizzo(Indirizzo_Mail(indirizzo, oggetto, testo)))
            throw EMapiError(Codice_Errore(0x02));
    } catch (const EMapiError& e) {
        if (!mostra_errori) throw;
        Messaggio_Errore(
            QStringLiteral("Non è possibile inviare l'e-mail.\r\rProbabilmente non è possibile "
                           "trovare l'applicazione predefinita di gestione posta elettronica, "
                           "oppure questa non è configurata correttamente.     (") +
            e.Messaggio + ')');
    }
}

void Invia_Mail_Semplice(const QString& nome, const QString& indirizzo, const QString& oggetto,
                         const QString& testo, const QString& allegato, bool mostra_errori) {
    Invia_Mail(nome, indirizzo, oggetto, testo,
               allegato.isEmpty() ? QStringList() : QStringList{allegato}, mostra_errori);
}
