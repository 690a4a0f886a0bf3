// The main window's menus of this register: "&Modifica" with the
// new-transaction line, the sort submenu and the column set-up, "&Varie" with the zoom submenu, and the
// zoom commands.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/grid/F1Book.h"
#include "register/frmMain.h"
#include "register/frmVarScala.h"
#include "startup/modGenerale.h"

void frmMain::CreaMenu() {
    mnuModifica = menuBar()->addMenu(QStringLiteral("&Modifica"));
    mnuModifica->setObjectName(QStringLiteral("mnuModifica"));
    cmdPosNuovoMov = mnuModifica->addAction(QStringLiteral("&Posiziona su nuovo movimento"));
    cmdPosNuovoMov->setObjectName(QStringLiteral("cmdPosNuovoMov"));
    cmdPosNuovoMov->setShortcut(QKeySequence(Qt::Key_F12));
    cmdPosNuovoMov->setProperty("HelpContextID", 47);
    connect(cmdPosNuovoMov, &QAction::triggered, this, [this] { cmdPosNuovoMov_Click(); });
    mnuOrdinamentoColonne = mnuModifica->addMenu(QStringLiteral("Ordinamento colonne"));
    mnuOrdinamentoColonne->setObjectName(QStringLiteral("mnuOrdinamentoColonne"));
    // The design element of the sort items; ApplicaConfigGriglia builds the
    // others.
    QAction* modello = CaricaMnuColonna(0);
    modello->setText(QStringLiteral("Colonna"));
    modello->setProperty("Tag", QStringLiteral("-1"));
    mnuConfigColonne = mnuModifica->addAction(QStringLiteral("Configurazione colonne"));
    mnuConfigColonne->setObjectName(QStringLiteral("mnuConfigColonne"));
    connect(mnuConfigColonne, &QAction::triggered, this, [this] { mnuConfigColonne_Click(); });

    mnuVarie = menuBar()->addMenu(QStringLiteral("&Varie"));
    mnuVarie->setObjectName(QStringLiteral("mnuVarie"));
    mnuScala = mnuVarie->addMenu(QStringLiteral("&Scala di visualizzazione"));
    mnuScala->setObjectName(QStringLiteral("mnuScala"));
    mnuScala->menuAction()->setProperty("HelpContextID", 68);
    const auto voce = [this](const char* nome, const char* testo, Qt::Key tasto, int percento) {
        QAction* a = mnuScala->addAction(QString::fromLatin1(testo));
        a->setObjectName(QString::fromLatin1(nome));
        a->setShortcut(QKeySequence(tasto));
        a->setProperty("HelpContextID", 68);
        connect(a, &QAction::triggered, this, [this, percento] { mnuScala_Click(percento); });
        return a;
    };
    mnuScala75 = voce("mnuScala75", "75%", Qt::Key_F5, 75);
    mnuScala100 = voce("mnuScala100", "100%", Qt::Key_F6, 100);
    mnuScala125 = voce("mnuScala125", "125%", Qt::Key_F7, 125);
    mnuScala150 = voce("mnuScala150", "150%", Qt::Key_F8, 150);
    mnuScalaS = mnuScala->addSeparator();
    mnuScalaS->setObjectName(QStringLiteral("mnuScalaS"));
    mnuScalaPers = mnuScala->addAction(QStringLiteral("Personalizza..."));
    mnuScalaPers->setObjectName(QStringLiteral("mnuScalaPers"));
    connect(mnuScalaPers, &QAction::triggered, this, [this] { mnuScalaPers_Click(); });
}

void frmMain::mnuScala_Click(int percento) {
    // Stored when the window closes.
    grd->ZoomFoglio(percento);
}

void frmMain::mnuScalaPers_Click() {
    try {
        frmVarScala::Mostra(this);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuScalaPers_Click"));
    }
}
