#include "register/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "platform/grid/F1Book.h"
#include "platform/win/Cartelle.h"
#include "register/StatoRegistro.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/Griglie.h"
#include "startup/PosizioneForm.h"
#include "startup/modGenerale.h"
#include "startup/modMain.h"

namespace {

QPointer<frmMain>& istanza() {
    static QPointer<frmMain> f;
    return f;
}

QString FileImpostazioni() {
    return PercorsoConBarra(win::CartellaProgramma()) + QStringLiteral("zoq.ini");
}

}  // namespace

frmMain& frmMain::Istanza() {
    if (!istanza()) {
        istanza() = new frmMain;
        istanza()->Form_Load();
    }
    return *istanza();
}

bool frmMain::Caricata() { return !istanza().isNull(); }

void frmMain::Distruggi() {
    if (!istanza()) return;
    frmMain* f = istanza();
    istanza() = nullptr;
    delete f;
}

frmMain::frmMain() : QMainWindow(nullptr) {
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("panMain"));
    grd = new F1Book(centro);
    grd->setObjectName(QStringLiteral("grd"));
    auto* layout = new QVBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grd);
    setCentralWidget(centro);
    resize(960, 640);
}

void frmMain::Form_Load() {
    try {
        InizializzaGriglia(grd);
        CaricaPosizioneForm(this, FileImpostazioni(), !DatiArchivio().bWinRepos);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!Load"));
    }
}

void frmMain::closeEvent(QCloseEvent* e) {
    Form_Unload();
    e->accept();
    if (istanza() == this) istanza() = nullptr;
}

void frmMain::Form_Unload() {
    try {
        SalvaPosizioneForm(this, FileImpostazioni());
        ChiusuraArchivio(true);

        // The program ends with this window: every other one goes first.
        hide();
        QList<QPointer<QWidget>> altre;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this) altre << w;
        for (const QPointer<QWidget>& w : altre) {
            QCoreApplication::processEvents();
            if (w) w->close();
        }
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!unload"));
    }
}

void frmMain::Aggiorna() {
    setWindowTitle(QStringLiteral("Vobra Fintello") + QLatin1Char(' ') + QStringLiteral("5.0") +
                   QStringLiteral(" Rev. ") + QStringLiteral("18") +
                   QStringLiteral(" - Archivio in uso: ") + NomeFile(DatiArchivio().NomeArchivio));
}

void frmMain::MostraData(const QDate& data) {
    if (!data.isValid()) throw Errore(6, QStringLiteral("Overflow"));
    MeseCorrente = short(data.month());
    int anno = data.year();
    if (anno < 1980 || anno > 2030) anno = 1980;
    AnnoCorrente = short(anno);
}

void frmMain::ModalitaMain(short modo) {
    TDatiArchivio& d = DatiArchivio();
    if (modo == d.ModoMain) return;
    d.ModoMain = modo;
}
