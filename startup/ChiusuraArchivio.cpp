// Closing the open archive cleanly.
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "archives/ConfManArc.h"
#include "archives/CopieSicurezza.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"
#include "startup/modMain.h"
#include "startup/modUtilKTV.h"

namespace {

// The windows that stay open beside the main window and read the archive.
bool FinestraLaterale(const QString& nome) {
    return nome == QLatin1String("frmStrSchedeLibere") || nome == QLatin1String("frmStrNote") ||
           nome == QLatin1String("frmStrCalcoloRendimenti") ||
           nome == QLatin1String("frmStrAgenda");
}

// Unloads the side windows that are shown; hidden ones stay as they are.
void ScaricaFinestreLaterali() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QList<QPointer<QWidget>> finestre;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && FinestraLaterale(w->objectName())) finestre << w;
    for (const QPointer<QWidget>& w : finestre) {
        if (!w) continue;
        if (w->close() && w) delete w.data();
    }
}

}  // namespace

void ChiusuraArchivio(bool copiaAutomatica) {
    TDatiArchivio& d = DatiArchivio();
    ScaricaFinestreLaterali();

    double copia = 0;
    if (copiaAutomatica && !ConfReadNum(QStringLiteral("COPIAAUTOMATICA"), copia)) copia = 0;

    if (!d.rsCFG) jet::Solleva(jet::err::OggettoChiuso);
    // The file at the archive's path, which the automatic copy reads, must
    // be the one open: what another program moved away or put there gets
    // nothing of this close.
    const jet::FileArchivio file = d.DbArchivio ? d.DbArchivio->File() : jet::FileArchivio();
    const bool spostato = file.Esiste && jet::FileAlPercorso(d.NomeArchivio) != file;
    if (spostato) {
        Avviso(TestoArchivioSpostato);
    } else if (!d.DbArchivio || d.DbArchivio->UtenteUnico()) {
        // An archive that another user still has open is not closed yet:
        // the mark stays "NO" for the last one to close, so that a stop of
        // theirs is still seen by the next opening.
        ConfWriteManArc(d.rsCFG, QStringLiteral("ChiusuraEseguita"), QStringLiteral("OK"), 0);
    }

    // Closes the database and with it every recordset of DatiArchivio: until
    // the next opening they raise an error when used.
    if (d.DbArchivio) d.DbArchivio->Close();

    // The automatic backup copy, of the archive as it now lies on disk.
    if (copia != 0 && !spostato) CopiaSicurezza(d.NomeArchivio, false, d.CodiceAccesso, file);
}
