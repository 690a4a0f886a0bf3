/*
 * Converts a KTV 4 archive into a new archive, in a window with two pages: panScelta to choose the
 * source, panStato for the log. cmdApri_Click does the whole run: it opens the source, asks for a
 * name, copies the master archive to a private file, lets Converti4To5 fill it and gives the file
 * its final name only after success. inCorso_ keeps the window open meanwhile, and ArchivioCreato
 * is non-empty afterwards only if the new archive is in place. The two database pointers are
 * members, so each way out must go through ChiudiDatabase or reset them.
 */
#include "exchange/frmImportaKTV.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cerrno>

#include "archives/ChiediNomeArchivio.h"
#include "archives/FileArchivi.h"
#include "archives/ManArcConfig.h"
#include "archives/bManArc.h"
#include "platform/FileSostitutivo.h"
#include "platform/win/Interfaccia.h"
#include "startup/AggiornamentoArchivio.h"
#include "startup/CartellaKTV.h"
#include "startup/Controlli.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/Guida.h"
#include "startup/PosizionamentoFinestre.h"
#include "startup/Pulsanti.h"
#include "startup/SchemaArchivio.h"
#include "startup/modGenerale.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmImportaKTV>;

}  // namespace

frmImportaKTV& frmImportaKTV::Istanza() { return Unica::Istanza(); }

// Meant for catch blocks, since it works on the error being handled. privato_ and nuovo_ must
// already be set for this run, because the error is matched against both paths before it is shown.
void frmImportaKTV::SegnalaErrore(const QString& procedura) {
    Errore e = ErroreCorrente();
    NominaFileUtente(e, privato_, nuovo_);
    GestioneErrore(e, procedura);
}

bool frmImportaKTV::Caricata() { return Unica::Caricata(); }

void frmImportaKTV::Scarica() { Unica::Scarica(win::Eliminazione::Differita); }

frmImportaKTV::frmImportaKTV() {
    setObjectName(QStringLiteral("frmImportaKTV"));
    setWindowTitle(QStringLiteral("Importazione archivi KTV vers. 4.0"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", 38);

    panScelta = new QWidget(this);
    panScelta->setObjectName(QStringLiteral("panScelta"));
    auto* lbl = new QLabel(QStringLiteral("Posizione dell'archivio da importare:"), panScelta);
    optManuale = Opzione(panScelta, "optManuale", QStringLiteral("Scelta manuale"));
    optKtv4 = Opzione(panScelta, "optKtv4", QStringLiteral("Cartella degli archivi di Domanzo 4.0"));
    cmdAiuto = PulsanteEditor(panScelta, "cmdAiuto", QStringLiteral("Guida in linea"));
    cmdEsci = PulsanteEditor(panScelta, "cmdEsci", QStringLiteral("Esci"));
    cmdApri = PulsantePredefinito(panScelta, "cmdApri",
                                  QStringLiteral("&Aprire ed eseguire importazione"));
    auto* scelta = new QVBoxLayout(panScelta);
    scelta->setContentsMargins(0, 0, 0, 0);
    scelta->addWidget(lbl);
    scelta->addWidget(optManuale);
    scelta->addWidget(optKtv4);
    scelta->addSpacing(12);
    scelta->addLayout(RigaPulsanti({cmdAiuto}, {cmdApri, cmdEsci}));

    panStato = new QWidget(this);
    panStato->setObjectName(QStringLiteral("panStato"));
    lstStato = new QListWidget(panStato);
    lstStato->setObjectName(QStringLiteral("lstStato"));
    lstStato->setMinimumSize(520, 220);
    Progress = new QProgressBar(panStato);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(false);
    // Hidden after a run, the bar keeps its room: else the list would grow
    // into it and the window shrink afterwards, the list scrolled away from
    // its last line.
    TieniPostoDaNascosti({Progress});
    cmdOK = PulsantePredefinito(panStato, "cmdOK", QStringLiteral("OK"));
    auto* stato = new QVBoxLayout(panStato);
    stato->setContentsMargins(0, 0, 0, 0);
    stato->addWidget(lstStato);
    stato->addWidget(Progress);
    stato->addLayout(RigaPulsanti({}, {cmdOK}));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panScelta);
    layout->addWidget(panStato);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(optManuale, optKtv4);
    setTabOrder(optKtv4, cmdApri);
    setTabOrder(cmdApri, cmdEsci);
    setTabOrder(cmdEsci, cmdAiuto);

    connect(cmdApri, &QPushButton::clicked, this, &frmImportaKTV::cmdApri_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
    AttivaAiutoF1(this);
}

void frmImportaKTV::showEvent(QShowEvent* e) {
    if (!e->spontaneous()) {
        // Form_Load runs at each showing by the program, so a reused window starts again on the
        // choice page. Exceptions are stopped here because they must not travel through Qt's event
        // dispatch.
        try {
            Form_Load();
        } catch (...) {
            GestioneErrore(QStringLiteral("frmImportaKTV!Form_Load"));
        }
    }
    QDialog::showEvent(e);
}

void frmImportaKTV::Form_Load() {
    panScelta->setVisible(true);
    panStato->setVisible(false);
    cmdApri->setDefault(true);
    // The manual choice is the fallback. The two buttons share a parent and exclude each other, so
    // checking optKtv4 below clears this one.
    optManuale->setChecked(true);
    // An empty folder means there is no KTV installation to offer, and the second option is greyed
    // out.
    const bool installato = !CartellaKTV().isEmpty();
    optKtv4->setEnabled(installato);
    if (installato) optKtv4->setChecked(true);
    (optKtv4->isChecked() ? optKtv4 : optManuale)->setFocus();
}

// While converting, neither the close box nor Escape ends the window.
void frmImportaKTV::closeEvent(QCloseEvent* e) {
    // The program's own close() is refused too while the conversion runs.
    if (inCorso_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void frmImportaKTV::reject() {
    // Covers Escape, which reaches the dialog without a close event.
    if (!inCorso_) QDialog::reject();
}

void frmImportaKTV::AggiungiRigaStato(const QString& testo, bool bNuovaRiga) {
    // Without bNuovaRiga the text is added to the last line: "a" then "b" give "ab", and "c" with
    // bNuovaRiga starts a second line. An empty list gets its first line in either case.
    if (bNuovaRiga || lstStato->count() == 0) lstStato->addItem(QString());
    QListWidgetItem* riga = lstStato->item(lstStato->count() - 1);
    riga->setText(riga->text() + testo);
    lstStato->setCurrentItem(riga);
    lstStato->scrollToItem(riga);
}

void frmImportaKTV::ChiudiDatabase() {
    // Either pointer may still be null, so this can be called from a failure at any stage, and
    // more than once.
    if (dbNuovo_) dbNuovo_->Close();
    dbNuovo_.reset();
    dbKtv_.reset();
}

void frmImportaKTV::cmdApri_Click() {
    // Cleared first, so that a cancelled or failed run does not leave the path of an earlier one
    // to be read by the caller.
    ArchivioCreato.clear();
    repaint();
    TManArcConfig& cfg = ManArcConfig();

    win::DialogoFile d;
    d.Titolo = QStringLiteral("Scelta dell'archivio da importare");
    d.Filtri = QStringLiteral("Tutti i file (*.*)|*.*|Archivi Vobra Domanzo 4.0 (*.ktv)") +
               QStringLiteral("|*.ktv");
    d.IndiceFiltro = 2;
    if (optKtv4->isChecked() && optKtv4->isEnabled())
        d.Cartella = PercorsoConBarra(CartellaKTV()) + QStringLiteral("archivi");
    QString sorgente = win::Interfaccia::Corrente().ApriFile(d).trimmed();
    if (sorgente.isEmpty()) return;

    // A failed open must not bring up the archive manager.
    const bool mostra = cfg.MostraGestioneArchivi;
    cfg.MostraGestioneArchivi = false;
    short versione = 0;
    QString codice;
    // Keeps the path as the user picked it, for the proposed name and the log, whatever the open
    // call does with sorgente.
    const QString scelto = sorgente;
    bool aperto = false;
    try {
        aperto = bManArcJet(sorgente, dbKtv_, versione, codice);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmImportaKTV!cmdApri_Click"));
    }
    // Reached after success, refusal and exception alike, because the catch above does not
    // rethrow. A return placed before this line would leave the program's setting switched off.
    cfg.MostraGestioneArchivi = mostra;
    if (!aperto) {
        dbKtv_.reset();
        return;
    }
    // Only layouts 40 to 49 are converted; 39 and 50 are both refused.
    if (versione < 40 || versione > 49) {
        Avviso(QStringLiteral("Versione di database non supportata!"));
        ChiudiDatabase();
        return;
    }

    const QString proposta = DividiPercorso(DividiPercorso(scelto, 1), 4);
    const QString nome = ChiediNomeArchivio(cfg.db_DirArcDefault,
                                            QStringLiteral("Nome del nuovo archivio"), proposta,
                                            cfg.db_Ext);
    // No name given means the user gave up; nothing has been created yet, so closing the source is
    // enough.
    if (nome.isEmpty()) {
        ChiudiDatabase();
        return;
    }
    const QString nuovo = PercorsoConBarra(cfg.db_DirArcDefault) + nome;
    // Kept in members for SegnalaErrore. privato_ is emptied until the copy exists, so an error in
    // the copying is not matched against an earlier run's file.
    nuovo_ = nuovo;
    privato_.clear();
    // The private file the conversion fills before it gets its name (held
    // as the program's own while the conversion runs).
    std::unique_ptr<FileSostitutivo> file;
    try {
        // The new archive starts as a copy of the master, which brings its tables along. Mode 0600
        // lets only the owner read and write it.
        const QString master = PercorsoCompleto(cfg.db_master);
        // A new archive is its owner's, whatever the master archive's mode.
        file = CopiaPrivata(master, nuovo, 0600);
    } catch (...) {
        SegnalaErrore(QStringLiteral("Creazione nuovo DB"));
        ChiudiDatabase();
        return;
    }
    const QString privato = file->Percorso();
    privato_ = privato;

    ArchivioCreato.clear();
    panScelta->setVisible(false);
    panStato->setVisible(true);
    cmdOK->setDefault(true);
    // accept() does not look at inCorso_, so the disabled button is what stops OK from ending the
    // window during the conversion.
    cmdOK->setEnabled(false);
    // Both the failure branch below and the end of the method clear this; left set, the close box
    // and Escape would stay blocked.
    inCorso_ = true;
    AggiungiRigaStato(QStringLiteral("Inizio conversione archivio KTV4: ") + scelto, false);
    AggiungiRigaStato(QStringLiteral("Scrittura su file destinazione: ") + nuovo, true);
    // Leaves an empty last line, which the next text added without bNuovaRiga will fill.
    AggiungiRigaStato(QString(), true);

    bool riuscito = false;
    try {
        // The master is at layout 50; the new archive takes the source's code.
        dbNuovo_ = jet::OpenDatabase(privato, true, false, QString(), &SchemaDelProgramma());
        // Brings the copy from layout 50 to 51 before any data goes in.
        AggiornaArchivio51(*dbNuovo_);
        // A source without a code skips this, and the new archive gets none either.
        if (!codice.isEmpty()) dbNuovo_->NewPassword(QString(), codice);
    } catch (...) {
        Avviso(QStringLiteral("Impossibile aprire l'archivio ") + nuovo);
        SegnalaErrore(QString());
        // The databases are closed before the private file is let go, so the file is not held open
        // at that point.
        ChiudiDatabase();
        file.reset();
        inCorso_ = false;
        cmdOK->setEnabled(true);
        return;
    }

    riuscito = Converti4To5();
    // Must come before Collega: the file should get its final name only when the database has
    // finished with it.
    ChiudiDatabase();
    if (riuscito) {
        const int esito = file->Collega();
        // Collega returns 0 or an errno value. EEXIST means that the name was taken after the user
        // chose it; the existing file wins and the run counts as cancelled.
        if (esito == EEXIST) {
            Avviso(QStringLiteral("Nome archivio già esistente!"));
            riuscito = false;
        } else if (esito != 0) {
            GestioneErrore(ErroreScrittura(esito, nuovo),
                           QStringLiteral("frmImportaKTV!cmdApri_Click"));
            riuscito = false;
        }
    }
    file.reset();
    if (riuscito) {
        // Set only once the file bears its final name, so a non-empty value points to a finished
        // archive.
        ArchivioCreato = nuovo;
        // The new archive was given the source's code above, so this is the code that opens it.
        DatiArchivio().CodiceAccesso = codice;
        if (movimentiEsclusi_ > 0)
            AggiungiRigaStato(
                QStringLiteral("Movimenti non importati: ") + QString::number(movimentiEsclusi_),
                true);
        AggiungiRigaStato(QStringLiteral("Importazione terminata con successo!"), true);
    } else {
        AggiungiRigaStato(QStringLiteral("Importazione annullata!"), true);
    }
    // Blanks this local string. QString detaches before writing, so the copy just stored in
    // DatiArchivio() keeps its content.
    codice.fill(QChar(0));
    inCorso_ = false;
    // Enabled before setFocus, because a disabled button cannot take the focus.
    cmdOK->setEnabled(true);
    cmdOK->setFocus();
}
