// The File menu's archive commands: opening another archive, the backup copy
// of the open one, its access code, its statistics, the conversion of an
// earlier-product archive and the exit.
#include <QApplication>
#include <QFileInfo>
#include <QPointer>

#include "analyses/frmAnaTotali.h"
#include "archives/ManArcConfig.h"
#include "archives/ModificaCodiceAccesso.h"
#include "archives/frmFileStat.h"
#include "archives/frmManArcCopieSic.h"
#include "register/Aperture.h"
#include "register/ComandiFile.h"
#include "register/ComandiFinestre.h"
#include "register/frmMain.h"
#include "startup/AvviaRiorganizzazione.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/bApriDB.h"
#include "startup/frmAbout.h"
#include "startup/modGenerale.h"
#include "startup/modMain.h"

namespace {

frmMain& F() { return frmMain::Istanza(); }

// No archive could be opened again: the program ends at once, without the
// main window's unload steps (there is no archive to close).
void FineImmediata() {
    frmMain::Distruggi();
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QCoreApplication::exit(0);
}

// The windows that show the open archive: the main window and the floating
// totals panel. The visible ones are hidden and returned.
QList<QPointer<QWidget>> NascondiArchivio() {
    QList<QPointer<QWidget>> nascoste;
    QWidget* finestre[] = {&F(), frmAnaTotali::Caricata() ? &frmAnaTotali::Istanza() : nullptr};
    for (QWidget* w : finestre) {
        if (!w || !w->isVisible()) continue;
        w->hide();
        nascoste << w;
    }
    return nascoste;
}

// Opens the kept archive again with its code; ends the program when it
// cannot. An archive no longer there under its name (deleted or renamed in
// the archive manager, moved away by another program), or whose name now
// holds another file than the one closed (another program's, put there by
// a rename over it), sends the opening to the manager again: meanwhile
// nothing of it stays on screen, and the windows come back showing the
// archive chosen there.
void RiapriPrecedente(const QString& percorso, const QString& codice,
                      const jet::FileArchivio& file) {
    DatiArchivio().CodiceAccesso = codice;
    QList<QPointer<QWidget>> nascoste;
    const bool altrove =
        !QFileInfo(percorso).isFile() || (file.Esiste && jet::FileAlPercorso(percorso) != file);
    if (altrove) nascoste = NascondiArchivio();
    if (!bApriDB(altrove ? ModoApertura::Gestione : ModoApertura::Percorso, percorso)) {
        FineImmediata();
        return;
    }
    for (const QPointer<QWidget>& w : nascoste)
        if (w) w->show();
}

}  // namespace

void mnuFileApri_Click() {
    try {
        if (!CommitRiga()) return;
        TDatiArchivio& d = DatiArchivio();
        const QString percorso = d.NomeArchivio;
        const QString codice = d.CodiceAccesso;
        const jet::FileArchivio file = d.DbArchivio ? d.DbArchivio->File() : jet::FileArchivio();
        ChiusuraArchivio(true);
        d.CodiceAccesso.clear();
        if (!bApriDB(ModoApertura::Gestione, QString())) RiapriPrecedente(percorso, codice, file);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuFileApri_Click"));
    }
}

void mnuFileCopieSicurezza_Click() {
    QString percorso, codice;
    jet::FileArchivio file;
    bool chiuso = false;
    try {
        if (!CommitRiga()) return;
        TDatiArchivio& d = DatiArchivio();
        percorso = d.NomeArchivio;
        codice = d.CodiceAccesso;
        // What is copied and opened again is the file open now: when another
        // program has put its own at the path (a sync client's rename) or
        // taken it away, nothing is closed, copied or reopened.
        if (d.DbArchivio) file = d.DbArchivio->File();
        jet::VerificaPercorso(percorso, file);
        ChiusuraArchivio(false);
        chiuso = true;
        frmManArcCopieSic& f = frmManArcCopieSic::Istanza(&F());
        f.NomeArchivio = percorso;
        f.CodiceAccesso = codice;
        f.File = file;
        f.exec();
        frmManArcCopieSic::Scarica();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuFileCopieSicurezza"));
        if (frmManArcCopieSic::Caricata()) frmManArcCopieSic::Scarica();
    }
    // Whatever failed once the archive was closed, the same archive is
    // opened again.
    if (!chiuso) return;
    F().show();
    QCoreApplication::processEvents();
    RiapriPrecedente(percorso, codice, file);
}

void mnuFileCodiceAccesso_Click() {
    try {
        if (ManArcConfig().db_Exclusive) {
            TDatiArchivio& d = DatiArchivio();
            ModificaCodiceAccesso(d.DbArchivio, d.NomeArchivio, d.CodiceAccesso);
        } else {
            Avviso(
                QStringLiteral("Per cambiare le impostazioni del codice di accesso l'archivio "
                               "deve essere aperto in modo esclusivo!"));
        }
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuFileCodiceAccesso_Click"));
    }
}

void mnuFileStat_Click() {
    try {
        // The command is the window's one owner: it goes when the command ends.
        frmFileStat f(&F());
        f.exec();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuFileStat_Click"));
    }
}

void mnuImportaKTV4_Click() {
    try {
        if (!CommitRiga()) return;
        TDatiArchivio& d = DatiArchivio();
        const QString percorso = d.NomeArchivio;
        const QString codice = d.CodiceAccesso;
        const jet::FileArchivio file = d.DbArchivio ? d.DbArchivio->File() : jet::FileArchivio();
        ChiusuraArchivio(true);
        d.CodiceAccesso.clear();
        QString creato;
        try {
            creato = aperture::frmImportaKTV();
        } catch (...) {
            GestioneErrore(QStringLiteral("frmMain!mnuImportaKTV4_Click"));
        }
        if (!creato.isEmpty() && bApriDB(ModoApertura::Percorso, creato)) {
            AvviaRiorganizzazione(false);
            return;
        }
        RiapriPrecedente(percorso, codice, file);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuImportaKTV4_Click"));
    }
}

void mnuEsci_Click() { F().close(); }

void mnuAbout_Click() {
    try {
        frmAbout& f = frmAbout::Istanza();
        f.exec();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuAbout_Click"));
    }
}
