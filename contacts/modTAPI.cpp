/*
 * Places voice calls through the Windows line interface and follows them to their end.
 * InizializzaTAPI registers and opens a line, EseguiChiamata dials on it, and from then on
 * CallbackLinea drives the rest: it writes each known state to the status label and, once the call
 * is idle, releases the call, closes the line and ends the registration. All steps share the
 * handles in the single TStatoTAPI, so one call at a time is followed. Exceptions are turned into
 * texts by Guasto instead of reaching the caller.
 */
#include "contacts/modTAPI.h"

#include <QHash>

#include "platform/errore.h"
#include "startup/modGenerale.h"

using namespace win::tapi;

namespace {

win::Telefonia& T() { return win::Telefonia::Corrente(); }

const QString kNessunaConfigurazione =
    QStringLiteral("Errore di accesso alla configurazione TAPI del modem!");

// Result codes 0x80000001 to 0x8000005C: the Italian texts, then the
// constant names in code order over the codes left (0x80000004 and
// 0x80000031 are unassigned), then the two failures of the desktop's
// telephone program in place of their names.
const QHash<quint32, QString>& Testi() {
    // Built once, on first use, and shared by later lookups.
    static const QHash<quint32, QString> testi = [] {
        QHash<quint32, QString> t;
        const QString impegnata = QStringLiteral("Linea attualmente impegnata da un altro processo.");
        const QString incompatibile = QStringLiteral(
            "Supporto telefonico TAPI di Windows incompatibile con quello richiesto!");
        const QString collegati =
            QStringLiteral("Impossibile trovare un modem o un telefono collegati.");
        t[0x80000001] = QStringLiteral("Linea attualmente allocata da un altro processo.");
        t[0x80000002] = collegati;
        t[0x80000005] = impegnata;
        t[0x8000000C] = incompatibile;
        t[0x8000000D] = incompatibile;
        t[0x8000000E] = QStringLiteral("File TELEPHON.INI non trovato o corrotto!");
        t[0x8000000F] = impegnata;
        t[0x80000014] = QStringLiteral("Impossibile trovare un modem o un telefono nel sistema.");
        t[0x80000023] = QStringLiteral(
            "La linea TAPI non utilizza un dispositivo adatto alla connessine telefonica.");
        t[0x8000002B] = collegati;
        t[0x8000002C] = QStringLiteral("La linea è attualmente utilizzata da un altro processo.");
        t[0x80000042] = QStringLiteral("Il dispositivo di linea non è valido.");
        t[0x80000043] = QStringLiteral(
            "Non può essere trovato il file TAPIADDR.DLL oppure alcuni componenti TAPI di "
            "Windows non sono presenti o sono corrotti.");
        static const char* const nomi[] = {
            "BEARERMODEUNAVAIL", "COMPLETIONOVERRUN", "CONFERENCEFULL", "DIALBILLING",
            "DIALDIALTONE", "DIALPROMPT", "DIALQUIET", "INVALADDRESS", "INVALADDRESSID",
            "INVALADDRESSMODE", "INVALADDRESSSTATE", "INVALAPPNAME", "INVALBEARERMODE",
            "INVALCALLCOMPLMODE", "INVALCALLHANDLE", "INVALCALLPARAMS", "INVALCALLPRIVILEGE",
            "INVALCALLSELECT", "INVALCALLSTATE", "INVALCALLSTATELIST", "INVALCARD",
            "INVALCOMPLETIONID", "INVALCONFCALLHANDLE", "INVALCONSULTCALLHANDLE",
            "INVALCOUNTRYCODE", "INVALDEVICEHANDLE", "INVALDIALPARAMS", "INVALDIGITLIST",
            "INVALDIGITMODE", "INVALDIGITS", "INVALEXTVERSION", "INVALGROUPID", "INVALLOCATION",
            "INVALMEDIALIST", "INVALMEDIAMODE", "INVALMESSAGEID", "INVALPARAM", "INVALPARKID",
            "INVALPARKMODE", "INVALPOINTER", "INVALPRIVSELECT", "INVALRATE", "INVALREQUESTMODE",
            "INVALTERMINALID", "INVALTERMINALMODE", "INVALTIMEOUT", "INVALTONE", "INVALTONELIST",
            "INVALTONEMODE", "INVALTRANSFERMODE", "LINEMAPPERFAILED", "NOCONFERENCE", "NOMEM",
            "NOREQUEST", "NOTOWNER", "NOTREGISTERED", "OPERATIONFAILED", "OPERATIONUNAVAIL",
            "RATEUNAVAIL", "RESOURCEUNAVAIL", "REQUESTOVERRUN", "STRUCTURETOOSMALL",
            "TARGETNOTFOUND", "TARGETSELF", "UNINITIALIZED", "USERUSERINFOTOOBIG", "REINIT",
            "ADDRESSBLOCKED", "BILLINGREJECTED", "INVALFEATURE", "NOMULTIPLEINSTANCE",
            "INVALAGENTID", "INVALAGENTGROUP", "INVALPASSWORD", "INVALAGENTSTATE",
            "INVALAGENTACTIVITY", "DIALVOICEDETECT"};
        // The range holds 92 codes. Taking away the 2 unassigned ones and the 13 given a text
        // above leaves 77, one for each name. Adding or removing a text above shifts the names
        // unless the list changes with it.
        static_assert(std::size(nomi) == 77);
        size_t n = 0;
        // Names are dealt out in order to the codes still free: 0x80000001 and 0x80000002 have
        // texts, so the first name goes to 0x80000003, and after the skipped 4 and the filled 5
        // the second goes to 0x80000006.
        for (quint32 c = 0x80000001; c <= 0x8000005C; ++c) {
            if (t.contains(c) || c == 0x80000004 || c == 0x80000031) continue;
            t[c] = QStringLiteral("LINEERR_") + QString::fromLatin1(nomi[n++]);
        }
        // These two replace names already assigned, so they must follow the loop. Set earlier,
        // their codes would be skipped and the names after them would land on the wrong codes.
        t[quint32(OperationUnavail)] =
            QStringLiteral("Nessun programma del computer gestisce le chiamate telefoniche.");
        t[quint32(OperationFailed)] = QStringLiteral(
            "Il programma delle chiamate telefoniche non ha potuto comporre il numero.");
        return t;
    }();
    return testi;
}

// The label is held by a QPointer, which becomes null when its window is destroyed; a late call
// state then writes nothing.
void ScriviStato(const QString& testo) {
    if (EtichettaStato* s = StatoTAPI().ctlStatoTAPI) s->Testo(testo);
}

// A failure of an operation: the missing support is ERR53, anything else is
// reported.
QString Guasto() {
    // Reads the exception being handled, so Guasto may be called only from inside a catch block.
    const Errore e = ErroreCorrente();
    if (e.Number == LibreriaAssente) return ERR53;
    GestioneErrore(QStringLiteral("modTAPI"));
    return QStringLiteral("Errore ") + QString::number(e.Number);
}

}  // namespace

// The text is set before Change runs, so a handler that reads the label sees the new one. Writing
// the same text again does not run Change.
void EtichettaStato::Testo(const QString& testo) {
    if (testo == text()) return;
    setText(testo);
    if (Change) Change();
}

// The one state of the process, created on first use.
TStatoTAPI& StatoTAPI() {
    static TStatoTAPI s;
    return s;
}

// The signed code is read as unsigned to match the table's keys: -2147483643 becomes 0x80000005
// and the text ends in " [80000005]". A code that is not in the table, 0 included, gets the
// general configuration message.
QString TestoErroreTAPI(qint32 codice) {
    const quint32 c = quint32(codice);
    return Testi().value(c, kNessunaConfigurazione) + QStringLiteral(" [") +
           QString::number(c, 16).toUpper() + QLatin1Char(']');
}

QString InizializzaTAPI(EtichettaStato* stato) {
    TStatoTAPI& s = StatoTAPI();
    try {
        // A registration left open (a failed call, a closed window) goes
        // first, so that its line is free again.
        if (s.hLineApp != 0) TerminaTAPI();
        s.hLineApp = 0;
        s.NumDispositivi = 0;
        s.IDDispositivo = -1;
        // From here on the callback writes to this label; a null one makes the status writes do
        // nothing.
        s.ctlStatoTAPI = stato;
        qint32 codice = T().lineInitialize(s.hLineApp, CallbackLinea, QStringLiteral("TAPI OUT"),
                                           s.NumDispositivi);
        if (codice != 0)
            return QStringLiteral("Impossibile inizializzare TAPI: Err ") + TestoErroreTAPI(codice);
        // Stops at the first device that opens. If the first of two refuses the version and the
        // second opens, IDDispositivo becomes 1 and codice is 0, so the result is empty. If both
        // fail, the message is that of the second, the last one tried.
        for (quint32 d = 0; d < s.NumDispositivi; ++d) {
            quint32 estensione = 0;
            // Accepts interface versions 1.0 to 1.4, major number in the high word and minor in
            // the low one. The agreed version is kept because lineOpen and the dialing dialog need
            // it.
            codice = T().lineNegotiateAPIVersion(s.hLineApp, d, 0x00010000, 0x00010004,
                                                 s.VersioneAPI, estensione);
            if (codice < 0) continue;
            s.ParametriChiamata.DimensioneTotale() = 2160;
            // With no call privilege the line is opened for outgoing calls only; incoming ones are
            // left to other programs.
            codice = T().lineOpen(s.hLineApp, d, s.hLine, s.VersioneAPI, 0, 0,
                                  LINECALLPRIVILEGE_NONE, LINEMEDIAMODE_DATAMODEM,
                                  s.ParametriChiamata);
            if (codice == 0) {
                s.IDDispositivo = qint32(d);
                break;
            }
        }
        return codice != 0 ? TestoErroreTAPI(codice) : QString();
    } catch (...) {
        return Guasto();
    }
}

// Needs the line opened by InizializzaTAPI. An empty text means only that the request was
// accepted, or that the number was blank and nothing was dialled; how the call goes is learned
// through CallbackLinea.
QString EseguiChiamata(const QString& numero) {
    if (numero.trimmed().isEmpty()) return QString();
    TStatoTAPI& s = StatoTAPI();
    try {
        // The line was opened for a data modem, but the call itself is a conversation, so the
        // shared parameters are switched just before dialling.
        s.ParametriChiamata.ModoMedia() = LINEMEDIAMODE_INTERACTIVEVOICE;
        const qint32 codice = T().lineMakeCall(s.hLine, s.hCall, numero, 0, s.ParametriChiamata);
        // Line requests that finish later return a positive request number, so only a negative
        // value is a failure. The calls that finish at once are tested against 0 instead.
        return codice < 0 ? TestoErroreTAPI(codice) : QString();
    } catch (...) {
        return Guasto();
    }
}

// Asks for the call to be hung up. The line is not closed here: that happens when the callback
// receives the idle state. If the request fails the status line is cleared, and the result is
// empty in either case.
QString InterrompiChiamata() {
    TStatoTAPI& s = StatoTAPI();
    try {
        if (T().lineDrop(s.hCall, QByteArray()) < 0) ScriviStato(QString());
    } catch (...) {
        ScriviStato(QString());  // no support, so no call either
    }
    s.IDDispositivo = -1;
    return QString();
}

QString RilasciaChiamata() {
    try {
        const qint32 codice = T().lineDeallocateCall(StatoTAPI().hCall);
        return codice != 0 ? TestoErroreTAPI(codice) : QString();
    } catch (...) {
        return Guasto();
    }
}

QString ChiudiLinea() {
    TStatoTAPI& s = StatoTAPI();
    try {
        const qint32 codice = T().lineClose(s.hLine);
        if (codice != 0) return TestoErroreTAPI(codice);
        // Reset only after a successful close; a failed one keeps the device number.
        s.IDDispositivo = -1;
        return QString();
    } catch (...) {
        return Guasto();
    }
}

// The handle is cleared on both paths, so the next InizializzaTAPI does not try to end the same
// registration again.
QString TerminaTAPI() {
    TStatoTAPI& s = StatoTAPI();
    try {
        T().lineShutdown(s.hLineApp);
    } catch (...) {
        s.hLineApp = 0;
        return Guasto();
    }
    s.hLineApp = 0;
    return QString();
}

// Opens a line just for the dialog, without a status label, and closes it again after a successful
// return.
QString DialogoTAPI(bool bComposizione, QWidget* proprietario) {
    const QString r = InizializzaTAPI(nullptr);
    if (!r.isEmpty()) return r;
    TStatoTAPI& s = StatoTAPI();
    qint32 codice = 0;
    bool riuscita = true;
    try {
        codice = bComposizione
                     ? T().lineTranslateDialog(s.hLineApp, quint32(s.IDDispositivo),
                                               s.VersioneAPI, proprietario, QString())
                     : T().lineConfigDialog(quint32(s.IDDispositivo), proprietario,
                                            QStringLiteral("tapi/phone"));
    } catch (...) {
        riuscita = false;
        // An exception is reported through code 0, which has no entry in the table and so gives
        // the general configuration message followed by " [0]".
        codice = 0;
    }
    if (codice != 0 || !riuscita) return TestoErroreTAPI(codice);
    ChiudiLinea();
    TerminaTAPI();
    return QString();
}

// The call's progress into the status line. The message arrives queued, so
// a window event can never run inside it.
void CallbackLinea(quint32, quint32 messaggio, quint32, quint32 param1, quint32, quint32) {
    try {
        if (messaggio == LINE_CALLSTATE) {
            switch (param1) {
            // The order matters: the call is released while its line is open, the line is closed
            // while the registration exists, and the registration goes last. The status line is
            // cleared at the end.
            case LINECALLSTATE_IDLE:
                RilasciaChiamata();
                ChiudiLinea();
                TerminaTAPI();
                ScriviStato(QString());
                break;
            case LINECALLSTATE_DIALTONE:
                ScriviStato(QStringLiteral("Ricerca tono linea libera"));
                break;
            case LINECALLSTATE_DIALING: ScriviStato(QStringLiteral("Composizione in corso...")); break;
            case LINECALLSTATE_PROCEEDING: ScriviStato(QStringLiteral("Attesa risposta...")); break;
            case LINECALLSTATE_CONNECTED:
                ScriviStato(QStringLiteral("Connessione avvenuta: sollevare il ricevitore"));
                break;
            case LINECALLSTATE_DISCONNECTED:
                ScriviStato(QStringLiteral("Disconnessione."));
                InterrompiChiamata();
                break;
            case LINECALLSTATE_BUSY:
                ScriviStato(QStringLiteral("Occupato."));
                InterrompiChiamata();
                break;
            default: InterrompiChiamata(); break;
            }
        }
        if (EtichettaStato* s = StatoTAPI().ctlStatoTAPI) s->repaint();
    } catch (...) {
        // The returned text has no receiver here; the call is made for its report. Nothing may be
        // thrown back into the telephony code.
        Guasto();
    }
}

// For example "+39 (06) 12-34" gives "+39061234". The explicit range leaves out the digits of
// other scripts, which QChar::isDigit would accept. A text with nothing to dial gives an empty
// result.
QString CifreComponibili(const QString& numero) {
    QString r;
    for (const QChar c : numero)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
            c == QLatin1Char('*') || c == QLatin1Char('#'))
            r += c;
    return r;
}
