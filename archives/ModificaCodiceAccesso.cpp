// Setting, changing or removing the access code of the open archive: the
// file is encrypted anew under the new code.
#include <QLabel>
#include <QLineEdit>

#include "archives/ModificaCodiceAccesso.h"
#include "archives/frmManArcAskPwd.h"
#include "startup/FileCartelle.h"
#include "startup/modGenerale.h"

namespace {

// Shows the prompt with the label; the typed text in upper case, and
// whether "Conferma" closed it.
QString Chiedi(const QString& etichetta, bool* confermato = nullptr) {
    frmManArcAskPwd& f = frmManArcAskPwd::Istanza();
    f.txtCodice->clear();
    f.lblDesc->setText(etichetta);
    f.exec();
    if (confermato) *confermato = f.Confermato;
    return f.txtCodice->text().toUpper();
}

}  // namespace

void ModificaCodiceAccesso(jet::DatabasePtr& db, QString& percorso, QString& codice) {
    const QString nome = NomeFile(percorso);
    try {
        // Nothing is asked about a file another program has moved away or
        // replaced: the change would be refused at the end.
        db->VerificaPercorso();
        if (!codice.isEmpty()) {
            const QString attuale =
                Chiedi(QStringLiteral("Digitare il codice di accesso attualmente in uso per "
                                      "l'archivio ") +
                       nome);
            if (attuale != codice) {
                Avviso(QStringLiteral("Codice d'accesso errato!"));
                frmManArcAskPwd::Scarica();
                return;
            }
        }
        if (Messaggio(QStringLiteral("Ora sarà richiesto di inserire per due volte il nuovo codice "
                                     "d'accesso (rappresentato da una sequenza di asterischi per "
                                     "motivi di sicurezza). Se alla prima richiesta si inserisce "
                                     "un codice vuoto, si disabilita il controllo di ingresso.") +
                          QStringLiteral("\r\r") +
                          QStringLiteral("ATTENZIONE: SE SI DIMENTICA IL CODICE D'ACCESSO IL "
                                         "CORRENTE ARCHIVIO DIVENTA INUTILIZZABILE! VUOI VERAMENTE "
                                         "MODIFICARLO?"),
                      TipoMessaggio::Domanda) != RispostaMessaggio::Si) {
            frmManArcAskPwd::Scarica();
            return;
        }
        bool confermato = false;
        const QString nuovo =
            Chiedi(QStringLiteral("Digitare il nuovo codice d'accesso dell'archivio ") + nome,
                   &confermato);
        // Only an empty code confirmed with "Conferma" removes the code; the
        // close box changes nothing.
        if (!confermato) {
            frmManArcAskPwd::Scarica();
            return;
        }
        if (!nuovo.isEmpty()) {
            const QString conferma = Chiedi(QStringLiteral("Ridigitare il codice per confermare"));
            if (conferma != nuovo) {
                Avviso(
                    QStringLiteral("I due codici non coincidono: codice d'accesso non "
                                   "modificato!"));
                frmManArcAskPwd::Scarica();
                return;
            }
        }
        db->NewPassword(codice, nuovo);
        codice = nuovo;
        frmManArcAskPwd::Scarica();
        if (nuovo.isEmpty()) Avviso(QStringLiteral("Codice d'accesso disabilitato!"));
    } catch (...) {
        GestioneErrore(QStringLiteral("ModificaCodiceAccesso!ModificaCodiceAccesso"));
        frmManArcAskPwd::Scarica();
    }
}
