/*
 * Lists the archives of the current folder and runs the user's commands on the selected one.
 * Commands take their target from Selezionato, and those that change the folder's files then call
 * RicaricaFiles, which rereads it and refreshes the size line and the buttons. The choice leaves
 * the window as fileName_ together with the dialog's result: opening sets it, leaving clears it. A
 * restore runs in two halves: cmdRecupero_Click resets the shared result fields and starts the
 * extraction, zip_FileInfo judges and names each extracted file, and the first half then reads
 * those fields to report.
 */
#include "archives/frmManarc.h"

#include <zip.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <limits>

#include "archives/ArchivioLibero.h"
#include "archives/ChiediNomeArchivio.h"
#include "archives/ComprimiRipara.h"
#include "archives/CopieSicurezza.h"
#include "archives/DanniArchivio.h"
#include "archives/ElencoArchivi.h"
#include "archives/FileAbbandonati.h"
#include "archives/FileArchivi.h"
#include "archives/ManArcConfig.h"
#include "archives/frmManArcCfg.h"
#include "archives/frmManArcCopieSic.h"
#include "archives/frmManArcSceltaDir.h"
#include "platform/FileRegolare.h"
#include "platform/FileSostitutivo.h"
#include "platform/jet/jet.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/ScalaCarattere.h"
#include "platform/zip/ComponenteZip.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/Guida.h"
#include "startup/Icone.h"
#include "startup/PosizioneForm.h"
#include "startup/Pulsanti.h"
#include "startup/SchemaArchivio.h"
#include "startup/modGenerale.h"

namespace {

// The designed cell of an archive's icon and name; the room round the name
// within it; the most lines a name takes under its icon before the cells
// widen.
constexpr int kLarghezzaCella = 120;
// Width and height hold for the designed text size; AdattaGriglia scales both with the desktop's
// font.
constexpr int kAltezzaCella = 64;
constexpr int kMargineCella = 4;
constexpr int kRigheNome = 3;

}  // namespace

namespace {

using Unica = win::IstanzaUnica<frmManarc>;

const QString kProgramma = QStringLiteral("Vobra Fintello");
// Limits the names tried for a restored archive: the plain one, then "(1)" to "(9999)".
constexpr int kCandidati = 10000;

// Our own picture of an archive: a small database drum.
QIcon ImmagineArchivio() {
    // The drum is painted in layers, each hiding part of the one before, so the order of the calls
    // matters.
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor corpo(70, 120, 180), bordo(30, 60, 110), cima(140, 185, 230);
    g.setPen(QPen(bordo, 1.2));
    g.setBrush(corpo);
    g.drawRect(QRectF(5, 8, 22, 18));
    g.drawEllipse(QRectF(5, 21, 22, 8));
    g.setPen(Qt::NoPen);
    // Drawn without an outline to cover the upper rim of the bottom ellipse, leaving only its
    // lower curve. The inset of 0.6, half the 1.2 pen, keeps it off the side borders.
    g.drawRect(QRectF(5.6, 9, 20.8, 16));
    g.setPen(QPen(bordo, 1.2));
    g.drawLine(QPointF(5, 12), QPointF(5, 25));
    g.drawLine(QPointF(27, 12), QPointF(27, 25));
    g.setPen(QPen(cima.darker(115), 1));
    // Angles are in sixteenths of a degree: from 180 degrees, a span of 180 counterclockwise draws
    // the lower half of the ellipse, a band round the drum.
    g.drawArc(QRectF(5, 13, 22, 8), 180 * 16, 180 * 16);
    g.drawArc(QRectF(5, 17, 22, 8), 180 * 16, 180 * 16);
    g.setPen(QPen(bordo, 1.2));
    g.setBrush(cima);
    // The lid comes last, over the top edge of the body.
    g.drawEllipse(QRectF(5, 4, 22, 8));
    return QIcon(p);
}

QAction* Voce(QMenu* menu, const QString& nome, const QString& testo) {
    QAction* a = menu->addAction(testo);
    a->setObjectName(nome);
    return a;
}

}  // namespace

frmManarc& frmManarc::Istanza() { return Unica::Istanza(); }

bool frmManarc::Caricata() { return Unica::Caricata(); }

// The position is saved while the window is still shown and whole; hiding and deletion follow. The
// deletion is deferred, so a handler of the window that is still running can finish.
void frmManarc::Scarica() {
    frmManarc* f = Unica::Stacca();
    if (!f) return;
    SalvaPosizioneForm(f, ManArcConfig().FileImpostazioni);
    f->hide();
    f->deleteLater();
}

frmManarc::frmManarc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmManarc"));
    setWindowTitle(QStringLiteral("Gestione archivi"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    Label1 = new QLabel(QStringLiteral("Cerca in:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    panDir = new QLabel(this);
    panDir->setObjectName(QStringLiteral("panDir"));
    panDir->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cmdDirectory = PulsanteEditor(this, "cmdDirectory", QString());
    cmdDirectory->setIcon(IconaStandard(QStyle::SP_DirOpenIcon));

    lstFile = new QListWidget(this);
    lstFile->setObjectName(QStringLiteral("lstFile"));
    lstFile->setViewMode(QListView::IconMode);
    lstFile->setIconSize(QSize(32, 32));
    lstFile->setGridSize(QSize(kLarghezzaCella, kAltezzaCella));
    lstFile->setResizeMode(QListView::Adjust);
    // Icons keep their place in the grid; the user cannot drag them.
    lstFile->setMovement(QListView::Static);
    lstFile->setWordWrap(true);
    lstFile->setSelectionMode(QAbstractItemView::SingleSelection);
    lstFile->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy the list emits customContextMenuRequested instead of showing a menu of its
    // own, and lstFile_MouseUp answers it.
    lstFile->setContextMenuPolicy(Qt::CustomContextMenu);
    // eventFilter gives Enter and Delete their meaning while the list has the focus.
    lstFile->installEventFilter(this);
    panFileInfo = new QLabel(this);
    panFileInfo->setObjectName(QStringLiteral("panFileInfo"));
    panFileInfo->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    cmdCreare = PulsanteEditor(this, "cmdCreare", QStringLiteral("Nuovo"));
    cmdDuplica = PulsanteEditor(this, "cmdDuplica", QStringLiteral("Duplica"));
    cmdEliminare = PulsanteEditor(this, "cmdEliminare", QStringLiteral("Elimina"));
    cmdRinominare = PulsanteEditor(this, "cmdRinominare", QStringLiteral("Rinomina"));
    cmdCorreggere = PulsanteEditor(this, "cmdCorreggere", QStringLiteral("Ottimizza / Ripara"));
    cmdEseguiCopie = PulsanteEditor(this, "cmdEseguiCopie", QStringLiteral("Esegui copia sic."));
    cmdRecupero = PulsanteEditor(this, "cmdRecupero", QStringLiteral("Recupera copia"));
    cmdImpostazioni = PulsanteEditor(this, "cmdImpostazioni", QStringLiteral("Impostazioni"));
    cmdAiuto = PulsanteEditor(this, "cmdAiuto", QStringLiteral("Guida in linea"));
    cmdEsci = PulsanteEditor(this, "cmdEsci", QStringLiteral("Esci"));

    panApri = new QFrame(this);
    panApri->setObjectName(QStringLiteral("panApri"));
    panApri->setFrameStyle(QFrame::Panel | QFrame::Raised);
    cmdAprire = PulsanteEditor(panApri, "cmdAprire", QStringLiteral("Apri"));
    auto* apri = new QHBoxLayout(panApri);
    apri->addStretch();
    apri->addWidget(cmdAprire);
    apri->addStretch();

    zip = new ComponenteZip(this);
    // What is no archive by its first bytes is never written out.
    zip->ControlloVoce = [](const QByteArray& inizio, quint64 dimensione) {
        // The size is tested before the cast: a value above the signed maximum, such as 2^63,
        // would turn negative and reach FormatoArchivio as nonsense.
        return dimensione <= quint64(std::numeric_limits<qint64>::max()) &&
               FormatoArchivio(inizio, qint64(dimensione));
    };
    zip->setObjectName(QStringLiteral("zip"));

    mnuFile = new QMenu(QStringLiteral("File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuApri = Voce(mnuFile, QStringLiteral("mnuApri"), QStringLiteral("Apri"));
    mnuDuplica = Voce(mnuFile, QStringLiteral("mnuDuplica"), QStringLiteral("Duplica"));
    mnuElimina = Voce(mnuFile, QStringLiteral("mnuElimina"), QStringLiteral("Elimina"));
    mnuRinomina = Voce(mnuFile, QStringLiteral("mnuRinomina"), QStringLiteral("Rinomina"));
    mnuOttimizza =
        Voce(mnuFile, QStringLiteral("mnuOttimizza"), QStringLiteral("Ottimizza e ripara"));
    mnuS1 = mnuFile->addSeparator();
    mnuS1->setObjectName(QStringLiteral("mnuS1"));
    mnuCopiaSic =
        Voce(mnuFile, QStringLiteral("mnuCopiaSic"), QStringLiteral("Esegui copia di sicurezza"));
    // Marks "Apri" as the menu's default, matching what a double click does.
    mnuFile->setDefaultAction(mnuApri);

    auto* cerca = new QHBoxLayout;
    cerca->addWidget(Label1);
    cerca->addWidget(panDir, 1);
    cerca->addWidget(cmdDirectory);
    auto* comandi = new QVBoxLayout;
    for (QPushButton* b : {cmdCreare, cmdDuplica, cmdEliminare, cmdRinominare, cmdCorreggere,
                           cmdEseguiCopie, cmdRecupero, cmdImpostazioni})
        comandi->addWidget(b);
    comandi->addStretch();
    comandi->addWidget(cmdAiuto);
    comandi->addWidget(cmdEsci);
    auto* griglia = new QGridLayout(this);
    griglia->addLayout(cerca, 0, 0, 1, 2);
    griglia->addWidget(lstFile, 1, 0);
    // The command column spans rows 1 to 3, beside the list, the size line and the open panel.
    griglia->addLayout(comandi, 1, 1, 3, 1);
    griglia->addWidget(panFileInfo, 2, 0);
    griglia->addWidget(panApri, 3, 0);
    // Only the list's row and column stretch, so all extra room goes to the archives.
    griglia->setRowStretch(1, 1);
    griglia->setColumnStretch(0, 1);
    resize(620, 420);
    setMinimumSize(520, 360);

    // The signal also comes when the list is cleared and no item is current; MostraInfoFile then
    // empties the line.
    connect(lstFile, &QListWidget::currentItemChanged, this, [this] { MostraInfoFile(); });
    connect(lstFile, &QListWidget::itemDoubleClicked, this, [this] { cmdAprire_Click(); });
    connect(lstFile, &QListWidget::customContextMenuRequested, this, &frmManarc::lstFile_MouseUp);
    connect(cmdAprire, &QPushButton::clicked, this, &frmManarc::cmdAprire_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmManarc::cmdEsci_Click);
    connect(cmdCreare, &QPushButton::clicked, this, &frmManarc::CreaNuovo);
    connect(cmdDuplica, &QPushButton::clicked, this, &frmManarc::cmdDuplica_Click);
    connect(cmdEliminare, &QPushButton::clicked, this, &frmManarc::cmdEliminare_Click);
    connect(cmdRinominare, &QPushButton::clicked, this, &frmManarc::cmdRinominare_Click);
    connect(cmdCorreggere, &QPushButton::clicked, this, &frmManarc::cmdCorreggere_Click);
    connect(cmdDirectory, &QPushButton::clicked, this, &frmManarc::cmdDirectory_Click);
    connect(cmdImpostazioni, &QPushButton::clicked, this, &frmManarc::cmdImpostazioni_Click);
    connect(cmdEseguiCopie, &QPushButton::clicked, this, &frmManarc::cmdEseguiCopie_Click);
    connect(cmdRecupero, &QPushButton::clicked, this, &frmManarc::cmdRecupero_Click);
    connect(cmdAiuto, &QPushButton::clicked, this, &frmManarc::cmdAiuto_Click);
    connect(mnuApri, &QAction::triggered, this, &frmManarc::cmdAprire_Click);
    connect(mnuDuplica, &QAction::triggered, this, &frmManarc::cmdDuplica_Click);
    connect(mnuElimina, &QAction::triggered, this, &frmManarc::cmdEliminare_Click);
    connect(mnuRinomina, &QAction::triggered, this, &frmManarc::cmdRinominare_Click);
    connect(mnuOttimizza, &QAction::triggered, this, &frmManarc::cmdCorreggere_Click);
    connect(mnuCopiaSic, &QAction::triggered, this, &frmManarc::cmdEseguiCopie_Click);
    // cmdRecupero_Click reads what this slot leaves behind as soon as EstraiZip returns, so the
    // calls must have run by then.
    connect(zip, &ComponenteZip::FileInfo, this, &frmManarc::zip_FileInfo);
    AttivaAiutoF1(this);
    // Last, because it fills widgets and menus that must all exist by now.
    Form_Load();
}

// Errors are reported here and do not leave the constructor, so the window opens even when its
// settings or folder cause trouble.
void frmManarc::Form_Load() {
    try {
        const TManArcConfig& c = ManArcConfig();
        CaricaPosizioneForm(this, c.FileImpostazioni, !DatiArchivio().bWinRepos);
        fileName_.clear();
        setProperty("HelpContextID", c.HelpID);
        imgList.clear();
        // RicaricaFiles uses only the first picture of imgList. The configured one is therefore
        // added first, and when it is absent or fails to load the drum takes its place.
        if (!c.Icon.isEmpty()) {
            QPixmap immagine;
            if (immagine.load(win::CartellaProgramma() + QLatin1Char('/') + c.Icon))
                imgList << QIcon(immagine);
        }
        imgList << IconaCondivisa(QStringLiteral("archivio"), ImmagineArchivio);
        RicaricaFiles();
        // When the last archive is no longer listed, the first row chosen by RicaricaFiles stays
        // selected.
        SelezionaFile(DividiPercorso(c.db_LastArc, 1));
    } catch (...) {
        GestioneErrore(QStringLiteral("frmManarc!frmLoad"));
    }
}

QString frmManarc::Cartella() const { return PercorsoConBarra(ManArcConfig().DirCorrente); }

QString frmManarc::Selezionato() const {
    // The item's text is used as the file name, so the list must hold names exactly as they are on
    // disk. Without a current item the result is an empty string.
    const QListWidgetItem* voce = lstFile->currentItem();
    return voce ? Cartella() + voce->text() : QString();
}

// Also true when there are rows but none is current. Handlers test it before they use
// currentItem(), which would then be null.
bool frmManarc::VuotaLista() const { return lstFile->count() == 0 || !lstFile->currentItem(); }

void frmManarc::RicaricaFiles() {
    try {
        const TManArcConfig& c = ManArcConfig();
        panDir->setText(QLatin1Char(' ') + c.DirCorrente);
        // What writers killed meanwhile left in the folder goes first.
        DiCodiciNonCambiati(PulisciCartelle({Cartella()}));
        // Clearing deletes the items and loses the selection. Callers that want a particular
        // archive selected call SelezionaFile afterwards.
        lstFile->clear();
        const QIcon immagine = imgList.isEmpty() ? QIcon() : imgList.first();
        for (const QString& nome : ElencoArchivi(Cartella(), c.db_Ext))
            lstFile->addItem(new QListWidgetItem(immagine, nome));
        // Measures every name, so it must follow the last addItem.
        AdattaGriglia();
        if (lstFile->count() > 0) lstFile->setCurrentRow(0);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmManarc!RicaricaFiles"));
    }
    // Outside the try, so the size line and the buttons match the list even when reading the
    // folder failed halfway.
    MostraInfoFile();
    AbilitazionePulsanti();
}

void frmManarc::AdattaGriglia() {
    // Every name whole under its icon, in the desktop's font: the cells as
    // wide as the designed width grown with the text, or as a name needs to
    // take at most three lines; as tall as the name that takes most lines.
    const QFontMetrics fm(lstFile->font());
    const double scala = win::ScalaCarattere(lstFile->font());
    const auto righe = [&](const QString& nome, int largo) {
        // The margin is taken off both sides, leaving 112 pixels of a 120 pixel cell. The huge
        // height lets the text wrap as far as it needs.
        const QRect r = fm.boundingRect(QRect(0, 0, largo - 2 * kMargineCella, 100000),
                                        Qt::TextWordWrap | Qt::TextWrapAnywhere, nome);
        // Rounds to the nearest whole line: a height of 44 with a spacing of 15 gives (44 + 7) /
        // 15 = 3.
        return (r.height() + fm.lineSpacing() / 2) / fm.lineSpacing();
    };
    // Never shrinks below the scaled design width: a scale of 1.5 starts at 180.
    int largo = int(kLarghezzaCella * scala);
    for (int i = 0; i < lstFile->count(); ++i) {
        const QString nome = lstFile->item(i)->text();
        // The width of the name on a single line. The cell grows by one average character at a
        // time until the name takes three lines or this width is reached, which ends the loop in
        // any case. The grown width carries over to the names that follow.
        const int intero = fm.horizontalAdvance(nome) + 2 * kMargineCella;
        while (largo < intero && righe(nome, largo) > kRigheNome) largo += fm.averageCharWidth();
    }
    // A second pass, because a later name may have widened the cells and so reduced the lines of
    // an earlier one.
    int alto = 1;
    for (int i = 0; i < lstFile->count(); ++i)
        alto = std::max(alto, righe(lstFile->item(i)->text(), largo));
    // At scale 1 with a 32 pixel icon and 15 pixel lines, three lines need 32 + 45 + 12 = 89 and
    // win over 64; one line needs 59, so 64 stays.
    lstFile->setGridSize(QSize(largo, std::max(int(kAltezzaCella * scala),
                                               lstFile->iconSize().height() +
                                                   alto * fm.lineSpacing() + 3 * kMargineCella)));
}

void frmManarc::MostraInfoFile() {
    if (VuotaLista()) {
        panFileInfo->clear();
        return;
    }
    // Read from disk at each call; QFileInfo gives 0 for a file that has gone meanwhile.
    const qint64 dimensione = QFileInfo(Selezionato()).size();
    panFileInfo->setText(QLatin1Char(' ') + lstFile->currentItem()->text() + QStringLiteral(" (") +
                         QLocale().toString(dimensione) + QStringLiteral(" bytes)"));
}

void frmManarc::AbilitazionePulsanti() {
    // Only the commands that need an archive are switched. Create, restore, settings and folder
    // choice stay available in an empty folder, since they can bring archives into view.
    const bool si = lstFile->count() > 0;
    for (QPushButton* b :
         {cmdAprire, cmdEliminare, cmdRinominare, cmdCorreggere, cmdEseguiCopie, cmdDuplica})
        b->setEnabled(si);
    for (QAction* a : {mnuApri, mnuDuplica, mnuElimina, mnuRinomina, mnuOttimizza, mnuCopiaSic})
        a->setEnabled(si);
}

void frmManarc::SelezionaFile(const QString& nome) {
    for (int i = 0; i < lstFile->count(); ++i) {
        // Case is ignored, so a name stored with other capitals is still found. Without a match
        // the current row stays.
        if (lstFile->item(i)->text().compare(nome, Qt::CaseInsensitive) == 0) {
            lstFile->setCurrentRow(i);
            break;
        }
    }
    // The focus goes to the list even without a match, so Enter and Delete work on it at once.
    lstFile->setFocus();
    MostraInfoFile();
}

void frmManarc::cmdAprire_Click() {
    if (VuotaLista()) return;
    // Set before done(), which ends exec() and hands control back to the caller.
    fileName_ = Selezionato();
    QDialog::done(QDialog::Accepted);
}

void frmManarc::cmdEsci_Click() {
    // Clears any name left from an earlier use, as the window stays loaded between uses.
    fileName_.clear();
    QDialog::done(QDialog::Rejected);
}

// QDialog calls this for Esc; its own version would leave fileName_ untouched.
void frmManarc::reject() { cmdEsci_Click(); }

void frmManarc::closeEvent(QCloseEvent* e) {
    // The title bar's close leaves like "Esci"; the window stays loaded.
    cmdEsci_Click();
    e->accept();
}

void frmManarc::CreaNuovo() {
    try {
        const TManArcConfig& c = ManArcConfig();
        const QString nome = ChiediNomeArchivio(
            Cartella(), QStringLiteral("Nome del nuovo archivio"), QString(), c.db_Ext);
        // An empty answer means that the user gave up; nothing has been created yet.
        if (nome.isEmpty()) return;
        const QString master = win::CartellaProgramma() + QLatin1Char('/') + c.db_master;
        // A blank setting would leave only the program's folder as path, so it is refused together
        // with a file that does not exist. The error is caught below and reported like any other.
        if (c.db_master.trimmed().isEmpty() || !QFileInfo(master).isFile())
            throw Errore(53, QStringLiteral("Impossibile trovare il file: ") + master);
        // A new archive is its owner's, whatever the master archive's mode.
        CopiaFileNuovo(master, Cartella() + nome, 0600);
        RicaricaFiles();
        // Must follow the reload, since only then is the new name in the list.
        SelezionaFile(nome);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmManarc!CreaNuovo"));
    }
}

void frmManarc::cmdDuplica_Click() {
    if (VuotaLista()) return;
    try {
        const QString sorgente = Selezionato();
        // Fixes which file was selected before the name is asked, as the question may stay open
        // for a long time.
        const jet::FileArchivio file = jet::FileAlPercorso(sorgente);
        const QString nome =
            ChiediNomeArchivio(Cartella(), QStringLiteral("Nome del nuovo archivio "), QString(),
                               ManArcConfig().db_Ext);
        if (nome.isEmpty()) return;
        // Copied in one consistent state while others may use it; the file
        // chosen, not one another program put in its place meanwhile.
        CopiaFileNuovo(sorgente, Cartella() + nome, ModoCopia(sorgente), file);
        RicaricaFiles();
        SelezionaFile(nome);
    } catch (const Errore& e) {
        // An archive in use and an interrupted write are situations the user can act on, so they
        // get plain messages; other errors go to the general handler.
        if (e.Number == jet::err::FileBloccato)
            Avviso(TestoArchivioInUso);
        else if (e.Number == jet::err::ScritturaInterrotta)
            Avviso(e.Description);  // names the archive and what to do
        else
            GestioneErrore(QStringLiteral("frmManarc!cmdDuplicare"));
    } catch (...) {
        GestioneErrore(QStringLiteral("frmManarc!cmdDuplicare"));
    }
}

void frmManarc::cmdRinominare_Click() {
    if (VuotaLista()) return;
    try {
        const QString voce = lstFile->currentItem()->text();
        const QString percorso = Selezionato();
        // Checked before asking, so the user does not type a name for an archive that cannot be
        // renamed now.
        if (!bArchivioLibero(percorso)) return;
        // Taken before the question and compared after it by VerificaPercorso, which is what ties
        // the rename to the file the user saw.
        const jet::FileArchivio file = jet::FileAlPercorso(percorso);
        const QString nome =
            ChiediNomeArchivio(Cartella(), QStringLiteral("Nuovo nome arc. ") + voce,
                               DividiPercorso(voce, 4), ManArcConfig().db_Ext);
        if (nome.isEmpty()) return;
        // The file chosen: one another program put in its place while the
        // name was asked stays as it is.
        jet::VerificaPercorso(percorso, file);
        RinominaArchivio(percorso, Cartella() + nome);
        RicaricaFiles();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmManarc!cmdRinominare"));
    }
}

void frmManarc::cmdEliminare_Click() {
    if (VuotaLista()) return;
    try {
        const QString voce = lstFile->currentItem()->text();
        const QString percorso = Selezionato();
        if (!bArchivioLibero(percorso)) return;
        // As in renaming, the file is identified before the question and checked again after it,
        // so the consent covers that file alone.
        const jet::FileArchivio file = jet::FileAlPercorso(percorso);
        // Any answer other than Yes leaves the archive alone.
        if (Messaggio(QStringLiteral("Sei veramente sicuro di volere eliminare l'archivio ") +
                          voce + QStringLiteral(" con tutti i dati in esso contenuti?"),
                      TipoMessaggio::Domanda) != RispostaMessaggio::Si)
            return;
        jet::VerificaPercorso(percorso, file);
        EliminaArchivio(percorso);
        RicaricaFiles();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmManarc!cmdEliminare"));
    }
}

void frmManarc::cmdCorreggere_Click() {
    if (VuotaLista()) return;
    // Read once, so the check and the repair work on the same path even if the selection changes.
    const QString percorso = Selezionato();
    if (!bArchivioLibero(percorso)) return;
    ComprimiRipara(percorso, true, QString());
}

void frmManarc::cmdDirectory_Click() {
    // A reference to the shared configuration: writing DirCorrente below moves Cartella(), and
    // with it every command, to the new folder.
    TManArcConfig& c = ManArcConfig();
    frmManArcSceltaDir& f = frmManArcSceltaDir::Istanza();
    f.setPath(c.DirCorrente);
    f.exec();
    // The picker may have been unloaded while exec() ran, which would leave f referring to a
    // deleted window; Caricata is asked before f is used. The text is copied out before Scarica.
    const QString scelta = frmManArcSceltaDir::Caricata() ? f.lblDir->text() : QString();
    frmManArcSceltaDir::Scarica();
    // A cancelled picker returns the starting folder, and an empty answer keeps the current one,
    // so DirCorrente is never emptied here.
    c.DirCorrente = PercorsoConBarra(scelta.isEmpty() ? c.DirCorrente : scelta);
    RicaricaFiles();
}

void frmManarc::cmdImpostazioni_Click() {
    frmManArcCfg::Istanza().exec();
    frmManArcCfg::Scarica();
    // The list depends on the configured folder and extension, so it is read again whatever the
    // settings window did.
    RicaricaFiles();
}

void frmManarc::cmdEseguiCopie_Click() {
    if (VuotaLista()) return;
    frmManArcCopieSic& f = frmManArcCopieSic::Istanza(this);
    // The window is told its archive before exec(): path, no access code, and the identity of the
    // file as it is now.
    f.NomeArchivio = Selezionato();
    f.CodiceAccesso.clear();
    f.File = jet::FileAlPercorso(f.NomeArchivio);
    f.exec();
    frmManArcCopieSic::Scarica();
    // Backing up chooses no archive to open, so no name is left for the caller.
    fileName_.clear();
}

void frmManarc::cmdRecupero_Click() {
    const TManArcConfig& c = ManArcConfig();
    // Cleared before the first early return, so a cancelled restore does not leave the previous
    // one's names behind.
    NomeRecuperato.clear();
    nomeVoce_.clear();
    win::DialogoFile d;
    if (QFileInfo(c.db_DirCopie).isDir()) d.Cartella = c.db_DirCopie;
    // Pairs of label and pattern divided by bars. The second pair, chosen by the index below,
    // shows only files with the backup extension.
    d.Filtri = QStringLiteral("Tutti i file (*.*)|*.*|Archivi ") + kProgramma +
               QStringLiteral(" (*") + c.db_BackupExt + QStringLiteral(")|*") + c.db_BackupExt;
    d.IndiceFiltro = 2;
    const QString scelto = win::Interfaccia::Corrente().ApriFile(d);
    if (scelto.trimmed().isEmpty()) return;
    // A FIFO or a device would hold the extraction in its opening for ever.
    if (const QString motivo = MotivoNonRegolare(scelto); !motivo.isEmpty()) {
        MessaggioSemplice(motivo);
        return;
    }

    zip->FiltroFileZip = QStringLiteral("*");
    // Files are extracted into the listed folder, the same one where zip_FileInfo gives them their
    // final name.
    zip->CartellaEstrazioneZip = c.DirCorrente;
    zip->FileZip = scelto;
    // Reset before EstraiZip, because zip_FileInfo writes both while the extraction runs; a reset
    // afterwards would lose its findings.
    vociRifiutate_ = 0;
    estranea_ = false;
    win::Clessidra clessidra;
    const int risultato = zip->EstraiZip();
    // Ended by hand, so the hourglass does not cover the messages that follow.
    clessidra.Fine();
    // Shared by the two failures below. The second number is the system's error, 0 when there is
    // none to tell.
    const auto errore = [&c](int numero, int erroreSistema) {
        MessaggioSemplice(QStringLiteral("Errore ") + QString::number(numero) +
                          QStringLiteral("\r\n") +
                          TestoErroreRecupero(numero, erroreSistema, c.DirCorrente));
    };
    // A failed extraction ends here, before the findings of zip_FileInfo are looked at.
    if (risultato != 0) {
        errore(risultato, zip->ErroreSistema());
        return;
    }
    // An archive of another program's making, or one whose catalogue cannot
    // be read, is not restored.
    if (estranea_)
        MostraMessaggio(TestoCopiaEstranea(scelto), {.icona = win::Icona::Esclamazione});
    else if (vociRifiutate_ > 0)
        errore(ZIP_ER_INCONS, 0);
    // Done after a refusal too: a copy with several entries may have restored one and had another
    // refused.
    RicaricaFiles();
    SelezionaFile(NomeRecuperato);
    if (NomeRecuperato.isEmpty()) return;
    // The restore made a new archive beside the others: the user is told
    // which, and may open it at once instead of going on in another one.
    if (Messaggio(TestoCopiaRecuperata(Cartella(), NomeRecuperato, nomeVoce_),
                  TipoMessaggio::Domanda) != RispostaMessaggio::Si)
        return;
    // From here on this works like cmdAprire_Click: name first, then the accepting result.
    fileName_ = Cartella() + NomeRecuperato;
    QDialog::done(QDialog::Accepted);
}

void frmManarc::zip_FileInfo(const QString& nome, const QString& fileEstratto) {
    // A plain archive's catalogue now; a coded one's, which needs its code,
    // when it is opened.
    switch (jet::VerificaCatalogoFile(fileEstratto, SchemaDelProgramma())) {
        // A coded archive goes on like an accepted one, since its catalogue cannot be judged
        // without the code.
        case jet::EsitoCatalogo::Ammesso:
        case jet::EsitoCatalogo::NonInChiaro:
            break;
        case jet::EsitoCatalogo::Estraneo:
            // Returning here leaves the file without an archive's name, and the flag makes
            // cmdRecupero_Click explain why. The flag takes precedence over the count of damaged
            // entries.
            estranea_ = true;
            return;
        case jet::EsitoCatalogo::Danneggiato:
            ++vociRifiutate_;
            return;
    }
    const QString estensione = ManArcConfig().db_Ext;
    // A name that is no archive's (a leading dot would hide it from this
    // list, a control character or a folder would break it) is asked anew.
    QString base = nome.normalized(QString::NormalizationForm_C);
    // Tested on the composed form: a letter followed by a combining accent has become one
    // character, so the check and the final name see the same text.
    if (!NomeArchivioValido(base)) {
        base = ChiediNomeRecuperato(base);
        if (base.isEmpty()) return;
    }
    const QString estratto = Cartella() + base;
    // The name the archive should have had. The closing question gets it beside NomeRecuperato,
    // which may carry a number.
    nomeVoce_ = base + estensione;
    auto rinominaFallita = [&estratto](int e) {
        Avviso(QStringLiteral("Errore impreviso, impossibile rinominare ") + estratto +
               QStringLiteral("\r\n") + QString::number(e) + QStringLiteral(" - ") +
               DescrizioneErrno(e));
    };
    // Never over an existing file: a taken name moves on to the next one.
    for (int n = 0; n < kCandidati; ++n) {
        // With "Dati" and an extension ".ext", the tries are "Dati.ext", "Dati (1).ext", "Dati
        // (2).ext" and so on.
        const QString candidato = estratto + (n == 0 ? estensione
                                                     : QStringLiteral(" (") + QString::number(n) +
                                                           QStringLiteral(")") + estensione);
        // The attempt itself tells whether the name is taken. Looking first and creating
        // afterwards would leave a gap in which another program could take it.
        const int e = CollegaNuovo(fileEstratto, candidato);
        if (e == 0) {
            // With several entries the last one placed is the one selected and offered for
            // opening.
            NomeRecuperato = NomeFile(candidato);
            return;
        }
        // Only a taken name is worth another try; any other error would most likely repeat for
        // each candidate, so it is reported once.
        if (e != EEXIST) {
            rinominaFallita(e);
            return;
        }
    }
    // Every numbered name is taken: the bare name, when free.
    const int e = CollegaNuovo(fileEstratto, estratto);
    if (e != 0 && e != EEXIST) rinominaFallita(e);
}

QString frmManarc::ChiediNomeRecuperato(const QString& nome) {
    // The answer is returned without its extension, because zip_FileInfo adds that itself; an
    // empty string means that the user gave up.
    const QString estensione = ManArcConfig().db_Ext;
    // The proposal: what of the name the rules keep.
    QString proposta = nome;
    // Dropped from the proposal so that the extension does not end up in the name twice:
    // "Dati.ext" is proposed as "Dati".
    if (!estensione.isEmpty() && proposta.endsWith(estensione, Qt::CaseInsensitive))
        proposta.chop(estensione.size());
    // Each character is tried as a whole name by itself and removed when the rules refuse it.
    proposta.removeIf([](QChar c) { return !NomeArchivioValido(QString(c)); });
    // The hourglass of the extraction is not shown over the question.
    const bool clessidra = QApplication::overrideCursor() != nullptr;
    // Takes off one override cursor only, and the matching call below puts one back, so the count
    // is unchanged for the hourglass still alive in cmdRecupero_Click.
    if (clessidra) QApplication::restoreOverrideCursor();
    // Runs of blanks are reduced to one and the proposal is cut to 30 characters; the user may
    // still change it.
    QString scelto = ChiediNomeArchivio(
        Cartella(), QStringLiteral("Nome dell'archivio recuperato (quello nella copia non è valido)"),
        proposta.simplified().left(30), estensione);
    if (clessidra) QApplication::setOverrideCursor(Qt::WaitCursor);
    // The name comes back with the extension attached, so its length is cut off the end.
    if (!scelto.isEmpty()) scelto.chop(estensione.size());
    return scelto;
}

void frmManarc::lstFile_MouseUp(const QPoint& punto) {
    QListWidgetItem* voce = lstFile->itemAt(punto);
    // A right click on empty space opens no menu, as there would be no archive to act on.
    if (!voce) return;
    // The menu's commands work on the current item, so the one under the pointer must become
    // current before the menu appears.
    lstFile->setCurrentItem(voce);
    // The point is relative to the list's viewport and must be turned into screen coordinates for
    // the menu.
    mnuFile->popup(lstFile->viewport()->mapToGlobal(punto));
}

void frmManarc::cmdAiuto_Click() { AiutoContestuale(this); }

bool frmManarc::eventFilter(QObject* o, QEvent* e) {
    if (o == lstFile && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Enter is consumed so that QDialog does not also press its default button.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            cmdAprire_Click();
            return true;
        }
        if (k == Qt::Key_Delete) {
            // Takes the same path as the button, so the user is still asked before anything is
            // deleted.
            cmdEliminare_Click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
