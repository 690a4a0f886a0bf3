// Backup copies into the backup folder or to a chosen destination, and the
// date of the last copy recorded in the archive that was copied.
#include "archives/CopieSicurezza.h"

#include <zip.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cerrno>

#include "archives/ConfManArc.h"
#include "archives/ManArcConfig.h"
#include "archives/frmManArcCopieSicEsegui.h"
#include "platform/ErroriSistema.h"
#include "platform/SistemaFile.h"
#include "platform/jet/jet.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Interfaccia.h"
#include "startup/FileCartelle.h"
#include "startup/SchemaArchivio.h"
#include "startup/modGenerale.h"

namespace {

// Zip's own records around the entry: its headers, the central directory,
// the records of a zip over 4 GB.
constexpr qint64 kIntestazioniZip = 64 * 1024;

QString TestoGigabyte(qint64 byte) {
    return QLocale(QLocale::Italian, QLocale::Italy)
               .toString(double(byte) / double(qint64(1) << 30), 'f', 1) +
           QStringLiteral(" GB");
}

}  // namespace

qint64 DimensioneMassimaCopia(qint64 archivio) {
    // Deflate's bound (what does not compress, such as a coded archive's
    // pages, goes in stored blocks) and the zip's records.
    const qint64 n = std::max<qint64>(archivio, 0);
    return n + (n >> 12) + (n >> 14) + (n >> 25) + 13 + kIntestazioniZip;
}

QString TestoOltreIlLimite(const QString& sorgente, const QString& destinazione,
                           qint64 dimensioneArchivio) {
    const QString cartella = QDir::cleanPath(QFileInfo(destinazione).absolutePath());
    const SistemaFile fs = SistemaDellaCartella(cartella);
    const qint64 massima = DimensioneMassimaCopia(dimensioneArchivio);
    if (fs.FileMassimo < 0 || massima <= fs.FileMassimo) return QString();
    return QStringLiteral("Impossibile eseguire la copia di sicurezza di ") + sorgente +
           QStringLiteral(" nel file ") + destinazione +
           QStringLiteral(": la copia può arrivare a ") + TestoGigabyte(massima) +
           QStringLiteral(", oltre il limite di 4 GB (") +
           QLocale(QLocale::Italian, QLocale::Italy).toString(fs.FileMassimo) +
           QStringLiteral(" byte) di un file sul disco ") + fs.Nome +
           QStringLiteral(" della cartella ") + cartella +
           QStringLiteral(". Nulla è stato scritto: scegliere una cartella su un altro disco.");
}

void CopiaSicurezza(const QString& percorso, bool bChiedi, const QString& codice,
                    const jet::FileArchivio& file) {
    const TManArcConfig& c = ManArcConfig();
    const QString nome = DividiPercorso(DividiPercorso(percorso, 1), 4);
    if (!QFileInfo(c.db_DirCopie).isDir()) win::NuovaCartellaPrivata(c.db_DirCopie);
    CopiaArchivio(percorso, PercorsoConBarra(c.db_DirCopie) + nome + c.db_BackupExt, bChiedi,
                  codice, file);
}

void CopiaArchivio(const QString& sorgenteData, const QString& destinazioneData, bool bChiedi,
                   const QString& codice, const jet::FileArchivio& fileDato) {
    const QString sorgente = sorgenteData.trimmed();
    const QString destinazione = destinazioneData.trimmed();
    if (sorgente.isEmpty() || destinazione.isEmpty()) return;
    const jet::FileArchivio file = fileDato.Esiste ? fileDato : jet::FileAlPercorso(sorgente);
    if (file != jet::FileAlPercorso(sorgente)) {
        Avviso(TestoArchivioSpostato);
        return;
    }
    if (StessoFile(destinazione, sorgente)) {
        Avviso(QStringLiteral("Destinazione uguale all'originale!"));
        return;
    }
    // A copy the destination's disk could not hold as one file is refused
    // before a byte of it is written.
    const QString limite = TestoOltreIlLimite(sorgente, destinazione, QFileInfo(sorgente).size());
    if (!limite.isEmpty()) {
        Avviso(limite);
        return;
    }
    bool avvisato = false;
    const bool riuscita = frmManArcCopieSicEsegui::Avvia(sorgente, destinazione, &avvisato, file);
    if (!riuscita) return;
    if (bChiedi && !avvisato) Avviso(QStringLiteral("Copia di sicurezza eseguita!"));
    frmManArcCopieSicEsegui::Scarica();
    RegistraDataCopia(sorgente, codice, file);
}

void RegistraDataCopia(const QString& percorso, const QString& codice,
                       const jet::FileArchivio& file) {
    QCoreApplication::processEvents();
    // The date belongs to the file copied, never to one put in its place.
    if (file.Esiste && jet::FileAlPercorso(percorso) != file) return;
    jet::DatabasePtr db;
    try {
        db = jet::OpenDatabase(percorso, false, false,
                               codice.isEmpty() ? QString() : QStringLiteral(";pwd=") + codice,
                               &SchemaDelProgramma());
        if (!file.Esiste || db->File() == file) {
            jet::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("CFG"), jet::dbOpenTable);
            rs->setIndex(QStringLiteral("1u"));
            const QDateTime ora = win::Interfaccia::Corrente().Adesso();
            ScriviConfManArc(rs, QStringLiteral("DataUltimaCopia"),
                             ora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                             jet::SerialeDaData(ora.date()));
            rs->Close();
        }
    } catch (...) {
        // A coded archive copied without its code, a read-only file: the
        // copy stands, only its date is not recorded.
    }
    if (db) db->Close();
}

QString TestoErroreCopia(int risultato, int erroreSistema, const QString& destinazione,
                         const QString& sorgente) {
    // The device that failed, named with its file: the zip written, or the
    // archive whose copy was being read.
    if (risultato == ZIP_ER_READ &&
        GuastoLettura(erroreSistema, sorgente, nullptr) == GuastoSistema::LetturaFallita)
        return TestoGuasto(GuastoSistema::LetturaFallita, sorgente);
    // The cause in words, naming the file; the component's number after it.
    QString testo;
    QString nominato;
    const GuastoSistema g = GuastoZip(risultato, erroreSistema, destinazione, &nominato);
    if (g != GuastoSistema::Nessuno) {
        testo = TestoGuasto(g, nominato);
    } else {
        switch (risultato) {
            case ZIP_ER_WRITE:
            case ZIP_ER_CLOSE:
            case ZIP_ER_TMPOPEN:
            case ZIP_ER_RENAME:
            case ZIP_ER_REMOVE:
                testo = QStringLiteral("Errore durante la scrittura della copia di sicurezza ") +
                        destinazione +
                        (erroreSistema ? QStringLiteral(": ") + DescrizioneErrno(erroreSistema)
                                       : QString()) +
                        QLatin1Char('.');
                break;
            default:
                testo = QStringLiteral("Errore in creazione della copia di sicurezza ") +
                        destinazione + QStringLiteral(" dell'archivio ") + sorgente +
                        QLatin1Char('.');
                break;
        }
    }
    return testo + QStringLiteral("\r\n\r\nErrore ZIP: ") + QString::number(risultato);
}

QString TestoErroreRecupero(int risultato, int erroreSistema, const QString& cartella) {
    // A method or an encryption the program's backups never have is no backup
    // of the program either.
    if (risultato == ZIP_ER_NOZIP || risultato == ZIP_ER_INCONS ||
        risultato == ZIP_ER_COMPNOTSUPP || risultato == ZIP_ER_ENCRNOTSUPP ||
        risultato == ZIP_ER_NOPASSWD || risultato == ZIP_ER_WRONGPASSWD)
        return QStringLiteral(
            "Formato file non valido: il file potrebbe essere danneggiato oppure potrebbe non "
            "essere una copia di sicurezza!");
    if (erroreSistema == ENOSPC || erroreSistema == EDQUOT) return QStringLiteral("Disco pieno!");
    if (risultato == ZIP_ER_OPEN && (erroreSistema == EACCES || erroreSistema == EPERM))
        return QStringLiteral(
            "Impossibile aprire il file: il file potrebbe essere protetto da lettura!");
    if (risultato == ZIP_ER_READ || risultato == ZIP_ER_SEEK || risultato == ZIP_ER_TELL)
        return QStringLiteral("Errore durante la lettura del file!");
    // The archives' folder, not the copy, refuses what is extracted into it.
    if (risultato == ZIP_ER_TMPOPEN || risultato == ZIP_ER_WRITE) {
        const GuastoSistema g = GuastoCartella(erroreSistema);
        if (g != GuastoSistema::Nessuno) return TestoGuasto(g, cartella);
    }
    return QStringLiteral("Errore durante la lettura della copia di sicurezza!");
}

QString TestoCopiaRecuperata(const QString& cartella, const QString& nome,
                             const QString& nomeCopia) {
    QString t = QStringLiteral("Copia recuperata nel nuovo archivio ") + cartella + nome +
                QLatin1Char('.');
    if (!nomeCopia.isEmpty() && nomeCopia.compare(nome, Qt::CaseInsensitive) != 0)
        t += QStringLiteral(" L'archivio ") + nomeCopia +
             QStringLiteral(" c'era già e resta com'era: i due archivi sono distinti.");
    return t + QStringLiteral("\r\n\r\nAprire ora l'archivio ") + nome + QStringLiteral("?");
}
