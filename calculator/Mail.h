#pragma once
// Mail through the user's mail program.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>

// A mail that could not be handed to the mail program.
class EMapiError : public std::exception {
public:
    explicit EMapiError(const QString& messaggio);
    const char* what() const noexcept override { return testo.constData(); }
    QString Messaggio;

private:
    QByteArray testo;
};
// Opens a new message in the user's mail program for the user to complete:
// indirizzo as recipient when given, oggetto, testo with CR LF line breaks.
// A failure raises EMapiError, shown as one error box when mostra_errori.
// Files cannot travel in the mail address: any attachment is a failure.
void Invia_Mail(const QString& nome, const QString& indirizzo, const QString& oggetto,
                const QString& testo, const QStringList& allegati, bool mostra_errori);
// One attachment path, none when empty.
void Invia_Mail_Semplice(const QString& nome, const QString& indirizzo, const QString& oggetto,
                         const QString& testo, const QString& allegato, bool mostra_errori);
