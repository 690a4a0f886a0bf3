#pragma once
// The one way out to the user and the desktop: every message box, input box,
// file dialog, "open with the associated program", "open address", the clock,
// the beep and the clipboard go through the current Interfaccia. The
// program runs on InterfacciaQt (InterfacciaQt.h); tests install a script (tests/support/
// copione.h) that answers from a queue and records every call, so no modal box
// ever waits for a person during a test run.
//
// Adding an operation: declare it here as a pure virtual, give it its real
// body in InterfacciaQt (InterfacciaQt.cpp or a file of its own), and its
// scripted body in Copione, going through Copione::Risposta so the call is
// recorded and fails the test when no answer was queued.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QMimeData;
class QPrinter;

namespace win {

enum class Icona { Nessuna, Critica, Domanda, Esclamazione, Informazione };
// SiNoPredefinitoNo: Yes and No, with Enter and Esc on No (the answer that
// changes nothing).
enum class Pulsanti { OK, OKAnnulla, SiNo, SiNoAnnulla, SiNoPredefinitoNo };
enum class Pulsante { OK, Annulla, Si, No };

// A file dialog: title, starting folder, proposed name, filters in the form
// "Descrizione|*.zoq|Tutti i file|*.*" and the 1-based filter shown first.
struct DialogoFile {
    QString Titolo;
    QString Cartella;
    QString NomeFile;
    QString Filtri;
    int IndiceFiltro = 1;
};

// Result codes of ApriDocumento, as a shell reports them: above 32 is
// success, the rest name the failure.
namespace apertura {
constexpr int Riuscita = 33;
constexpr int FileNonTrovato = 2;
constexpr int AccessoNegato = 5;
constexpr int NessunaAssociazione = 31;
constexpr int Fallita = 0;
}  // namespace apertura

// Result of ApriIndirizzo.
enum class EsitoIndirizzo { Aperto, NessunProgramma, Fallito };

class Interfaccia {
public:
    virtual ~Interfaccia() = default;

    // The interface in use: the one installed last, else the real one.
    static Interfaccia& Corrente();
    // Installs an interface (not owned); nullptr goes back to the real one.
    // Returns the one that was installed before.
    static Interfaccia* Installa(Interfaccia* nuova);

    // A modal message box; CR, CR LF and LF in the text are line breaks.
    // The box comes to the front and takes the focus.
    virtual Pulsante MsgBox(const QString& testo, const QString& titolo, Icona icona,
                            Pulsanti pulsanti) = 0;

    // The one-line input box. `finestra` shows the program's own input window
    // and returns its text; a script answers in its place.
    virtual QString ChiediTesto(const QString& domanda, const QString& proposta, int lunghezza,
                                const std::function<QString()>& finestra) = 0;

    // File dialogs: the chosen path, "" when cancelled.
    virtual QString ApriFile(const DialogoFile& dialogo) = 0;
    virtual QString SalvaFile(const DialogoFile& dialogo) = 0;

    // Opens a document with the program associated with its type; one of
    // the apertura codes.
    virtual int ApriDocumento(const QString& percorso) = 0;
    // Opens an address (http, https, mailto, tel) with the desktop's program;
    // NessunProgramma when the desktop has no opener, or, for an address
    // other than a web page's, no program of its own for the scheme.
    virtual EsitoIndirizzo ApriIndirizzo(const QUrl& indirizzo) = 0;

    // The clock: today's date and time.
    virtual QDateTime Adesso() = 0;
    QDate Oggi() { return Adesso().date(); }

    virtual void Beep() = 0;

    // The clipboard: what it holds (nullptr: nothing), and a new content,
    // which it takes over, in every format the data has.
    virtual const QMimeData* Appunti() = 0;
    virtual void ImpostaAppunti(QMimeData* dati) = 0;

    // Printing. The current printer that previews and prints use (the
    // system's default until the set-up dialog chooses another); nullptr,
    // with the reason in motivo, when there is none.
    virtual QPrinter* StampanteCorrente(QString& motivo) = 0;
    // The printer set-up dialog, with its own title when one is given (else
    // "Selezione stampante") and the button "Seleziona"; true when a printer
    // was chosen.
    virtual bool ImpostaStampante(const QString& titolo) = 0;
    // The print preview of a document on a printer; disegna draws every
    // page on the printer it is given. Returns when the preview is closed.
    virtual void AnteprimaStampa(QPrinter& stampante,
                                 const std::function<void(QPrinter*)>& disegna) = 0;
};

}  // namespace win
