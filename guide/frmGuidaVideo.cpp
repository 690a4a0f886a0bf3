/*
 * Shows the window in which a video lesson is chosen from a list and played. Mostra reads titles
 * and file names from zoq.ini and has CercaCartella find their folder before the window appears;
 * when either step fails, the lessons' web page is offered instead. Choosing a title sends the
 * player Close, Open and Play in that order, with ResizeWindow before Play because the picture's
 * size is known only once the file is open. The list and FileLezioni run in parallel, so an index
 * in one must fit the other.
 */
#include "guide/frmGuidaVideo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "guide/LettoreVideo.h"
#include "platform/win/Clessidra.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/Volumi.h"
#include "startup/AperturaProgrammi.h"
#include "startup/FileCartelle.h"
#include "startup/Guida.h"
#include "startup/PosizioneForm.h"
#include "startup/Pulsanti.h"
#include "startup/modGenerale.h"
#include "startup/modIni.h"

namespace {

using Unica = win::IstanzaUnica<frmGuidaVideo>;

const QString kSezione = QStringLiteral("GuidaVideo");

// The folder of the lessons on a root ("" the folder as written).
QString Cartella(const QString& radice, const QString& cartella) {
    QString r = radice;
    // Leaves one slash at the joint: "D:" with "video" and "D:/" with "/video" both give
    // "D:/video/".
    if (!r.isEmpty() && !r.endsWith('/') && !cartella.startsWith('/')) r += '/';
    if (r.endsWith('/') && cartella.startsWith('/')) r.chop(1);
    return r + cartella + '/';
}

bool Leggibile(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly);
}

// Why no lesson can be shown, with the question whether to open the
// lessons' web page; Yes opens it.
void OffriLezioniInRete(const QString& motivo) {
    const bool web =
        MostraMessaggio(motivo + "\r\r" +
                            QStringLiteral("Vuoi scaricare i filmati direttamente da Internet?"),
                        {.icona = win::Icona::Domanda,
                         .pulsanti = win::Pulsanti::SiNo,
                         .titolo = QStringLiteral("Guida multimediale")}) == win::Pulsante::Si;
    if (!web) return;
    // The address is in another section than the lessons, so the section is switched here; the ini
    // file is the one Mostra has set.
    IniSezione(QStringLiteral("Application"));
    ApriURL(IniLeggiStr(QStringLiteral("IndirizzoVideoLezioni"),
                        QStringLiteral("https://www.vobra.example/software/zoq/filmati/index.asp")));
}

}  // namespace

frmGuidaVideo::frmGuidaVideo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGuidaVideo"));
    setWindowTitle(QStringLiteral("Guida multimediale"));
    setProperty("HelpContextID", 1206);
    AttivaAiutoF1(this);

    cboFiles = new QComboBox(this);
    cboFiles->setObjectName(QStringLiteral("cboFiles"));
    cboFiles->setMinimumWidth(320);
    cmdEsci = PulsanteEditor(this, "cmdEsci", QStringLiteral("&Esci"));
    lettore_ = NuovoLettoreVideo(this);
    // The bar's play button locks the list while a lesson runs, and Done unlocks it once the
    // player stops.
    lettore_->PlayClick = [this] {
        ResizeWindow();
        cboFiles->setEnabled(false);
    };
    lettore_->Done = [this] { cboFiles->setEnabled(true); };

    auto* testa = new QHBoxLayout;
    testa->addWidget(new QLabel(QStringLiteral("Filmato:"), this));
    testa->addWidget(cboFiles, 1);
    auto* piede = new QHBoxLayout;
    piede->addWidget(lettore_->Barra(), 1);
    piede->addWidget(cmdEsci);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(testa);
    layout->addWidget(lettore_->Video(), 1);
    layout->addLayout(piede);
    lettore_->Video()->setMinimumSize(320, 240);

    // Qt emits activated only for a choice by the user, even of the same item again, so filling or
    // clearing the list in Mostra starts no lesson.
    connect(cboFiles, &QComboBox::activated, this, [this] { cboFiles_Click(); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { close(); });
}

frmGuidaVideo::~frmGuidaVideo() = default;

frmGuidaVideo* frmGuidaVideo::Attuale() {
    return Unica::Caricata() ? &Unica::Istanza(nullptr) : nullptr;
}

void frmGuidaVideo::Mostra(short stile) {
    // Held by pointer so that it can be removed before a message or the window comes up.
    auto clessidra = std::make_unique<win::Clessidra>();
    QCoreApplication::processEvents();
    IniFile(PercorsoCompleto(QStringLiteral("zoq.ini")));
    IniSezione(kSezione);
    const QString radice = IniLeggiStr(QStringLiteral("LocationDrive"), QString());
    const QString cartella = IniLeggiStr(QStringLiteral("LocationDir"), QString());
    const qint32 n = IniLeggiLong(QStringLiteral("NumFiles"), 0);
    QStringList titoli, file;
    for (qint32 i = 1; i <= n; ++i) {
        // Keys count from 1. An entry lacking its file or title is skipped in both lists, which
        // keeps them aligned: with NumFiles 3 and no Desc2, File1 and File3 take indexes 0 and 1.
        const QString nome = IniLeggiStr(QStringLiteral("File") + QString::number(i), QString());
        const QString titolo = IniLeggiStr(QStringLiteral("Desc") + QString::number(i), QString());
        if (nome.isEmpty() || titolo.isEmpty()) continue;
        titoli << titolo;
        file << nome;
    }
    clessidra.reset();
    // No lesson listed: no medium can help, and no window comes up.
    if (file.isEmpty()) {
        OffriLezioniInRete(QStringLiteral("Nessuna lezione video è installata con il programma."));
        return;
    }

    frmGuidaVideo& f = Unica::Istanza(QApplication::activeWindow());
    // A second showing while the window is open starts the list afresh.
    f.cboFiles->clear();
    f.cboFiles->addItems(titoli);
    f.FileLezioni = file;
    f.cboFiles->setCurrentIndex(-1);  // a lesson plays once chosen
    if (!f.CercaCartella(radice, cartella)) {
        // A window already on screen stays; one created just now and not yet shown is unloaded, so
        // that no hidden instance remains.
        if (!f.isVisible()) Unica::Scarica(win::Eliminazione::Subito);
        OffriLezioniInRete(
            QStringLiteral("Il disco contenente i file AVI di animazione per la guida "
                           "multimediale non è stato trovato!") +
            '\r' +
            QStringLiteral("Se il cd-rom è stato inserito correttamente nel lettore, "
                           "probabilmente bisognava attendere per qualche altro secondo "
                           "per il caricamento: riprova nuovamente ad avviare la guida "
                           "multimadiale lasciando il cd-rom nel lettore."));
        return;
    }
    CentraForm(&f);
    if (stile == 1) {
        // Returns after the window has closed; f must not be used after that, since closeEvent has
        // scheduled its deletion.
        f.exec();
    } else {
        f.show();
        f.raise();
        f.activateWindow();
    }
}

// Looks for the first lesson only, which stands for the whole set. The root from the ini file is
// tried first, then again after the prompt to insert the disc, and at last each volume's root. On
// success CartellaLezioni holds the folder; on failure it is empty.
bool frmGuidaVideo::CercaCartella(const QString& radice, const QString& cartella) {
    const QString primo = FileLezioni.value(0);
    const auto prova = [&](const QString& r) {
        if (primo.isEmpty()) return false;
        CartellaLezioni = Cartella(r, cartella);
        if (!Leggibile(CartellaLezioni + primo)) return false;
        // A root other than the configured one is saved, so the next showing finds it at the first
        // try: with "D:/" configured and the lessons on "E:/", LocationDrive becomes "E:/".
        if (r != radice) {
            IniFile(PercorsoCompleto(QStringLiteral("zoq.ini")));
            IniSezione(kSezione);
            IniScriviTesto(QStringLiteral("LocationDrive"), r);
        }
        return true;
    };
    if (prova(radice)) return true;
    Avviso(QStringLiteral("Inserire il CD-Rom originale 'VOBRA' contenente 'Vobra Fintello' nel "
                          "lettore CD. Premere 'OK' qui sotto dopo aver atteso una decina di "
                          "secondi il caricamento del cd-rom da parte del sistema operativo.") +
           '\r' +
           QStringLiteral("Se dovesse avviarsi automaticamente la procedura di installazione dei "
                          "prodotti Vobra, uscire facendo clic sulla scritta 'Esci'."));
    if (prova(radice)) return true;
    win::Clessidra clessidra;
    for (const QString& r : win::RadiciVolumi())
        if (prova(r)) return true;
    CartellaLezioni.clear();
    return false;
}

void frmGuidaVideo::cboFiles_Click() {
    const int i = cboFiles->currentIndex();
    if (i < 0 || i >= FileLezioni.size()) return;
    auto clessidra = std::make_unique<win::Clessidra>();
    QString motivo;
    // Close lets go of the previous lesson and also tells whether the player can be used at all;
    // if not, no other lesson could play either, so the window closes.
    if (!lettore_->ComandoMCI(QStringLiteral("Close"), &motivo)) {
        clessidra.reset();
        Avviso(QStringLiteral("Impossibile inizializzare il dispositivo video. "
                              "Controllare che la periferica di riproduzione video AVI sia "
                              "installata correttamente!"));
        close();
        return;
    }
    const QString file = CartellaLezioni + FileLezioni[i];
    lettore_->ImpostaFile(file);
    QCoreApplication::processEvents();
    if (!lettore_->ComandoMCI(QStringLiteral("Open"), &motivo)) {
        clessidra.reset();
        // GestioneErrore is given no error object, only a context text, so the failure is thrown
        // and caught here to be the error being handled. The window stays open for another choice.
        try {
            // The player's own words, in its language, follow the report.
            throw Errore(31037, QStringLiteral("Impossibile caricare il filmato") +
                                    (motivo.trimmed().isEmpty()
                                         ? QString()
                                         : QStringLiteral(": ") + motivo.trimmed()));
        } catch (...) {
            GestioneErrore(QStringLiteral("File AVI: ") + file);
        }
        return;
    }
    ResizeWindow();
    lettore_->ComandoMCI(QStringLiteral("Play"), &motivo);
    lettore_->Barra()->setFocus();
}

void frmGuidaVideo::ResizeWindow() {
    QString motivo;
    const QSize s = lettore_->DimensioneSorgente(&motivo);
    // Without a size the window keeps its measures, and cboFiles_Click still goes on to Play.
    if (!s.isValid()) {
        Avviso(QStringLiteral("Errore inizializzazione riproduttore video: ") + motivo.trimmed());
        return;
    }
    // Equal minimum and maximum fix the picture at the source's size; the window then shrinks or
    // grows around it and is centred again.
    lettore_->Video()->setMinimumSize(s);
    lettore_->Video()->setMaximumSize(s);
    adjustSize();
    CentraForm(this);
    QCoreApplication::processEvents();
}

void frmGuidaVideo::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // ActivationChange also comes when the window loses activation, hence isActiveWindow;
    // bAttivata_ lets the list open by itself only once per opening.
    if (e->type() != QEvent::ActivationChange || !isActiveWindow() || bAttivata_) return;
    bAttivata_ = true;
    // On its first activation the list opens by itself. Not before: a list
    // open on a window the window manager has not yet activated (it may be
    // giving the keyboard back to the main window after the prompt for the
    // medium) holds the keyboard away from the lessons.
    cboFiles->setFocus();
    // Queued, so the list opens after this event has been handled; with cboFiles as context, the
    // call is dropped if the box is destroyed first.
    QMetaObject::invokeMethod(cboFiles, [c = cboFiles] { c->showPopup(); }, Qt::QueuedConnection);
}

// Esc arrives here, and QDialog's own reject would only hide the window, without the cleanup in
// closeEvent.
void frmGuidaVideo::reject() { close(); }

void frmGuidaVideo::closeEvent(QCloseEvent* e) {
    // The base closeEvent is not called: it would call reject, which leads back to close.
    e->accept();
    lettore_->ComandoMCI(QStringLiteral("Close"));
    bAttivata_ = false;
    // The object lives on until the event loop deletes it, so the single instance is given up
    // first; a new Mostra in between then gets a fresh window. A direct delete would destroy the
    // window inside its own event handler.
    Unica::Dimentica(this);
    deleteLater();
}
