/*
 * Hands files and addresses to the desktop through win::Interfaccia and turns a failure into a
 * message for the user. A file goes straight out and its numeric result is judged afterwards,
 * while an address must first pass a check of its scheme, so a refused one never reaches the
 * desktop. Starting a program is the exception: it shows nothing and leaves the report to its
 * caller.
 */
#include "startup/AperturaProgrammi.h"

#include <QUrl>

#include "platform/win/Interfaccia.h"
#include "platform/win/Programmi.h"
#include "startup/modGenerale.h"

namespace {

QString testoApertura(int codice) {
    switch (codice) {
        case 2:
            return QStringLiteral("File non trovato!");
        case 3:
            return QStringLiteral("Percorso non trovato");
        case 5:
            return QStringLiteral("Accesso negato");
        case 8:
            return QStringLiteral("Out of memory");
        case 11:
            return QStringLiteral("Invalid EXE file or error in EXE image");
        case 26:
            return QStringLiteral("Errore di condivisione");
        case 27:
            return QStringLiteral("Associazione file incompleto o invalida");
        case 28:
            return QStringLiteral("DDE Time out");
        case 29:
            return QStringLiteral("DDE transaction failed");
        case 30:
            return QStringLiteral("DDE busy");
        case 31:
            return QStringLiteral(
                "Nessuna associazione per l'estensione del file: potrebbe non essere installata "
                "l'applicazione necessaria ad aprire il file!");
        case 32:
            return QStringLiteral("DLL not found");
        // A code without a case of its own, 0 or 10 for example, ends here, so the message is
        // never empty.
        default:
            return QStringLiteral("Errore sconosciuto");
    }
}

void avvisoInternet(const QString& testo) {
    MostraMessaggio(testo, {.icona = win::Icona::Esclamazione});
}

}  // namespace

bool ApriDocumento(const QString& percorso) {
    const int codice = win::Interfaccia::Corrente().ApriDocumento(percorso);
    // The codes follow the ShellExecute convention, where success is a value above 32: 33 returns
    // true, while 32 is still a failure and has its own text above.
    if (codice > 32) return true;
    Avviso(testoApertura(codice));
    return false;
}

namespace {

void apriIndirizzo(const QString& indirizzo, bool soloWeb) {
    // Strict parsing makes a malformed address invalid instead of repairing it. The trim comes
    // first because blanks around a pasted address would otherwise fail that parse.
    const QUrl url(indirizzo.trimmed(), QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    const bool web = schema == QLatin1String("http") || schema == QLatin1String("https");
    // Only listed schemes pass. A mailto address is accepted from ApriURL and refused from
    // ApriPaginaWeb; a file address, or one typed without a scheme, is refused from both.
    const bool ammesso = url.isValid() && (web || (!soloWeb && (schema == QLatin1String("mailto") ||
                                                                schema == QLatin1String("tel"))));
    if (!ammesso) {
        avvisoInternet(QStringLiteral("Errore collegamento internet: pagina Web non aperta!"));
        return;
    }
    switch (win::Interfaccia::Corrente().ApriIndirizzo(url)) {
        case win::EsitoIndirizzo::Aperto:
            break;
        case win::EsitoIndirizzo::NessunProgramma:
            avvisoInternet(QStringLiteral("Browser internet predefinito non trovato!"));
            break;
        case win::EsitoIndirizzo::Fallito:
            avvisoInternet(QStringLiteral("Errore collegamento internet: pagina Web non aperta!"));
            break;
    }
}

}  // namespace

void ApriURL(const QString& indirizzo) { apriIndirizzo(indirizzo, false); }

void ApriPaginaWeb(const QString& indirizzo) { apriIndirizzo(indirizzo, true); }

// 0 when it could not start, which the caller tells.
qint32 EseguiProgramma(const QString& programma, const QString& argomento) {
    return qint32(win::AvviaProgramma(programma, {argomento}));
}
