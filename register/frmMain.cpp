#include "register/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/grid/F1Book.h"
#include "platform/win/Cartelle.h"
#include "register/StatoRegistro.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/Griglie.h"
#include "startup/PosizioneForm.h"
#include "startup/TotaliCorrenti.h"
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
    CreaPannelloSaldi(centro);
    auto* layout = new QVBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grd);
    layout->addWidget(panDisp);
    setCentralWidget(centro);
    CreaStop();
    resize(960, 640);
}

void frmMain::CreaPannelloSaldi(QWidget* contenitore) {
    panDisp = new QWidget(contenitore);
    panDisp->setObjectName(QStringLiteral("panDisp"));
    auto etichetta = [this](const char* nome, const char* suggerimento = nullptr) {
        auto* l = new QLabel(panDisp);
        l->setObjectName(QString::fromLatin1(nome));
        if (suggerimento) l->setToolTip(QString::fromUtf8(suggerimento));
        return l;
    };
    cmdDisp = new QPushButton(QStringLiteral("Disponibilità ..."), panDisp);
    cmdDisp->setObjectName(QStringLiteral("cmdDisp"));
    // Opens the day-by-day availability, which is not built yet.
    cmdDisp->setEnabled(false);
    lblDtaSaldoIni = etichetta("lblDtaSaldoIni");
    lblSaldoIni = etichetta("lblSaldoIni", "Saldo fine mese precedente per la risorsa corrente");
    lblDtaSaldoFin = etichetta("lblDtaSaldoFin");
    lblSaldoFin = etichetta("lblSaldoFin", "Saldo di fine mese per la risorsa corrente");
    lblDataOggi = etichetta("lblDataOggi");
    lblSaldo = etichetta("lblSaldo", "Saldo complessivo per la risorsa corrente");
    for (QLabel* l : {lblSaldoIni, lblSaldoFin, lblSaldo})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* riga = new QHBoxLayout(panDisp);
    riga->setContentsMargins(4, 2, 4, 2);
    riga->addWidget(cmdDisp);
    riga->addStretch();
    for (QLabel* l :
         {lblDtaSaldoIni, lblSaldoIni, lblDtaSaldoFin, lblSaldoFin, lblDataOggi, lblSaldo})
        riga->addWidget(l);
}

void frmMain::CreaStop() {
    picStop = new QFrame(this);
    picStop->setObjectName(QStringLiteral("picStop"));
    picStop->setFrameShape(QFrame::Box);
    picStop->setAutoFillBackground(true);
    QPalette p = picStop->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 225));
    p.setColor(QPalette::WindowText, QColor(192, 0, 0));
    picStop->setPalette(p);
    lblStop = new QLabel(QStringLiteral("STOP"), picStop);
    lblStop->setObjectName(QStringLiteral("lblStop"));
    QFont f = lblStop->font();
    f.setBold(true);
    lblStop->setFont(f);
    auto* l = new QHBoxLayout(picStop);
    l->setContentsMargins(6, 3, 6, 3);
    l->addWidget(lblStop);
    picStop->hide();

    Tempo = new QTimer(this);
    Tempo->setObjectName(QStringLiteral("Tempo"));
    Tempo->setInterval(60000);
    connect(Tempo, &QTimer::timeout, this, &frmMain::Tempo_Timer);
    Tempo->start();
}

void frmMain::Tempo_Timer() {
    // Only the stop bubble's own interval ends it.
    if (Tempo->interval() == 3000) MostraStop(false, QString());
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
