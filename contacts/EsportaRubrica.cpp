#include "contacts/EsportaRubrica.h"

#include <cerrno>

#include "platform/ErroriSistema.h"
#include "platform/FileSostitutivo.h"
#include "platform/grid/TestiSenzaFormule.h"
#include "startup/DatiArchivio.h"
#include "startup/modUtil.h"

const char* const CampiEsportazioneRubrica[20] = {
    "desc", "ind",  "nazione", "cap",  "cit", "prv", "tel1",  "dsc1", "tel2",     "dsc2",
    "tel3", "dsc3", "fax",     "piva", "rif", "lib", "email", "web",  "Soggetto", "nte"};

void EsportaRubrica(const QString& percorso) {
    // The lines go to a private file beside it, which takes the file's place
    // once it is synced, with the mode of an export (ModoFileUtente,
    // platform/FileSostitutivo.h).
    FileSostitutivo file(percorso, QStringLiteral(".zoq-rubrica-"));
    if (file.fd() < 0) SollevaErroreFile(file.ErroreCreazione(), percorso);
    constexpr qsizetype kBlocco = 1 << 20;
    QByteArray blocco;
    const auto scrivi = [&file, &blocco, &percorso] {
        if (const int e = file.Scrivi(blocco.constData(), blocco.size()))
            SollevaErroreFile(e, percorso);
        blocco.clear();
    };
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
        blocco += riga.toUtf8();
        if (blocco.size() >= kBlocco) scrivi();
    }
    rs->Close();
    scrivi();
    int e = file.Concludi(ModoFileUtente(percorso));
    if (!e) e = file.Sostituisci();
    if (e) SollevaErroreFile(e, percorso);
}
