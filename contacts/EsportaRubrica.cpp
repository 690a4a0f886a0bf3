#include "contacts/EsportaRubrica.h"

#include <QSaveFile>
#include <cerrno>

#include "platform/ErroriSistema.h"
#include "platform/grid/TestiSenzaFormule.h"
#include "startup/DatiArchivio.h"
#include "startup/modUtil.h"

const char* const CampiEsportazioneRubrica[20] = {
    "desc", "ind",  "nazione", "cap",  "cit", "prv", "tel1",  "dsc1", "tel2",     "dsc2",
    "tel3", "dsc3", "fax",     "piva", "rif", "lib", "email", "web",  "Soggetto", "nte"};

namespace {

// The failure told by the errno of the call that failed (Qt's own text is
// the system's, in English), naming the user's file.
[[noreturn]] void ErroreFile(const QSaveFile& file) {
    const int e = errno;
    throw ErroreScrittura(e ? e : EIO, file.fileName());
}

}  // namespace

void EsportaRubrica(const QString& percorso) {
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly)) ErroreFile(file);
    jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT * FROM Q_Rubrica ORDER BY Desc COLLATE ITALIANO"),
        jet::dbOpenSnapshot);
    QString riga;
    for (; !rs->Eof(); rs->MoveNext()) {
        riga.clear();
        for (int i = 0; i < 20; ++i) {
            if (i > 0) riga += QLatin1Char(';');
            // A spreadsheet program opens the file as cells: a value it would
            // take for a formula (a number "+39 ...", a note "=...") is kept
            // a text.
            QString valore = TestoSenzaFormula(
                NzStr(rs->Fields(QString::fromLatin1(CampiEsportazioneRubrica[i])).Value()));
            riga += QLatin1Char('"') + valore.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                    QLatin1Char('"');
        }
        riga += QStringLiteral("\r\n");
        if (file.write(riga.toUtf8()) < 0) ErroreFile(file);
    }
    rs->Close();
    // The buffer written out first: a write the disk refuses at close would
    // not stop commit() from putting the short file in the old one's place.
    if (!file.flush() || !file.commit()) ErroreFile(file);
}
