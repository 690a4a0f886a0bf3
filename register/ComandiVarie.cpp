// The commands of the Various, Tools and Help menus that need no window of
// another subsystem: reorganisation, deletion of every transaction, the
// update, the desktop calculator, the agenda on a day, the help and the web
// pages.
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include "archives/frmManArcAskPwd.h"
#include "archives/frmVarRiorganizzazione.h"
#include "platform/grid/F1Book.h"
#include "platform/help/cHtmlHelp.h"
#include "platform/jet/jet.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/Programmi.h"
#include "register/Aperture.h"
#include "register/CelleRegistro.h"
#include "register/ChiaviGriglia.h"
#include "register/ColonneGriglia.h"
#include "register/ComandiFinestre.h"
#include "register/ComandiVarie.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/AperturaProgrammi.h"
#include "startup/AvviaRiorganizzazione.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/modGenerale.h"
#include "startup/modIni.h"
#include "startup/modUtil.h"

namespace {

// Runs menu commands as free functions that share the main window, reached through F(), and the
// open archive in DatiArchivio(). The commands that work on the archive's totals and transactions,
// or close the program, first call CommitRiga and stop when it returns false; the calculator,
// agenda and help commands leave the row being edited alone. After a reorganisation or a deletion
// the grid is reloaded, since its cells are a copy that would otherwise keep showing the old rows.
frmMain& F() { return frmMain::Istanza(); }

// IniLeggiStr is given no section, so IniSezione has to select it first; predefinito goes along as
// the fallback address.
QString IndirizzoApplicazione(const char* chiave, const char* predefinito) {
    IniSezione(QStringLiteral("Application"));
    return IniLeggiStr(QString::fromLatin1(chiave), QString::fromLatin1(predefinito));
}

const QChar CR = QLatin1Char('\r');

}  // namespace

void mnuRicTotali_Click() {
    try {
        if (!CommitRiga()) return;
        frmVarRiorganizzazione& f = frmVarRiorganizzazione::Istanza();
        MostraModale(&f, &F());
        // The dialog's outcome is not looked at: the grid is reloaded however it was closed.
        RicaricaR();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuRicTotali_Click"));
    }
}

// Asks up to three times before touching T_Mov: a first question, the access code if the archive
// has one, and a last question. Any answer but Si, a cancelled code or a wrong one returns with
// the archive unchanged.
void mnuCancelMov_Click() {
    try {
        if (!CommitRiga()) return;
        TDatiArchivio& d = DatiArchivio();
        const QString domanda =
            QStringLiteral(
                "Ora si procederà alla cancellazione di tutti i movimenti presenti "
                "nell'archivio corrente. ") +
            QStringLiteral(
                " Questa operazione può essere utile se l'archivio corrente è il "
                "prodotto della duplicazione di un altro archivio ") +
            QStringLiteral(
                " e si vogliono mantenere le stesse tabelle ma non i dati dei "
                "movimenti.") +
            CR +
            QStringLiteral(
                "A scopo di verifica, prima di cancellare i movimenti si dovrà "
                "inserire l'eventuale codice di accesso dell'archivio corrente.") +
            CR + CR +
            QStringLiteral(
                "I movimenti cancellati non saranno più recuperabili: vuoi proseguire "
                "e cancellarli TUTTI?");
        if (Messaggio(domanda, TipoMessaggio::Domanda) != RispostaMessaggio::Si) return;

        // An archive with an empty access code skips the code dialog and goes straight to the last
        // question.
        if (!d.CodiceAccesso.isEmpty()) {
            frmManArcAskPwd& p = frmManArcAskPwd::Istanza();
            p.lblDesc->setText(
                QStringLiteral("Digitare il codice di accesso dell'archivio corrente"));
            p.exec();
            // Esc or the close box cancels: no code was given, none is wrong.
            const bool confermato = p.Confermato;
            // Both sides are upper-cased, so "abc1" matches a stored "ABC1". The answer and the
            // text are read before Scarica unloads the form; p is not used after it.
            const bool uguale = p.txtCodice->text().toUpper() == d.CodiceAccesso.toUpper();
            frmManArcAskPwd::Scarica();
            if (!confermato) return;
            if (!uguale) {
                Avviso(QStringLiteral("Codice d'accesso errato!"));
                return;
            }
        }

        if (Messaggio(QStringLiteral("Vuoi veramente cancellare tutti i movimenti?"),
                      TipoMessaggio::Domanda) != RispostaMessaggio::Si)
            return;

        // The deletion stands only with the rebuild of balances and totals
        // that follows it: one transaction for both.
        bool fatta = false;
        {
            win::Clessidra clessidra;
            // Lets Qt handle pending events, such as the repaint where the closed question stood,
            // before the long work blocks the event loop.
            QCoreApplication::processEvents();
            // No table refers to T_Mov: without the relations' checks the
            // engine empties it at once instead of row by row.
            jet::SenzaRelazioni senzaRelazioni(*d.DbArchivio);
            // Declared after senzaRelazioni and therefore destroyed before it: the transaction has
            // ended, committed or not, by the time the relations' guard is released.
            jet::Transazione transazione(*d.DbArchivio);
            d.DbArchivio->Execute(QStringLiteral("DELETE FROM T_Mov"));
            // When the rebuild returns false, Commit is not reached and fatta stays false, so the
            // deletion is not kept and no completion message is shown.
            if (AvviaRiorganizzazione(false)) {
                transazione.Commit();
                fatta = true;
            }
        }
        // Runs outside the block, once the transaction is over, and also after a failed rebuild,
        // so the grid shows what the archive really holds.
        RicaricaR();
        if (fatta) Avviso(QStringLiteral("Cancellazione movimenti terminata!"));
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuCancelMov_Click"));
        // The exception may have come after the grid and the archive diverged, so the sheet is
        // read again here too.
        F().FiltraLettura();
    }
}

void mnuVarieAutoUpdate_Click() {
    try {
        if (!CommitRiga()) return;
        const QString file = aperture::frmZumboAutoUpdate();
        // An empty path means there is no updater to run; the command ends without a message.
        if (file.isEmpty()) return;
        // The updater replaces the program: it gets the program folder and
        // the program ends, once it runs.
        if (EseguiProgramma(file, win::CartellaProgramma()) == 0) {
            // A result of 0 means the updater did not start, so the main window must stay open.
            Avviso(QStringLiteral("Impossibile avviare il programma di aggiornamento ") + file +
                   QStringLiteral("!"));
            return;
        }
        F().close();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuVarieAutoUpdate_Click"));
    }
}

// Brings back the calculator started earlier, if it still answers, and starts a new one otherwise.
// The process id kept in TaskCalcolatrice links one click to the next.
void mnuCalc_Click() {
    try {
        TDatiArchivio& d = DatiArchivio();
        const QString programma = aperture::Calcolatrice();
        // A value that is not a number converts to 0, which skips the activation and leads to a
        // fresh start.
        const qint64 pid = d.TaskCalcolatrice.toLongLong();
        if (pid != 0 && win::AttivaProgramma(pid, programma)) return;
        if (!QFileInfo(programma).isFile()) {
            Avviso(QStringLiteral("Impossibile avviare la calcolatrice: il programma ") +
                   programma + QStringLiteral(" non esiste!"));
            return;
        }
        d.TaskCalcolatrice = win::AvviaProgramma(programma, {});
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuCalc_Click"));
    }
}

void mnuAgenda_Click() {
    try {
        frmMain& f = F();
        // Today is the fallback, kept whenever the active row gives no usable day.
        QDate giorno = win::Interfaccia::Corrente().Oggi();
        const int riga = f.grd->RigaAttiva();
        // Only rows 1 to NrRigheMese hold transactions; the new-transaction line below them has no
        // day to take.
        if (riga >= 1 && riga <= NrRigheMese) {
            const double n = NumeroColonna(f.grd, riga, ChiaviGriglia::Giorno);
            // The day must be whole and exist in the shown month: with February 2023 shown, 28 is
            // taken, while 30, 12.5 or 0 leave today, so QDate never gets an invalid day.
            if (n >= 1 && n <= UltimoGiornoMese(Mostrato().Mese(), Mostrato().Anno()) &&
                n == int(n))
                giorno = QDate(Mostrato().Anno(), Mostrato().Mese(), int(n));
        }
        aperture::frmStrAgenda(giorno);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuAgenda_Click"));
    }
}

// Tries the local lesson window first and falls back to the web page. An Errore while opening it
// falls through to ApriURL; any other exception is reported and ends the command.
void mnuGuidaMultimediale_Click() {
    const QString pagina = IndirizzoApplicazione(
        "IndirizzoVideoLezioni", "https://www.vobra.example/software/zoq/filmati/index.asp");
    if (DatiArchivio().bMultimediaCDROM && aperture::frmGuidaVideo.Disponibile()) {
        try {
            aperture::frmGuidaVideo(0);
            return;
        } catch (const Errore&) {
            // A lesson window that cannot open leaves the lessons' web page.
        } catch (...) {
            GestioneErrore(QStringLiteral("frmMain!mnuGuidaMultimediale_Click"));
            return;
        }
    }
    // The lessons cannot be reached from here: their web page.
    ApriURL(pagina);
}

void mnuSommario_Click() { GuidaHtml().DisplayTOC(); }

void mnuHelpVobraWeb_Click() {
    ApriURL(IndirizzoApplicazione("IndirizzoWeb", "https://www.vobra.example/"));
}
