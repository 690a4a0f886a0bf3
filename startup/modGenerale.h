#pragma once
// General procedures every window and module uses: the error report, and
// with it the message boxes (one way, MostraMessaggio) and the input box,
// declared in startup/Messaggi.h; the wait scope of long work with them
// (platform/win/Clessidra.h), whose input rule the boxes keep.

#include <QString>
#include <functional>

#include "platform/ErroriSistema.h"
#include "platform/errore.h"
#include "platform/win/Clessidra.h"
#include "platform/win/Interfaccia.h"
#include "startup/Messaggi.h"

class QWidget;

// The error report, called first in every error handler (a catch block): it
// reads the exception being handled, as the pending error, and shows it with
// the procedure text ("SalvaRec!SalvaRec"). Nothing is shown for number 0.
// An archive that another user's write kept locked beyond the wait (3218)
// gets TestoArchivioOccupato, one whose file was moved away from under it
// (3025) TestoArchivioSpostato, as warnings.
// While a write transaction is open anywhere (jet::ScrittureAperte) the
// report waits and comes up right after the outermost write has ended.
void GestioneErrore(const QString& procedura = QString());
// The same for an error already caught by value.
void GestioneErrore(const Errore& errore, const QString& procedura = QString());
// The same with the cause told in the caller's words (parole), which stand
// first, followed by the number and the procedure.
void GestioneErrore(const Errore& errore, const QString& procedura, const QString& parole);

// The number and description of the exception being handled: Errore as it
// is, other exceptions as an internal error.
Errore ErroreCorrente();

// The text of the report, CR standing for one carriage return.
QString TestoGestioneErrore(long numero, const QString& descrizione, const QString& procedura);
// The report of an error: for a failure of the system the user can mend (a
// full disk, a folder that cannot be written... platform/ErroriSistema.h) its
// words first, naming the user's file, then the number and the procedure;
// else the text above.
QString TestoGestioneErrore(const Errore& errore, const QString& procedura);
// The report of a cause told in words: parole, then the number and the
// procedure.
QString TestoRapporto(const QString& parole, long numero, const QString& procedura);

// Who shows the report: by default the critical box "Vobra Fintello 5"
// (MostraMessaggio; standard error when the program has no windows). A
// segnalatore of one's own gets the error in words (TestoErrore) as its
// description.
using SegnalatoreErrori =
    std::function<void(long numero, const QString& descrizione, const QString& procedura)>;
void ImpostaSegnalatoreErrori(SegnalatoreErrori segnalatore);  // empty restores the default
// Run before the report is shown (start-up closes its splash window here).
void ImpostaPrimaDelRapporto(std::function<void()> azione);

// What the user is told of work refused because another user's write held
// the archive for longer than the program waits.
inline const QString TestoArchivioOccupato = QStringLiteral(
    "Impossibile completare l'operazione: l'archivio è in uso da parte di un altro programma "
    "o utente. Riprovare tra qualche istante.");

// What the user is told of a write refused because the archive's file was
// moved, renamed or deleted under the open archive.
inline const QString TestoArchivioSpostato = QStringLiteral(
    "Impossibile completare l'operazione: il file dell'archivio è stato spostato, rinominato o "
    "eliminato da un altro programma. Nulla è stato salvato: quanto digitato resta sullo "
    "schermo.");
