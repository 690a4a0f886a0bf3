/*
 * Lets the user choose where a backup goes and hands the work to CopiaSicurezza or CopiaArchivio.
 * The constructor lists the usable volumes and preselects the default backup folder.
 * cmdEseguiCopia_Click then turns the chosen option into a destination, passing on the archive,
 * access code and file identity that were set on the window beforehand. An incomplete choice keeps
 * the window open; an attempted copy closes it.
 */
#include "archives/frmManArcCopieSic.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <algorithm>

#include "archives/CopieSicurezza.h"
#include "archives/ManArcConfig.h"
#include "platform/win/Interfaccia.h"
#include "startup/FileCartelle.h"
#include "startup/Guida.h"
#include "startup/OpzioneACapo.h"
#include "startup/PosizioneForm.h"
#include "startup/Pulsanti.h"
#include "startup/modGenerale.h"

namespace {

using Unica = win::IstanzaUnica<frmManArcCopieSic>;

const QString kProgramma = QStringLiteral("Vobra Fintello");

}  // namespace

frmManArcCopieSic& frmManArcCopieSic::Istanza(QWidget* proprietario) {
    return Unica::Istanza(proprietario);
}

bool frmManArcCopieSic::Caricata() { return Unica::Caricata(); }

void frmManArcCopieSic::Scarica() { Unica::Scarica(win::Eliminazione::Differita); }

frmManArcCopieSic::frmManArcCopieSic(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmManArcCopieSic"));
    setWindowTitle(QStringLiteral("Copie di sicurezza"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", 55);

    Frame1 = new QGroupBox(QStringLiteral(" Dove copiare? "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // The folder is written into the label once, here, so a window that stays loaded does not show
    // a later change of the setting.
    optDirectory = new OpzioneACapo(QStringLiteral("Sulla cartella del disco fisso predefinita dal "
                                                   "programma per le copie di sicurezza: ") +
                                        ManArcConfig().db_DirCopie,
                                    Frame1);
    optDirectory->setObjectName(QStringLiteral("optDirectory"));
    optDisco = new OpzioneACapo(QStringLiteral("Sulla cartella principale di una unità di "
                                               "memorizzazione (dischetti, Zip, Jaz, HD, ...)"),
                                Frame1);
    optDisco->setObjectName(QStringLiteral("optDisco"));
    cboDrive = new QComboBox(Frame1);
    cboDrive->setObjectName(QStringLiteral("cboDrive"));
    optManuale = new OpzioneACapo(QStringLiteral("Su una posizione scelta manualmente"), Frame1);
    optManuale->setObjectName(QStringLiteral("optManuale"));
    auto* dove = new QVBoxLayout(Frame1);
    dove->addWidget(optDirectory);
    dove->addWidget(optDisco);
    auto* unita = new QHBoxLayout;
    unita->addSpacing(24);
    unita->addWidget(cboDrive, 1);
    dove->addLayout(unita);
    dove->addWidget(optManuale);

    cmdEseguiCopia = PulsantePredefinito(this, "cmdEseguiCopia", QStringLiteral("&Esegui copia"));
    cmdAiuto = PulsanteEditor(this, "cmdAiuto", QStringLiteral("Guida in linea"));
    cmdEsci = PulsanteEditor(this, "cmdEsci", QStringLiteral("Esci"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(RigaPulsanti({cmdEseguiCopia}, {cmdAiuto, cmdEsci}));
    setMinimumWidth(520);

    // The volumes come first, then the default option. AbilitaControlli is called directly because
    // setChecked does not emit clicked, the signal connected below; without the call cboDrive
    // would start enabled.
    CaricaUnita();
    optDirectory->setChecked(true);
    AbilitaControlli();

    for (QRadioButton* o : {optDirectory, optDisco, optManuale})
        connect(o, &QRadioButton::clicked, this, [this] { AbilitaControlli(); });
    connect(cmdEseguiCopia, &QPushButton::clicked, this, &frmManArcCopieSic::cmdEseguiCopia_Click);
    connect(cmdAiuto, &QPushButton::clicked, this, &frmManArcCopieSic::cmdAiuto_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmManArcCopieSic::cmdEsci_Click);
    AttivaAiutoF1(this);
    CentraForm(this);
}

// Keeps only volumes that can take a file now: a read-only disc or an empty drive is left out.
// Volumes D:/, C:/ and D:/ again give C:/ and D:/. The constructor makes the only call, so a drive
// plugged in later is not listed in an open window.
void frmManArcCopieSic::CaricaUnita() {
    QStringList radici;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && !v.isReadOnly() && QFileInfo(v.rootPath()).isWritable())
            radici << v.rootPath();
    std::sort(radici.begin(), radici.end());
    radici.removeDuplicates();
    cboDrive->clear();
    cboDrive->addItems(radici);
    // Filling an empty combo box selects its first item. Clearing the selection makes the user
    // name a drive, and leaves the empty text that cmdEseguiCopia_Click refuses.
    cboDrive->setCurrentIndex(-1);
}

void frmManArcCopieSic::AbilitaControlli() { cboDrive->setEnabled(optDisco->isChecked()); }

// The early returns leave the window open for another try: no drive chosen, the save dialog
// cancelled, no option set.
void frmManArcCopieSic::cmdEseguiCopia_Click() {
    try {
        const TManArcConfig& c = ManArcConfig();
        // The archive's name as the backup will carry it; db_BackupExt is appended directly, so it
        // has to bring its own dot. With Dati, .bak and the drive D:/, the copy goes to
        // D:/Dati.bak.
        const QString nome = DividiPercorso(DividiPercorso(NomeArchivio, 1), 4);
        if (optDisco->isChecked()) {
            const QString unita = cboDrive->currentText().trimmed();
            if (unita.isEmpty()) {
                RifiutaValore(QStringLiteral("Specificare l'unità!"), cboDrive);
                return;
            }
            CopiaArchivio(NomeArchivio, PercorsoConBarra(unita) + nome + c.db_BackupExt, true,
                          CodiceAccesso, File);
        } else if (optDirectory->isChecked()) {
            // No destination is passed here: CopiaSicurezza settles it, unlike the other two
            // branches, which build or ask for the full path.
            CopiaSicurezza(NomeArchivio, true, CodiceAccesso, File);
        } else if (optManuale->isChecked()) {
            win::DialogoFile d;
            d.Cartella = CartellaSpeciale(5);
            d.NomeFile = nome + c.db_BackupExt;
            // Pairs of label and pattern separated by bars: all files first, then the files with
            // the backup extension.
            d.Filtri = QStringLiteral("Tutti i file (*.*)|*.*|Copie sicurezza ") + kProgramma +
                       QStringLiteral(" (*") + c.db_BackupExt + QStringLiteral(")|*") +
                       c.db_BackupExt;
            d.IndiceFiltro = 2;
            const QString scelto = win::Interfaccia::Corrente().SalvaFile(d);
            if (scelto.trimmed().isEmpty()) return;
            // The path is used just as the dialog returned it; no extension is added here.
            CopiaArchivio(NomeArchivio, scelto, true, CodiceAccesso, File);
        } else {
            return;
        }
    } catch (...) {
        // The error is reported and control goes on to close(), so a copy that throws also ends
        // the dialog.
        GestioneErrore(QStringLiteral("frmManArcCopieSic!cmdEseguiCopia"));
    }
    // The outcome of the copy is not looked at here, so the window closes whether or not a backup
    // was written.
    close();
}

void frmManArcCopieSic::cmdAiuto_Click() { AiutoContestuale(this); }

void frmManArcCopieSic::cmdEsci_Click() { close(); }
