/*
 * Drives a modal two-page dialog that asks whether a newer program version exists, fetches a
 * signed statement and the updater it describes, and returns the updater's path. Carica reads the
 * settings, runs the dialog and takes FileAggiornamento, which stays empty unless
 * PreparaAggiornamento passes its last check. One click on the start button does the whole run
 * inside cmdAggiorna_Click, and each download goes through bGetFile and bGetFileHTTP. Between
 * steps, motivo_ carries the cause of a failed download to Fallito, and massimoDichiarato_ narrows
 * the size cap while the updater downloads. The timer tim moves the animation and also serves as
 * the flag of a running transfer, which closeEvent reads.
 */
#include "guide/frmZumboAutoUpdate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "guide/DichiarazioneAggiornamento.h"
#include "platform/FileSostitutivo.h"
#include "platform/net/Firma.h"
#include "platform/net/Scarica.h"
#include "platform/win/FileIni.h"
#include "platform/win/Interfaccia.h"
#include "startup/AperturaProgrammi.h"
#include "startup/CaricaImmagine.h"
#include "startup/FileCartelle.h"
#include "startup/Guida.h"
#include "startup/Pulsanti.h"
#include "startup/modGenerale.h"
#include "startup/modIni.h"

namespace {

using Unica = win::IstanzaUnica<frmZumboAutoUpdate>;

const QString kCrLf = QStringLiteral("\r\n");
// The section of zoq.ini that Carica reads and that PreparaAggiornamento writes back to; both must
// use the same one, or the record of the last download is never found.
const QString kSezione = QStringLiteral("VobraAutoUpdate");
const QString kManualeDefault = QStringLiteral("https://www.vobra.example/software/zoq/");

// The label belongs to genitore, so nobody deletes it. A bold one is a title, enlarged by 1.3: a
// 10 point font becomes 13 point.
QLabel* Testo(QWidget* genitore, const QString& testo, bool grassetto = false) {
    auto* l = new QLabel(testo, genitore);
    l->setWordWrap(true);
    if (grassetto) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        l->setFont(f);
    }
    return l;
}

// adjustSize gives the label the size of its picture. The three animation labels are in no layout,
// and tim_Timer uses the width of imgWorld to restart the movement.
QLabel* Immagine(QWidget* genitore, const char* nome, const QString& file) {
    auto* l = new QLabel(genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setPixmap(ImmagineProgramma(file));
    l->adjustSize();
    return l;
}

// The result of the removal is dropped, so a file that does not exist counts as done and callers
// need not test for it first.
void Elimina(const QString& file) { QFile::remove(file); }

// The downloaded updater takes its name only once it is on the disk (synced,
// renamed, the folder synced: platform/FileSostitutivo.h). The failure's
// text, naming the file; "" when it is there.
QString Conserva(const QString& scaricato, const QString& definitivo) {
    // Each step runs only if the one before returned 0, so definitivo is not replaced when the
    // sync failed. The error text names scaricato even when it was the rename that failed.
    int e = SincronizzaFile(scaricato);
    if (!e) e = RinominaSopra(scaricato, definitivo);
    return e ? TestoErrore(ErroreScrittura(e, scaricato)) : QString();
}

QString NonDisponibili() {
    return QStringLiteral("Dati di aggiornamento non disponibili. E' probabile che il server sia "
                          "sovraccarico oppure che ci siano temporanei problemi di rete.") +
           kCrLf + QStringLiteral("Si consiglia di riprovare in un altro momento.");
}

// Shared by two refusals: a statement that does not hold for this product and file, and an updater
// whose bytes do not match its statement.
QString FirmaNonValida() {
    return QStringLiteral("La firma del programma di aggiornamento non è valida: "
                          "l'aggiornamento non viene eseguito.");
}

// Used twice: early, from the minimum version in the unsigned reply, and again from the one in the
// signed statement.
QString TroppoVecchia() {
    return QStringLiteral("L'attuale versione è troppo vecchia e non supporta l'aggiornamento "
                          "automatico.") +
           kCrLf +
           QStringLiteral("Si consiglia di utilizzare la procedura di aggiornamento manuale.");
}

// The hour boundaries between two moments, as a count of clock hours.
qint64 OreTra(const QDateTime& a, const QDateTime& b) {
    // Cuts a moment to its local clock hour, then labels that date and hour as UTC so that
    // dividing by 3600 is exact. 10:59 and 11:01 are 1 apart though two minutes passed; 10:05 and
    // 12:55 are 2 apart.
    const auto ora = [](const QDateTime& t) {
        const QDateTime l = t.toLocalTime();
        return QDateTime(l.date(), QTime(l.time().hour(), 0), Qt::UTC).toSecsSinceEpoch() / 3600;
    };
    // The absolute value makes the order of the moments irrelevant: a file dated later than now is
    // judged by its distance as well.
    return qAbs(ora(a) - ora(b));
}

}  // namespace

// Sent to the server as VER, and the value both the reply and the signed statement are compared
// with. A release that leaves it unchanged would go on being offered itself as an update.
const QString frmZumboAutoUpdate::VersioneInterna = QStringLiteral("05.18.00");
// Sent as PROG and compared letter by letter with the product in the signed statement, so a change
// here makes statements signed for the old name fail.
const QString frmZumboAutoUpdate::NomeProdotto = QStringLiteral("Vobra Fintello");

// Builds both pages and connects the buttons. The starting state (page shown, buttons enabled,
// side picture) is set by Form_Load.
frmZumboAutoUpdate::frmZumboAutoUpdate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmZumboAutoUpdate"));
    setWindowTitle(QStringLiteral("Aggiornamento via internet"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setProperty("HelpContextID", 1);
    AttivaAiutoF1(this);

    Inet = new net::Scarica(this);
    Inet->CambioStato = [this](int s) { StateChanged(s); };
    tim = new QTimer(this);
    // Four ticks a second, each moving the data picture 5 pixels: 20 pixels a second.
    tim->setInterval(250);
    connect(tim, &QTimer::timeout, this, [this] { tim_Timer(); });

    imgBordo = new QLabel(this);
    imgBordo->setObjectName(QStringLiteral("imgBordo"));
    imgBordo->setFixedWidth(140);
    imgBordo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // Page 0: the start.
    panStep[0] = new QWidget(this);
    panStep[0]->setObjectName(QStringLiteral("panStep(0)"));
    cmdAggiorna = PulsanteEditor(panStep[0], "cmdAggiorna", QStringLiteral("&Avvia"));
    cmdManual = PulsanteEditor(panStep[0], "cmdManual", QStringLiteral("&Manuale"));
    {
        auto* l = new QVBoxLayout(panStep[0]);
        l->addWidget(Testo(panStep[0], QStringLiteral("Aggiornamento automatico"), true));
        l->addWidget(Testo(panStep[0], QStringLiteral("Vobra Fintello 5")));
        l->addSpacing(10);
        l->addWidget(Testo(panStep[0], QStringLiteral("Premi il pulsante AVVIA per aggiornare "
                                                      "automaticamente il programma usando la "
                                                      "connessione ad Internet.")));
        l->addWidget(cmdAggiorna, 0, Qt::AlignLeft);
        l->addSpacing(10);
        l->addWidget(Testo(panStep[0], QStringLiteral("Se hai dei problemi con l'aggiornamento "
                                                      "automatico, oppure preferisci gestire il "
                                                      "processo di aggiornamento, premi il "
                                                      "pulsante MANUALE.")));
        l->addWidget(cmdManual, 0, Qt::AlignLeft);
        l->addStretch();
    }

    // Page 1: the transfer.
    panStep[1] = new QWidget(this);
    panStep[1]->setObjectName(QStringLiteral("panStep(1)"));
    cmdAnnulla = PulsanteEditor(panStep[1], "cmdAnnulla", QStringLiteral("Annulla &trasferimento"));
    lblRecupero = Testo(panStep[1], QStringLiteral("Recupero informazioni ..."));
    lblTipoConnessione = Testo(panStep[1], QString());
    lblTipoConnessione->setObjectName(QStringLiteral("lblTipoConnessione"));
    lblStato = Testo(panStep[1], QStringLiteral(" Stato: "));
    lblStato->setObjectName(QStringLiteral("lblStato"));
    lblSave = Testo(panStep[1], QString());
    lblSave->setObjectName(QStringLiteral("lblSave"));
    // Stays hidden until PreparaAggiornamento has a target path to show.
    lblSave->hide();
    // The animation: the data picture travels from the world to the computer.
    auto* animazione = new QWidget(panStep[1]);
    // A fixed area without a layout: the pictures are placed by move, and a layout would put
    // imgDati back in its place.
    animazione->setFixedSize(300, 48);
    imgWorld = Immagine(animazione, "imgWorld", QStringLiteral("AUWorld.png"));
    imgDati = Immagine(animazione, "imgDati", QStringLiteral("AUDati.png"));
    imgComputer = Immagine(animazione, "imgComputer", QStringLiteral("AUComputer.png"));
    imgWorld->move(0, 0);
    imgComputer->move(300 - 40, 0);
    imgDati->move(40, 8);
    {
        auto* l = new QVBoxLayout(panStep[1]);
        l->addWidget(Testo(panStep[1], QStringLiteral("Trasferimento dei file necessari "
                                                      "all'aggiornamento dal server Internet "
                                                      "Vobra Soft al computer locale.")));
        l->addWidget(lblRecupero);
        l->addWidget(animazione, 0, Qt::AlignHCenter);
        l->addWidget(lblTipoConnessione);
        l->addWidget(lblStato);
        l->addWidget(lblSave);
        l->addStretch();
        l->addWidget(cmdAnnulla, 0, Qt::AlignLeft);
    }

    cmdEsci = PulsanteEditor(this, "cmdEsci", QStringLiteral("&Esci"));
    cmdAiuto = PulsanteEditor(this, "cmdAiuto", QStringLiteral("&Guida in linea"));
    // A one-pixel button that takes the focus only from code. The click handlers send the focus
    // here before their own button is hidden or disabled; otherwise Qt would hand it on to some
    // other control.
    cmdNull = new QPushButton(this);
    cmdNull->setObjectName(QStringLiteral("cmdNull"));
    cmdNull->setFlat(true);
    cmdNull->setFixedSize(1, 1);
    cmdNull->setFocusPolicy(Qt::NoFocus);

    auto* pagine = new QGridLayout;
    // Both pages share one grid cell, so MostraPannello switches between them by visibility alone.
    pagine->addWidget(panStep[0], 0, 0);
    pagine->addWidget(panStep[1], 0, 0);
    auto* destra = new QVBoxLayout;
    destra->addLayout(pagine, 1);
    destra->addLayout(RigaPulsanti({cmdNull}, {cmdAiuto, cmdEsci}));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(imgBordo);
    layout->addLayout(destra, 1);
    setFixedSize(560, 330);

    connect(cmdAggiorna, &QPushButton::clicked, this, [this] { cmdAggiorna_Click(); });
    connect(cmdManual, &QPushButton::clicked, this, [this] { cmdManual_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
}

// Puts the window in its idle state: start page, timer stopped, cancel button disabled, animation
// hidden.
void frmZumboAutoUpdate::Form_Load() {
    CaricaImmagine(imgBordo, QStringLiteral("AutoUpdate.jpg"));
    MostraPannello(0);
    TrasferimentoInCorso(false);
}

// Returns the path through FileAggiornamento and ignores the dialog's result code, because a run
// that ended in a refused updater also closes as Accepted.
QString frmZumboAutoUpdate::Carica() {
    QString file;
    try {
        // IniFile and IniSezione select what the IniLeggiStr calls below read from, so they must
        // come first.
        IniFile(PercorsoCompleto(QStringLiteral("zoq.ini")));
        IniSezione(kSezione);
        const QString url = IniLeggiStr(QStringLiteral("URLAutoUpd"), QString());
        const QString manuale = IniLeggiStr(QStringLiteral("URLManualUpd"), kManualeDefault);
        const QString ultima = IniLeggiStr(QStringLiteral("UltimaVersioneScaricata"), QString());
        // Without TLS this program cannot talk to the server at all.
        if (!net::TlsDisponibile())
            throw Errore(429, QStringLiteral("Il supporto TLS (OpenSSL) non è disponibile."));
        frmZumboAutoUpdate& f = Unica::IstanzaCaricata(QApplication::activeWindow());
        // Cleared before each run, so a path left from an earlier one cannot be returned.
        f.FileAggiornamento.clear();
        f.urlAutoUpd_ = url;
        f.urlManualUpd_ = manuale;
        f.ultimaScaricata_ = ultima;
        f.exec();
        // Copied out while the window still exists; it is unloaded at the end of this method.
        file = f.FileAggiornamento;
    } catch (...) {
        // Reached by the TLS error thrown above as well as by anything thrown while the dialog was
        // being prepared or run.
        const Errore e = ErroreCorrente();
        MessaggioSemplice(QStringLiteral("Si è verificato un errore nell'utilizzo del modulo di "
                                         "connessione ad Internet, su questo computer potrebbe "
                                         "mancare il supporto standard ad Internet. Errore nr.:") +
                          QString::number(e.Number) + kCrLf + kCrLf + TestoErrore(e));
        file.clear();
    }
    // Placed after the try block so that it runs on both paths, also when the TLS check threw
    // before a window was created.
    Unica::Scarica(win::Eliminazione::Subito);
    return file;
}

frmZumboAutoUpdate* frmZumboAutoUpdate::Attuale() {
    return Unica::Caricata() ? &Unica::Istanza(nullptr) : nullptr;
}

// Also moves the default button with the page: start on page 0, cancel on page 1. It enables
// cmdEsci, so for a transfer TrasferimentoInCorso(true) has to come afterwards to disable it
// again.
void frmZumboAutoUpdate::MostraPannello(int pagina) {
    panStep[0]->setVisible(pagina == 0);
    panStep[1]->setVisible(pagina == 1);
    cmdEsci->setEnabled(true);
    cmdAggiorna->setDefault(pagina == 0);
    cmdAnnulla->setDefault(pagina == 1);
}

// Switches everything that depends on a running transfer together. Starting or stopping tim is
// more than animation: closeEvent takes an active timer to mean that there is a transfer to
// cancel.
void frmZumboAutoUpdate::TrasferimentoInCorso(bool si) {
    if (si)
        tim->start();
    else
        tim->stop();
    cmdAggiorna->setEnabled(!si);
    cmdEsci->setEnabled(!si);
    cmdAnnulla->setEnabled(si);
    for (QWidget* w : {static_cast<QWidget*>(imgWorld), static_cast<QWidget*>(imgDati),
                       static_cast<QWidget*>(imgComputer), static_cast<QWidget*>(lblTipoConnessione)})
        w->setVisible(si);
    // Handles the pending events now, so the new button states and pictures are painted before the
    // caller goes on to its next step.
    QCoreApplication::processEvents();
}

// Moves the data picture right until it passes imgComputer, then puts it back at the right edge of
// imgWorld. From x 40 to the computer at 260, the 45th tick reaches 265 and restarts it, after
// about 11 seconds.
void frmZumboAutoUpdate::tim_Timer() {
    imgDati->move(imgDati->x() + 5, imgDati->y());
    if (imgDati->x() > imgComputer->x()) imgDati->move(imgWorld->x() + imgWorld->width(), imgDati->y());
}

// Turns the transfer's state number into the status line. Numbers outside 1 to 12 leave only the
// label, which also keeps the index inside the table.
void frmZumboAutoUpdate::StateChanged(int stato) {
    static const char* const testi[] = {"",
                                        "(1) Ricerca indirizzo IP...",
                                        "(2) Indirizzo IP trovato",
                                        "(3) Connessione al computer host in corso...",
                                        "(4) Connessione eseguita",
                                        "(5) Invio richiesta al computer host in corso...",
                                        "(6) Richiesta inviata",
                                        "(7) Trasferimento in corso...",
                                        "(8) Trasferimento in corso...",
                                        "(9) Disconnessione dal computer host in corso...",
                                        "(10) Disconnessione eseguita",
                                        "(11) Errore di comunicazione",
                                        "(12) Ricezione completata"};
    // A failure is told once, by the box of the transfer that failed.
    lblStato->setText(QStringLiteral(" Stato: ") +
                      QString::fromUtf8(stato >= 1 && stato <= 12 ? testi[stato] : ""));
}

// Builds the cause, a blank line and then the advice. A listed number gets a fixed sentence and
// descrizione is ignored; any other shows both, so 12345 gives "Errore di comunicazione: 12345 - "
// followed by descrizione.
QString frmZumboAutoUpdate::sErrDescription(long numero, const QString& descrizione) {
    QString t;
    switch (numero) {
        case 35750: t = QStringLiteral("Impossibile aprire l'handle per internet"); break;
        case 35751: t = QStringLiteral("Impossibile aprire l'URL"); break;
        case 35752: t = QStringLiteral("URL non corretto"); break;
        case 35754: t = QStringLiteral("Impossibile connettersi all'host remoto"); break;
        case 35756: t = QStringLiteral("Impossibile completare la richiesta"); break;
        case 35761: t = QStringLiteral("Tempo esaurito per la richiesta (Time-Out)"); break;
        case 35768: t = QStringLiteral("Tempo esaurito (Time-Out)"); break;
        default:
            t = QStringLiteral("Errore di comunicazione: ") + QString::number(numero) +
                QStringLiteral(" - ") + descrizione;
    }
    // Advice that fits the cause: a refused certificate or a wrong address
    // is not cured by waiting for less traffic.
    QString consiglio;
    // The advice is chosen apart from the sentence above, so a number can have its own advice and
    // still use the default sentence.
    if (numero == net::kErroreTls)
        consiglio = QStringLiteral(
            "Il certificato del server non è stato accettato: la connessione non è sicura e "
            "nulla è stato scaricato. Controllare che la data e l'ora del computer siano "
            "esatte; se lo sono, la rete potrebbe intercettare le connessioni o il server "
            "potrebbe non essere quello degli aggiornamenti: si consiglia di utilizzare la "
            "procedura di aggiornamento manuale.");
    else if (numero == net::kUrlNonCorretto)
        consiglio = QStringLiteral("L'indirizzo del server di aggiornamento non è valido: si "
                                   "consiglia di utilizzare la procedura di aggiornamento "
                                   "manuale.");
    else
        consiglio = QStringLiteral(
            "Il problema può essere causato da un temporaneo sovraccarico della rete Internet "
            "oppure da una connessione troppo lenta con il proprio provider. Si consiglia di "
            "riprovare in un momento di minor traffico.");
    return t + kCrLf + kCrLf + consiglio;
}

// For display only, as the result is no longer a usable path. 39 characters come back unchanged; a
// path of 100 becomes 30 + 3 + 10 = 43.
QString frmZumboAutoUpdate::PercorsoBreve(const QString& percorso) {
    if (percorso.size() < 40) return percorso;
    return percorso.left(30) + QStringLiteral("...") + percorso.right(10);
}

qint64 frmZumboAutoUpdate::DimensioneMassima(const QString& fileLocale) {
    // The reply is a small settings file, the signed statement a few lines;
    // the updater is a program of some tens of MB.
    const QString nome = QFileInfo(fileLocale).fileName();
    // The cap is picked by the bare file name, which must match the names used in
    // cmdAggiorna_Click and PreparaAggiornamento. Any other name, "update.ex_" included, gets the
    // updater's much larger cap.
    if (nome == QLatin1String("autoupd.ini")) return kMassimoRisposta;
    if (nome == QLatin1String("update.firma")) return kMassimoDichiarazione;
    return MassimoAggiornamento;
}

qint64 frmZumboAutoUpdate::MassimoAggiornamento = 512LL * 1024 * 1024;

bool frmZumboAutoUpdate::bGetFile(const QString& indirizzo, const QString& fileLocale) {
    // The old copy goes first, so after a failure no earlier file can be taken for the one just
    // requested. Clearing motivo_ likewise ties the cause to this attempt.
    Elimina(fileLocale);
    motivo_.clear();
    if (!indirizzo.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        motivo_ = QStringLiteral("L'indirizzo ") + indirizzo +
                  QStringLiteral(" non è un indirizzo sicuro (deve iniziare con https://)");
        return false;
    }
    return bGetFileHTTP(indirizzo, fileLocale);
}

void frmZumboAutoUpdate::Fallito(const QString& generico) {
    MessaggioSemplice(motivo_.isEmpty() ? generico : motivo_);
    // Emptied once shown, so a later failure without a cause of its own falls back to its generico
    // instead of repeating this one.
    motivo_.clear();
}

// Runs one transfer and sorts its outcome. The order of the tests matters: the size and
// invalid-reply errors are also nonzero numbers, and the general test further down would give them
// the advice about network traffic.
bool frmZumboAutoUpdate::bGetFileHTTP(const QString& indirizzo, const QString& fileLocale) {
    lblTipoConnessione->setText(QStringLiteral("Connessione HTTP ..."));
    TrasferimentoInCorso(true);
    // massimoDichiarato_ normally holds the largest qint64, so the file's own cap decides. While
    // the updater downloads it holds the signed size: with 40 MB signed, the cap is 40 MB and not
    // 512.
    Inet->DimensioneMassima = qMin(DimensioneMassima(fileLocale), massimoDichiarato_);
    const net::Esito e = Inet->Esegui(indirizzo, fileLocale);
    // Back to idle before the outcome is examined, so that no return below can leave the timer
    // running and the window refusing to close.
    TrasferimentoInCorso(false);
    // Leaves motivo_ empty, so the caller's Fallito shows its generic sentence.
    if (e.Annullato) return false;
    if (e.Numero == net::kTroppoGrande) {
        motivo_ = QStringLiteral("Il file ") + indirizzo +
                  QStringLiteral(" supera la dimensione massima ammessa (") +
                  QString::number((Inet->DimensioneMassima + 1023) / 1024) +
                  QStringLiteral(" KB): lo scaricamento è stato interrotto.");
        return false;
    }
    // The disk, not the network, refused the file.
    if (e.ErroreFile != 0) {
        motivo_ = TestoErrore(ErroreScrittura(e.ErroreFile, fileLocale));
        return false;
    }
    // What the server sent broke a reply's bounds: told naming the server.
    if (e.Numero == net::kRispostaNonValida) {
        motivo_ = e.Descrizione;
        return false;
    }
    if (e.Numero != 0) {
        motivo_ = sErrDescription(e.Numero, e.Descrizione);
        return false;
    }
    // Only 200 counts as success, so the body of an error page is not accepted as the requested
    // file.
    if (e.Stato != 200) {
        motivo_ = QStringLiteral("Errore: ") + e.RigaStato;
        return false;
    }
    // A body shorter or longer than announced: the download leaves no file.
    return e.Lunghezza == 0 || e.Scritti == e.Lunghezza;
}

// The whole run, from the reply to the updater. Every path ends in done, and the outcome is in
// FileAggiornamento, not in the result code.
void frmZumboAutoUpdate::cmdAggiorna_Click() {
    cmdNull->setFocus();
    MostraPannello(1);
    const QString risposta = CartellaDatiUtente(QStringLiteral("autoupd.ini"));
    const QFileInfo fi(risposta);
    // A kept reply is used again only if it is an ordinary file within the size cap and under 3
    // clock hours old: one written at 10:59 serves until 12:59, and at 13:00 a new one is
    // requested.
    const bool recente = fi.isFile() && fi.size() <= kMassimoRisposta &&
                         OreTra(fi.lastModified(), win::Interfaccia::Corrente().Adesso()) < 3;
    if (!recente) {
        QUrl url(urlAutoUpd_.trimmed());
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("PROG"), NomeProdotto);
        q.addQueryItem(QStringLiteral("VER"), VersioneInterna);
        q.addQueryItem(QStringLiteral("SERIAL"), QStringLiteral(""));  // this build has no serial
        // Replaces any query already present in URLAutoUpd. Encoded, the request ends in
        // PROG=Vobra%20Fintello&VER=05.18.00&SERIAL= with the space escaped.
        url.setQuery(q);
        if (!bGetFile(url.toString(QUrl::FullyEncoded), risposta)) {
            Fallito(NonDisponibili());
            done(QDialog::Rejected);
            return;
        }
    }
    // Reads a key of the reply's "Update" section; predefinito is what a missing key gives.
    const auto leggi = [&](const char* chiave, const QString& predefinito) {
        return win::IniTesto(risposta, QStringLiteral("Update"), QString::fromLatin1(chiave),
                             predefinito);
    };
    // Versions compare number by number; the reply is not signed, and what
    // it says only spares a download: the signed statement decides.
    const QString nuova = leggi("NewInternalVersion", QStringLiteral("ERROR"));
    const QString ammessa = leggi("UpdAllowedFromVersion", QString());
    const std::optional<int> piuNuova = ConfrontaVersioni(nuova, VersioneInterna);
    // The installed version comes first, so a negative result means it is below the minimum:
    // against 05.20.00 it is negative, against 05.10.00 positive. Without a minimum the result is
    // 0, which passes.
    const std::optional<int> ammessaDa =
        ammessa.isEmpty() ? std::optional<int>(0) : ConfrontaVersioni(VersioneInterna, ammessa);
    if (!piuNuova || !ammessaDa) {
        MessaggioSemplice(QStringLiteral("Errore: dati di aggiornamento non conformi!"));
        // Deleted because it would otherwise count as recent, and the next attempts would fail on
        // the same data without asking the server.
        Elimina(risposta);
        done(QDialog::Rejected);
        return;
    }
    // Covers an equal version (0) and an older one offered by the server (below 0).
    if (*piuNuova <= 0) {
        MostraMessaggio(
            QStringLiteral("Non è necessario effettuare l'aggiornamento: la versione attualmente "
                           "installata è l'ultima disponibile."),
            {.icona = win::Icona::Informazione});
    } else if (*ammessaDa < 0) {
        MessaggioSemplice(TroppoVecchia());
    } else if (DomandaSemplice(QStringLiteral("E' disponibile la nuova versione ") +
                               leggi("NewVersion", QString()) + QStringLiteral(" del ") +
                               leggi("NewDate", QString()) + QStringLiteral(".") + kCrLf +
                               QStringLiteral("Vuoi iniziare l'aggiornamento?"))) {
        // Returns nothing: it reports its own failures, and success shows only in
        // FileAggiornamento.
        PreparaAggiornamento(risposta, nuova);
    }
    // The reply is not signed: the page it names must be a web page.
    const QString pagina = leggi("URLPage", QString());
    // Reached whatever the answer was: the program up to date, too old, updated, or the update
    // declined.
    if (!pagina.isEmpty()) ApriPaginaWeb(pagina);
    done(QDialog::Accepted);
}

// Checks the statement against key, product, file name and versions, in that order. The order
// matters, since the version tests read d and rely on the first test having ruled out an empty
// one.
std::optional<DichiarazioneAggiornamento> frmZumboAutoUpdate::Dichiarazione(
    const QString& file, const QString& indirizzo, const QString& chiave) {
    std::optional<DichiarazioneAggiornamento> d = LeggiDichiarazione(file, chiave);
    QString motivo;
    // Only the last part of the address is compared: one ending in "/a/setup.exe" requires a
    // statement for "setup.exe". This stops a valid statement for another file from being used
    // here.
    if (!d || d->Prodotto != NomeProdotto || d->File != QUrl(indirizzo).fileName()) {
        motivo = FirmaNonValida();
    } else if (ConfrontaVersioni(d->Versione, VersioneInterna) <= 0) {
        // In C++ an empty optional compares less than any number, so versions that cannot be
        // compared also end in refusal, both here and in the minimum version test below.
        motivo = QStringLiteral("Il programma di aggiornamento offerto (versione ") + d->Versione +
                 QStringLiteral(") non è più recente della versione installata (") +
                 VersioneInterna + QStringLiteral("): l'aggiornamento non viene eseguito.");
    } else if (!d->AmmessaDalla.isEmpty() &&
               ConfrontaVersioni(VersioneInterna, d->AmmessaDalla) < 0) {
        motivo = TroppoVecchia();
    }
    if (motivo.isEmpty()) return d;
    // The updater goes together with its statement, so the pair cannot meet the reuse test of
    // PreparaAggiornamento on the next run.
    Elimina(CartellaDatiUtente(QStringLiteral("update.exe")));
    Elimina(file);
    FileAggiornamento.clear();
    MessaggioSemplice(motivo);
    return std::nullopt;
}

void frmZumboAutoUpdate::PreparaAggiornamento(const QString& risposta, const QString& nuova) {
    // The download goes to a different name, so update.exe does not exist in a half-written state;
    // Conserva renames it once complete.
    const QString parziale = CartellaDatiUtente(QStringLiteral("update.ex_"));
    const QString exe = CartellaDatiUtente(QStringLiteral("update.exe"));
    const QString firma = CartellaDatiUtente(QStringLiteral("update.firma"));
    const QString indirizzo = win::IniTesto(risposta, QStringLiteral("Update"),
                                            QStringLiteral("DownloadFile"), QString(), 2048);
    const QString chiave =
        net::LeggiChiavePubblica(PercorsoCompleto(QStringLiteral("aggiornamenti.pub")));
    // The detached signature of the versions before this one.
    Elimina(CartellaDatiUtente(QStringLiteral("update.sig")));
    std::optional<DichiarazioneAggiornamento> d;
    // Reuse needs both files and the same version text as recorded: "5.19" and "05.19" count as
    // different and cause a new download. Passing this test only skips the transfer, not the
    // checks below.
    if (!(nuova == ultimaScaricata_ && QFileInfo(exe).isFile() && QFileInfo(firma).isFile())) {
        Elimina(exe);
        Elimina(firma);
        lblSave->setText(QStringLiteral("Scaricamento file di aggiornamento:") + kCrLf +
                         PercorsoBreve(exe));
        lblSave->show();
        // Shared ending for a failed download. It needs to remove only the partial file and the
        // statement, because update.exe was already deleted above.
        const auto interrotto = [&] {
            Fallito(QStringLiteral("Aggiornamento non eseguito causa interruzione imprevista!"));
            Elimina(parziale);
            Elimina(firma);
        };
        // The signed statement first: an updater it does not make newer than
        // this program is never downloaded, and the updater's bytes stop at
        // the size it states.
        if (!bGetFile(indirizzo + QStringLiteral(".firma"), firma)) return interrotto();
        // Dichiarazione has already shown its message and deleted the files, so a plain return is
        // enough here; calling interrotto would open a second box.
        d = Dichiarazione(firma, indirizzo, chiave);
        if (!d) return;
        massimoDichiarato_ = d->Dimensione;
        bool scaricato = bGetFile(indirizzo, parziale);
        if (scaricato) {
            // A disk failure goes into motivo_, so interrotto shows it just like a download's
            // cause. Empty text means the file is in place.
            motivo_ = Conserva(parziale, exe);
            scaricato = motivo_.isEmpty();
        }
        // Restored before the failure return, so the signed size limits this one download and not
        // later ones.
        massimoDichiarato_ = std::numeric_limits<qint64>::max();
        if (!scaricato) return interrotto();
    }
    // The file that will run is checked every time, also one kept from
    // before: the statement, then the file's size and SHA-256 against it.
    if (!d) d = Dichiarazione(firma, indirizzo, chiave);
    if (!d) return;
    if (!FileDichiarato(exe, *d)) {
        // Both files are removed, so the next run downloads them again instead of reusing a pair
        // that does not match.
        Elimina(exe);
        Elimina(firma);
        FileAggiornamento.clear();
        MessaggioSemplice(FirmaNonValida());
        return;
    }
    // Adds the execute right for the owner, and only after the bytes have matched the statement.
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only an updater that agrees with its statement counts as downloaded,
    // under the version the statement signs.
    if (d->Versione != ultimaScaricata_) {
        // File and section are selected again, since other code may have chosen different ones
        // after Carica read the settings.
        IniFile(PercorsoCompleto(QStringLiteral("zoq.ini")));
        IniSezione(kSezione);
        // The next Carica reads this into ultimaScaricata_, where it is compared with the version
        // in the server's reply. If the signed and the announced text differ, the updater is
        // downloaded again.
        IniScriviTesto(QStringLiteral("UltimaVersioneScaricata"), d->Versione);
    }
    // Must stay the last step: a path here tells the caller of Carica that there is an updater to
    // run.
    FileAggiornamento = exe;
}

void frmZumboAutoUpdate::cmdManual_Click() {
    cmdNull->setFocus();
    // Opens the page from the settings, or kManualeDefault when the key is missing. The window
    // then closes with no updater path.
    ApriURL(urlManualUpd_);
    done(QDialog::Rejected);
}

// Only asks the transfer to stop. The window is closed by cmdAggiorna_Click, once Esegui has
// returned with Annullato set.
void frmZumboAutoUpdate::cmdAnnulla_Click() { Inet->Annulla(); }

// Sends Esc through closeEvent, so that a running transfer is cancelled first; QDialog's own
// reject would hide the window at once.
void frmZumboAutoUpdate::reject() { close(); }

void frmZumboAutoUpdate::closeEvent(QCloseEvent* e) {
    // While a transfer runs, the close box and Esc cancel it as "Annulla
    // trasferimento" does; the window stays until the run closes it.
    if (tim->isActive()) {
        e->ignore();
        cmdAnnulla_Click();
        return;
    }
    e->accept();
    // Ends exec with Rejected. QDialog's own closeEvent is not called, because it calls reject,
    // which in this class calls close again.
    QDialog::done(QDialog::Rejected);
}
