#include "archives/frmManArcSceltaDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "startup/Guida.h"

namespace {

using Unica = win::IstanzaUnica<frmManArcSceltaDir>;

const QString kSu = QStringLiteral("..");

// The mounted volume holding the path: the longest root that begins it.
int VolumeDi(QComboBox* cbo, const QString& percorso) {
    int scelto = -1;
    qsizetype lunghezza = -1;
    for (int i = 0; i < cbo->count(); ++i) {
        QString radice = cbo->itemData(i).toString();
        const QString r = radice.endsWith('/') ? radice : radice + '/';
        if ((percorso == radice || percorso.startsWith(r) || radice == QLatin1String("/")) &&
            radice.size() > lunghezza) {
            scelto = i;
            lunghezza = radice.size();
        }
    }
    return scelto;
}

}  // namespace

frmManArcSceltaDir& frmManArcSceltaDir::Istanza() { return Unica::Istanza(); }

bool frmManArcSceltaDir::Caricata() { return Unica::Caricata(); }

void frmManArcSceltaDir::Scarica() { Unica::Scarica(win::Eliminazione::Differita); }

frmManArcSceltaDir::frmManArcSceltaDir(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmManArcSceltaDir"));
    setWindowTitle(QStringLiteral("Selezione directory"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    cboDrive = new QComboBox(this);
    cboDrive->setObjectName(QStringLiteral("cboDrive"));
    lstDir = new QListWidget(this);
    lstDir->setObjectName(QStringLiteral("lstDir"));
    lstDir->installEventFilter(this);
    lblDir = new QLabel(this);
    lblDir->setObjectName(QStringLiteral("lblDir"));
    lblDir->setWordWrap(true);
    cmdConferma = new QPushButton(QStringLiteral("Conferma"), this);
    cmdConferma->setObjectName(QStringLiteral("cmdConferma"));
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));

    caricamento_ = true;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady()) cboDrive->addItem(v.rootPath(), v.rootPath());
    cboDrive->setCurrentIndex(-1);
    caricamento_ = false;

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdConferma);
    pulsanti->addWidget(cmdAnnulla);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cboDrive);
    layout->addWidget(lstDir);
    layout->addWidget(lblDir);
    layout->addLayout(pulsanti);
    setMinimumSize(360, 380);

    connect(cboDrive, &QComboBox::currentIndexChanged, this, [this] { cboDrive_Click(); });
    connect(lstDir, &QListWidget::itemDoubleClicked, this, &frmManArcSceltaDir::lstDir_DblClick);
    connect(cmdConferma, &QPushButton::clicked, this, &frmManArcSceltaDir::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmManArcSceltaDir::cmdAnnulla_Click);
    AttivaAiutoF1(this);
}

void frmManArcSceltaDir::setPath(const QString& percorso) {
    iniziale_ = percorso;
    caricamento_ = true;
    cboDrive->setCurrentIndex(VolumeDi(cboDrive, QDir::cleanPath(QDir(percorso).absolutePath())));
    caricamento_ = false;
    if (!percorso.isEmpty()) MostraCartella(percorso);
}

bool frmManArcSceltaDir::MostraCartella(const QString& cartella) {
    const QFileInfo fi(cartella);
    if (cartella.isEmpty() || !fi.isDir() || !fi.isReadable()) return false;
    const QString assoluta = QDir::cleanPath(fi.absoluteFilePath());
    const QDir d(assoluta);
    lstDir->clear();
    if (!d.isRoot()) lstDir->addItem(kSu);
    for (const QString& nome : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        lstDir->addItem(nome);
    cartella_ = assoluta;
    lblDir->setText(assoluta.endsWith('/') ? assoluta : assoluta + '/');
    return true;
}

void frmManArcSceltaDir::cboDrive_Click() {
    if (caricamento_ || cboDrive->currentIndex() < 0) return;
    MostraCartella(cboDrive->currentData().toString());
}

void frmManArcSceltaDir::lstDir_DblClick(QListWidgetItem* voce) {
    if (!voce || cartella_.isEmpty()) return;
    const QString destinazione = voce->text() == kSu ? QFileInfo(cartella_).absolutePath()
                                                     : QDir(cartella_).filePath(voce->text());
    MostraCartella(destinazione);
}

bool frmManArcSceltaDir::eventFilter(QObject* o, QEvent* e) {
    if (o == lstDir && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            lstDir_DblClick(lstDir->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmManArcSceltaDir::cmdConferma_Click() { hide(); }

void frmManArcSceltaDir::cmdAnnulla_Click() {
    lblDir->setText(iniziale_);
    hide();
}

void frmManArcSceltaDir::reject() { cmdAnnulla_Click(); }
