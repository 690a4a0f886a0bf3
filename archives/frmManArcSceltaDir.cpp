/*
 * Lets the user walk the folders of the mounted volumes and leaves the chosen one in lblDir. Every
 * move, from the volume box, a double click, Enter or setPath, goes through MostraCartella, which
 * rebuilds the list and updates cartella_ and lblDir together. Risalita supplies the branch above
 * the folder, AggiungiVoce stores path and depth in each item, and the delegate turns the depth
 * into an indent. The caller calls setPath, then exec, reads lblDir, and only then calls Scarica.
 */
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
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "startup/Guida.h"
#include "startup/Icone.h"

namespace {

using Unica = win::IstanzaUnica<frmManArcSceltaDir>;

// Each item keeps the folder's whole path and its depth below the volume's root.
constexpr int kRuoloPercorso = Qt::UserRole;
constexpr int kRuoloLivello = Qt::UserRole + 1;

// The list draws each folder indented by its depth, as a tree would.
class RientroCartelle : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& opzioni,
               const QModelIndex& indice) const override {
        // The options arrive const, so a copy is shifted; icon, text and highlight all move with
        // its left edge.
        QStyleOptionViewItem o(opzioni);
        o.rect.setLeft(o.rect.left() + Rientro(o, indice));
        QStyledItemDelegate::paint(p, o, indice);
    }
    QSize sizeHint(const QStyleOptionViewItem& opzioni, const QModelIndex& indice) const override {
        // Widened by the same indent paint uses, so that deep names are not cut short.
        return QStyledItemDelegate::sizeHint(opzioni, indice) + QSize(Rientro(opzioni, indice), 0);
    }

private:
    // One font height for each level: depth 3 with a 16 pixel font gives 48 pixels. An item
    // without a depth counts as 0.
    static int Rientro(const QStyleOptionViewItem& o, const QModelIndex& indice) {
        return indice.data(kRuoloLivello).toInt() * o.fontMetrics.height();
    }
};

// The mounted volume holding the path: the longest root that begins it.
int VolumeDi(QComboBox* cbo, const QString& percorso) {
    // Stays -1, which selects nothing in the box, when no root matches.
    int scelto = -1;
    qsizetype lunghezza = -1;
    for (int i = 0; i < cbo->count(); ++i) {
        QString radice = cbo->itemData(i).toString();
        // The closing slash keeps a root from matching a mere namesake: "/home" begins
        // "/home/dati" but not "/homes".
        const QString r = radice.endsWith('/') ? radice : radice + '/';
        // The root "/" matches everything, so length decides: for "/home/dati" both "/" (1) and
        // "/home" (5) match, and "/home" wins.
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
    // Enter in the list must reach eventFilter before QDialog takes it as a press of its default
    // button.
    lstDir->installEventFilter(this);
    lstDir->setItemDelegate(new RientroCartelle(lstDir));
    iconaAperta_ = IconaStandard(QStyle::SP_DirOpenIcon);
    iconaChiusa_ = IconaStandard(QStyle::SP_DirIcon);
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
    // Adding the first item selects it. With nothing selected, picking even the first volume
    // counts as a change and fires the signal.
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

    // This signal also fires when code changes the index, which is why cboDrive_Click checks
    // caricamento_.
    connect(cboDrive, &QComboBox::currentIndexChanged, this, [this] { cboDrive_Click(); });
    connect(lstDir, &QListWidget::itemDoubleClicked, this, &frmManArcSceltaDir::lstDir_DblClick);
    connect(cmdConferma, &QPushButton::clicked, this, &frmManArcSceltaDir::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmManArcSceltaDir::cmdAnnulla_Click);
    AttivaAiutoF1(this);
}

// The volume is selected first, because Risalita takes the root from cboDrive. The flag stops that
// change from showing the volume's root before the requested folder.
void frmManArcSceltaDir::setPath(const QString& percorso) {
    iniziale_ = percorso;
    caricamento_ = true;
    cboDrive->setCurrentIndex(VolumeDi(cboDrive, QDir::cleanPath(QDir(percorso).absolutePath())));
    caricamento_ = false;
    if (!percorso.isEmpty()) MostraCartella(percorso);
}

// The folders from the volume's root down to `assoluta`, root first.
QStringList frmManArcSceltaDir::Risalita(const QString& assoluta) const {
    // With no volume selected the branch starts at the system's root.
    const QString radice =
        cboDrive->currentIndex() >= 0 ? cboDrive->currentData().toString() : QDir::rootPath();
    QStringList catena;
    // For the root "/home" and the folder "/home/dati/vecchi" the chain is "/home", "/home/dati",
    // "/home/dati/vecchi". The isRoot test ends the climb when the selected volume does not lie
    // above the folder.
    for (QDir d(assoluta);;) {
        catena.prepend(d.absolutePath());
        if (d.isRoot() || QDir::cleanPath(d.absolutePath()) == QDir::cleanPath(radice)) break;
        d.cdUp();
    }
    return catena;
}

void frmManArcSceltaDir::AggiungiVoce(const QString& percorso, int livello, bool aperta) {
    // A root such as "/" has no file name, so its whole path is shown instead.
    const QString nome = QFileInfo(percorso).fileName();
    // Giving lstDir as parent appends the item and makes the list its owner.
    auto* voce = new QListWidgetItem(nome.isEmpty() ? percorso : nome, lstDir);
    voce->setData(kRuoloPercorso, percorso);
    voce->setData(kRuoloLivello, livello);
    voce->setIcon(aperta ? iconaAperta_ : iconaChiusa_);
}

bool frmManArcSceltaDir::MostraCartella(const QString& cartella) {
    const QFileInfo fi(cartella);
    // These checks come before anything is cleared, so a refusal leaves the list, cartella_ and
    // lblDir as they were.
    if (cartella.isEmpty() || !fi.isDir() || !fi.isReadable()) return false;
    const QString assoluta = QDir::cleanPath(fi.absoluteFilePath());
    const QDir d(assoluta);
    // Where the folder is, as an open branch, then the folders it holds.
    lstDir->clear();
    const QStringList catena = Risalita(assoluta);
    for (int i = 0; i < catena.size(); ++i) AggiungiVoce(catena[i], i, true);
    // Taken before the subfolders are added, while the last item is still the folder itself.
    QListWidgetItem* questa = lstDir->item(lstDir->count() - 1);
    // Subfolders sit one level below the folder: a chain of three has depths 0, 1 and 2, and its
    // children get 3.
    for (const QString& nome : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        AggiungiVoce(d.filePath(nome), catena.size(), false);
    lstDir->setCurrentItem(questa);
    lstDir->scrollToItem(questa);
    cartella_ = assoluta;
    // The label ends in exactly one slash; for "/" none is added.
    lblDir->setText(assoluta.endsWith('/') ? assoluta : assoluta + '/');
    return true;
}

void frmManArcSceltaDir::cboDrive_Click() {
    if (caricamento_ || cboDrive->currentIndex() < 0) return;
    MostraCartella(cboDrive->currentData().toString());
}

void frmManArcSceltaDir::lstDir_DblClick(QListWidgetItem* voce) {
    if (!voce || cartella_.isEmpty()) return;
    // The path is taken out as a string of its own, since MostraCartella clears the list and
    // thereby deletes this item.
    MostraCartella(voce->data(kRuoloPercorso).toString());
}

bool frmManArcSceltaDir::eventFilter(QObject* o, QEvent* e) {
    if (o == lstDir && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            lstDir_DblClick(lstDir->currentItem());
            // Consumed here, so Enter opens a folder and does not also press a button.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Hiding ends exec() without setting a result, so the caller tells confirm from cancel only by
// what lblDir holds.
void frmManArcSceltaDir::cmdConferma_Click() { hide(); }

void frmManArcSceltaDir::cmdAnnulla_Click() {
    // The starting path goes back into the label, so a caller that reads it after a cancel gets
    // the folder it came with.
    lblDir->setText(iniziale_);
    hide();
}

void frmManArcSceltaDir::reject() { cmdAnnulla_Click(); }
