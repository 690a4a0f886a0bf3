#pragma once
// The message boxes: MostraMessaggio, the one way of the program's boxes,
// and its forms (Messaggio, Avviso, MessaggioSemplice, DomandaSemplice,
// RifiutaValore); ChiediTesto, the input box. startup/modGenerale.h, which
// every window includes, brings them in with the error report.

#include <QString>
#include <functional>

#include "platform/win/Interfaccia.h"

class QWidget;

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
