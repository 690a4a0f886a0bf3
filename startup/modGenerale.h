#pragma once
// General procedures every window and module uses: the error report, the
// message boxes (one way, MostraMessaggio) and the input box; the wait scope
// of long work with them (platform/win/Clessidra.h), whose input rule the
// boxes keep.

#include <QString>
#include <functional>

#include "platform/ErroriSistema.h"
#include "platform/errore.h"
#include "platform/win/Clessidra.h"
#include "platform/win/Interfaccia.h"

class QWidget;

// The error report, called first in every error handler (a catch block): it
// reads the exception being handled, as the pending error, and shows it with
// the procedure text ("modMov!SalvaRec"). Nothing is shown for number 0.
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

// The program's title, on boxes without a title of their own.
inline const QString TitoloProgramma = QStringLiteral("Vobra Fintello 5");

// How a box looks: its icon, its buttons, its title and, with a help topic,
// the program's own box with "Maggiori informazioni" beside its one button
// (frmMsgBoxHelp, which shows no icon), opening that topic.
struct FormaMessaggio {
    win::Icona icona = win::Icona::Nessuna;
    win::Pulsanti pulsanti = win::Pulsanti::OK;
    QString titolo = TitoloProgramma;
    short aiuto = 0;
};

// The one way the program tells the user something: every box goes through
// here, and through the seam (win::Interfaccia) to the screen, the help box
// (the program's own window) excepted. Before it
// shows, the hourglass goes, whoever set it. A box that only reports (OK
// alone, or the help box) waits, as the error report does, while a write
// transaction is open (jet::DopoLeScritture): it comes up right after the
// outermost write has ended, and the answer is OK at once. A question is
// asked at once. The answer: the button pressed.
win::Pulsante MostraMessaggio(const QString& testo, const FormaMessaggio& forma = {});

// The kinds of Messaggio's box, all titled "Attenzione!".
enum class TipoMessaggio : short {
    Avviso = 0,              // exclamation, OK
    DomandaAnnullabile = 1,  // question, Yes/No/Cancel
    Domanda = 2,             // question, Yes/No
    SenzaIcona = 3,          // no icon, OK
};
// Its answer.
enum class RispostaMessaggio : short { OK = -1, No = 0, Si = 1, Annulla = 2 };

// A box of one of the kinds, through MostraMessaggio.
RispostaMessaggio Messaggio(const QString& testo, TipoMessaggio tipo);
// The plain warning: Messaggio of kind Avviso.
void Avviso(const QString& testo);
// The plain box: OK only, no icon, the program's title.
void MessaggioSemplice(const QString& testo);
// Its Yes/No form: true for Yes.
bool DomandaSemplice(const QString& testo);
// A value refused in a box: the warning (Avviso), then the box has the
// keyboard with its whole text selected (win::RiprendiCasella). False, for
// the checks that return it.
bool RifiutaValore(const QString& testo, QWidget* casella);
// The one-line input box frmAsk: the text when confirmed, "" when cancelled
// or closed. lunghezza is the most characters the box accepts.
QString ChiediTesto(const QString& domanda, const QString& proposta, short lunghezza);
// A prompt asked until what is typed is taken: chiedi shows the prompt
// starting with a text and gives its answer ("" when it was left), prendi
// takes an answer or refuses it after its own message (false). The first
// prompt starts with proposta; a refused answer is asked again as it was
// typed, for the user to correct it. The answer taken, "" when left.
QString ChiediFinoAPreso(const QString& proposta,
                         const std::function<QString(const QString& testo)>& chiedi,
                         const std::function<bool(const QString& risposta)>& prendi);
