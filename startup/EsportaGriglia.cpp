// A grid sent to the spreadsheet program: saved as .xlsx in the program's
// private temporary folder, readable by the user alone, then opened with the
// program associated with the file type.
#include <QFile>

#include "platform/ErroriSistema.h"
#include "platform/errore.h"
#include "platform/grid/F1Book.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/InterfacciaQt.h"
#include "startup/DatiArchivio.h"
#include "startup/EsportaGriglia.h"
#include "startup/Griglie.h"
#include "startup/modGenerale.h"

namespace {
const QString ACapo = QStringLiteral("\r\n");
}

void EsportaGrigliaExcel(F1Book* grd) {
    const QString percorso = win::CartellaTemporanea() + "EsportazioneVobra.xlsx";
    try {
        if (win::CartellaTemporanea().isEmpty())
            throw Errore(20011, QStringLiteral("Cartella temporanea non disponibile"));
        grd->SalvaFoglio(percorso, 4, DatiArchivio().SfondoExcelDefault);
        QFile::setPermissions(percorso, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } catch (const Errore& e) {
        QString t = QStringLiteral("Impossibile scrivere il file ") + percorso + ACapo + ACapo;
        // A full disk, or a folder that takes no file, is told as such.
        if (e.Guasto == GuastoSistema::DiscoPieno ||
            e.Guasto == GuastoSistema::CartellaNonScrivibile ||
            e.Guasto == GuastoSistema::CartellaMancante)
            t = TestoGuasto(e.Guasto, e.Percorso);
        else if (e.Number == 20011)
            t += QStringLiteral(
                "Il file è probabilmente già in uso da parte di Excel oppure il file è protetto "
                "da scrittura!");
        else
            t += QString::number(e.Number) + " - " + e.Description;
        Avviso(t);
        return;
    }
    ApriInExcel(percorso, DatiArchivio().SfondoExcelDefault);
}

// The white background is already written into the file by the export.
void ApriInExcel(const QString& percorso, bool) {
    const int esito = win::Interfaccia::Corrente().ApriDocumento(percorso);
    if (esito > 32) return;
    QString descrizione;
    switch (esito) {
    case win::apertura::FileNonTrovato: descrizione = QStringLiteral("File non trovato"); break;
    case win::apertura::AccessoNegato: descrizione = QStringLiteral("Accesso negato"); break;
    case win::apertura::NessunaAssociazione:
        descrizione = QStringLiteral("Nessun programma associato al tipo di file");
        break;
    default: descrizione = QStringLiteral("Apertura non riuscita"); break;
    }
    // The file is written by the program itself: what may be missing is a
    // program of the desktop that shows spreadsheets, not Excel.
    QString motivo;
    if (esito == win::apertura::NessunaAssociazione)
        motivo = QStringLiteral("In questo sistema nessun programma apre i fogli di calcolo!") + ACapo;
    Avviso(QStringLiteral("Impossibile aprire il file ") + percorso + ACapo + motivo + ACapo +
           QString::number(esito) + " - " + descrizione);
}
