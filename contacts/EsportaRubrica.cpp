#include "contacts/EsportaRubrica.h"

#include <QSaveFile>

#include "platform/errore.h"
#include "startup/DatiArchivio.h"
#include "startup/modUtil.h"

const char* const CampiEsportazioneRubrica[20] = {
    "desc", "ind",  "nazione", "cap",  "cit", "prv", "tel1",  "dsc1", "tel2",     "dsc2",
    "tel3", "dsc3", "fax",     "piva", "rif", "lib", "email", "web",  "Soggetto", "nte"};

namespace {

[[noreturn]] void ErroreFile(const QSaveFile& file) {
    throw Errore(75, QStringLiteral("Errore di accesso al percorso/file: ") + file.fileName() +
                         QStringLiteral(" (") + file.errorString() + QLatin1Char(')'));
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
            QString valore =
                NzStr(rs->Fields(QString::fromLatin1(CampiEsportazioneRubrica[i])).Value());
            riga += QLatin1Char('"') + valore.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                    QLatin1Char('"');
        }
        riga += QStringLiteral("\r\n");
        if (file.write(riga.toUtf8()) < 0) ErroreFile(file);
    }
    rs->Close();
    if (!file.commit()) ErroreFile(file);
}
