/*
 * Edits the archive manager's start-up choice and its two default folders in a modeless-agnostic
 * form that works on its own widgets until "Conferma". The constructor builds the controls,
 * connects them and then has carica copy the shared ManArcConfig() into them. Choosing another
 * archive folder refills the archive list, since the list mirrors that folder. Only
 * cmdConferma_Click writes back to ManArcConfig() and has it saved; every other way out leaves the
 * settings as they were.
 */
#include "archives/frmManArcCfg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "archives/frmManArcSceltaDir.h"
#include "archives/modManArc.h"
#include "platform/win/Cartelle.h"
#include "startup/FileCartelle.h"
#include "startup/Guida.h"
#include "startup/Icone.h"
#include "startup/Liste.h"
#include "startup/Pulsanti.h"
#include "startup/modGenerale.h"

namespace {

using Unica = win::IstanzaUnica<frmManArcCfg>;

// The folder the picker returns, starting from `iniziale`; the starting
// text when the picker gives none.
QString ScegliCartella(const QString& iniziale) {
    // The picker is a single shared window, so its text has to be read before Scarica. Caricata is
    // asked first because the picker may have been unloaded while exec ran, and f would then refer
    // to a window that is gone.
    frmManArcSceltaDir& f = frmManArcSceltaDir::Istanza();
    f.setPath(iniziale);
    f.exec();
    const QString scelta = frmManArcSceltaDir::Caricata() ? f.lblDir->text() : QString();
    frmManArcSceltaDir::Scarica();
    return scelta.isEmpty() ? iniziale : scelta;
}

}  // namespace

frmManArcCfg& frmManArcCfg::Istanza(QWidget* proprietario) {
    return Unica::Istanza(proprietario);
}

bool frmManArcCfg::Caricata() { return Unica::Caricata(); }

void frmManArcCfg::Scarica() { Unica::Scarica(win::Eliminazione::Differita); }

frmManArcCfg::frmManArcCfg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmManArcCfg"));
    setWindowTitle(QStringLiteral("Impostazioni gestione archivi"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Frame1 = new QGroupBox(QStringLiteral(" All'avvio "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    optAsk = new QRadioButton(QStringLiteral("Richiedere l'archivio da aprire"), Frame1);
    optAsk->setObjectName(QStringLiteral("optAsk"));
    optUltimo = new QRadioButton(QStringLiteral("Aprire l'archivio usato l'ultima volta"), Frame1);
    optUltimo->setObjectName(QStringLiteral("optUltimo"));
    optApri = new QRadioButton(QStringLiteral("Aprire l'archivio: "), Frame1);
    optApri->setObjectName(QStringLiteral("optApri"));
    cboArc = new QComboBox(Frame1);
    cboArc->setObjectName(QStringLiteral("cboArc"));
    cboArc->setEnabled(false);
    cboArc->setMinimumContentsLength(24);
    auto* avvio = new QGridLayout(Frame1);
    avvio->addWidget(optAsk, 0, 0, 1, 2);
    avvio->addWidget(optUltimo, 1, 0, 1, 2);
    avvio->addWidget(optApri, 2, 0);
    avvio->addWidget(cboArc, 2, 1);

    chkModPos = new QCheckBox(
        QStringLiteral(
            "Modificare la posizione degli archivi (funzione consigliata ad utenti esperti)"),
        this);
    chkModPos->setObjectName(QStringLiteral("chkModPos"));

    frmPos = new QGroupBox(QStringLiteral(" Cartelle predefinite "), this);
    frmPos->setObjectName(QStringLiteral("frmPos"));
    txtDirArc = new QLineEdit(frmPos);
    txtDirArc->setObjectName(QStringLiteral("txtDirArc"));
    // Read-only, so the folder changes only through the picker, and the archive list is refilled
    // in the same step.
    txtDirArc->setReadOnly(true);
    txtDirCopie = new QLineEdit(frmPos);
    txtDirCopie->setObjectName(QStringLiteral("txtDirCopie"));
    txtDirCopie->setReadOnly(true);
    const QIcon cartella = IconaStandard(QStyle::SP_DirOpenIcon);
    cmdDirArc = new QPushButton(cartella, QString(), frmPos);
    cmdDirArc->setObjectName(QStringLiteral("cmdDirArc"));
    cmdDirCopie = new QPushButton(cartella, QString(), frmPos);
    cmdDirCopie->setObjectName(QStringLiteral("cmdDirCopie"));
    auto* pos = new QGridLayout(frmPos);
    pos->addWidget(new QLabel(QStringLiteral("Posizione predefinita degli archivi"), frmPos), 0, 0,
                   1, 2);
    pos->addWidget(txtDirArc, 1, 0);
    pos->addWidget(cmdDirArc, 1, 1);
    pos->addWidget(
        new QLabel(QStringLiteral("Posizione predefinita delle copie di sicurezza"), frmPos), 2, 0,
        1, 2);
    pos->addWidget(txtDirCopie, 3, 0);
    pos->addWidget(cmdDirCopie, 3, 1);

    cmdConferma = PulsantePredefinito(this, "cmdConferma", QStringLiteral("Conferma"));
    cmdAnnulla = PulsanteEditor(this, "cmdAnnulla", QStringLiteral("Annulla"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(chkModPos);
    layout->addWidget(frmPos);
    layout->addLayout(RigaPulsanti({}, {cmdConferma, cmdAnnulla}));
    setMinimumWidth(520);

    // toggled also fires when code changes a radio button, so the setChecked calls in carica reach
    // opzioneCambiata too. The check box below uses clicked, which fires for the user alone;
    // carica has to call its handler itself.
    connect(optAsk, &QRadioButton::toggled, this, [this] { opzioneCambiata(); });
    connect(optUltimo, &QRadioButton::toggled, this, [this] { opzioneCambiata(); });
    connect(optApri, &QRadioButton::toggled, this, [this] { opzioneCambiata(); });
    connect(chkModPos, &QCheckBox::clicked, this, &frmManArcCfg::chkModPos_Click);
    connect(cmdDirArc, &QPushButton::clicked, this, &frmManArcCfg::cmdDirArc_Click);
    connect(cmdDirCopie, &QPushButton::clicked, this, &frmManArcCfg::cmdDirCopie_Click);
    connect(cmdConferma, &QPushButton::clicked, this, &frmManArcCfg::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmManArcCfg::cmdAnnulla_Click);
    AttivaAiutoF1(this);
    // Last, because it fills the widgets made above and relies on their connections. Nothing else
    // calls it, so an instance that stays loaded does not reread the settings.
    carica();
}

// The order matters: CaricaArchivi reads the folder from txtDirArc, so that text is set first, and
// it selects the first archive, so the saved one is selected only at the end.
void frmManArcCfg::carica() {
    const TManArcConfig& c = ManArcConfig();
    txtDirArc->setText(c.db_DirArcDefault);
    // Shows the folder as the user set it, not db_DirCopie, which may hold the program folder as a
    // substitute. Showing the substitute would make the next "Conferma" store it as the user's
    // choice.
    txtDirCopie->setText(c.DirCopieImpostata);
    // The folder controls start locked each time the window is built; the tick itself is not a
    // setting.
    chkModPos->setChecked(false);
    chkModPos_Click();
    CaricaArchivi();
    switch (c.db_OpenAuto) {
        case 0:
            optAsk->setChecked(true);
            break;
        case 1:
            optUltimo->setChecked(true);
            break;
        case 2:
            optApri->setChecked(true);
            break;
        // Any other stored value leaves the three options unchecked; confirming like that stores
        // 0, the same as optAsk.
        default:
            break;
    }
    opzioneCambiata();
    SelezionaTesto(Lista(cboArc), NomeFile(c.db_DefaultArc));
}

// The list is cleared before the folder is read, so if reading throws, the error is reported and
// the list stays empty. "Conferma" then refuses optApri until there is an archive to select.
void frmManArcCfg::CaricaArchivi() {
    try {
        cboArc->clear();
        cboArc->addItems(ElencoArchivi(txtDirArc->text(), ManArcConfig().db_Ext));
        SelezionaPrimo(Lista(cboArc));
    } catch (...) {
        GestioneErrore(QStringLiteral("frmManArcCfg!CaricaArchivi"));
    }
}

void frmManArcCfg::opzioneCambiata() { cboArc->setEnabled(optApri->isChecked()); }

void frmManArcCfg::chkModPos_Click() {
    const bool si = chkModPos->isChecked();
    // The group box comes with its children: disabling it greys its labels as well, and a child
    // cannot be used while its parent is disabled.
    for (QWidget* w : {static_cast<QWidget*>(frmPos), static_cast<QWidget*>(txtDirArc),
                       static_cast<QWidget*>(txtDirCopie), static_cast<QWidget*>(cmdDirArc),
                       static_cast<QWidget*>(cmdDirCopie)})
        w->setEnabled(si);
}

// The list is reloaded even when the picker returns the starting folder, so the selection goes
// back to the first archive.
void frmManArcCfg::cmdDirArc_Click() {
    txtDirArc->setText(ScegliCartella(txtDirArc->text()));
    CaricaArchivi();
}

void frmManArcCfg::cmdDirCopie_Click() {
    txtDirCopie->setText(ScegliCartella(txtDirCopie->text()));
}

void frmManArcCfg::cmdConferma_Click() {
    // An archive is required only for optApri. The check comes before any write, so a refusal
    // leaves the settings untouched and the window open.
    if (optApri->isChecked() && cboArc->currentIndex() < 0) {
        MessaggioSemplice(QStringLiteral("Selezionare l'archivio da aprire!"));
        cboArc->setFocus();
        return;
    }
    TManArcConfig& c = ManArcConfig();
    const QString programma = win::CartellaProgramma();
    const QString archivi = txtDirArc->text();
    const QString copie = txtDirCopie->text();
    // What is saved is what the window shows; this run keeps using the
    // program folder in place of a folder that is not there.
    c.DirCorrente = QFileInfo(archivi).isDir() ? archivi : programma;
    // Each folder is kept twice: as shown, and as used in this run. If E:/copie is missing,
    // DirCopieImpostata keeps E:/copie while db_DirCopie becomes the program folder, so the choice
    // survives a disk that is only temporarily absent. An empty text is no folder either and gets
    // the same substitute.
    c.db_DirArcDefault = archivi;
    c.DirCopieImpostata = copie;
    c.db_DirCopie = QFileInfo(copie).isDir() ? copie : programma;
    c.db_DefaultArc = archivi + cboArc->currentText();
    // The same codes carica reads back: 2 for optApri, 1 for optUltimo, 0 otherwise.
    c.db_OpenAuto = optApri->isChecked() ? 2 : optUltimo->isChecked() ? 1 : 0;
    SalvaManArcConfig();
    close();
}

// Nothing to undo: the edits have lived only in the widgets.
void frmManArcCfg::cmdAnnulla_Click() { close(); }
