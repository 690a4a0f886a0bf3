#include "tools/SoggettiInDestinazioni.h"

#include <QVector>

#include "startup/DatiArchivio.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

struct Soggetto {
    qint32 id = 0;
    QVariant desc, note, inUso;
};

QVector<Soggetto> Soggetti(jet::Database& db) {
    QVector<Soggetto> soggetti;
    const jet::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("SELECT SoggettoID, Desc, Note, InUso FROM T_Soggetti ORDER BY SoggettoID"),
        jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        soggetti.push_back({rs->Fields(0).Value().toInt(), rs->Fields(1).Value(),
                            rs->Fields(2).Value(), rs->Fields(3).Value()});
    rs->Close();
    return soggetti;
}

// The destination of that name; 0 when none. The column's own collation
// compares, as its unique index does.
qint32 DestinazioneDiNome(jet::Database& db, const QVariant& nome) {
    if (jet::IsNull(nome)) return 0;
    const jet::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("SELECT DestinazioneID FROM T_Destinazioni WHERE Desc=? LIMIT 1"),
        jet::dbOpenSnapshot, {nome});
    const qint32 id = rs->Eof() ? 0 : rs->Fields(0).Value().toInt();
    rs->Close();
    return id;
}

qint32 NuovaDestinazione(const Soggetto& s) {
    jet::Recordset& dest = *DatiArchivio().rsDestinazioni;
    const bool libero = !TrovaID(DatiArchivio().rsDestinazioni, s.id);
    dest.AddNew();
    if (libero) dest["DestinazioneID"] = s.id;
    const qint32 id = dest["DestinazioneID"].Value().toInt();
    dest["Desc"] = s.desc;
    dest["Note"] = NzStr(s.note);
    dest["InUso"] = s.inUso;
    dest.Update();
    return id;
}

}  // namespace

void TrasformaSoggettiInDestinazioni() {
    jet::Database& db = *DatiArchivio().DbArchivio;
    jet::Transazione transazione(db);
    for (const Soggetto& s : Soggetti(db)) {
        qint32 destinazione = DestinazioneDiNome(db, s.desc);
        if (destinazione == 0) destinazione = NuovaDestinazione(s);
        for (const char* tabella : {"T_Mov", "T_Scadenze"})
            db.Execute(QStringLiteral("UPDATE ") + QLatin1String(tabella) +
                           QStringLiteral(" SET DestinazioneID=?, SoggettoID=Null WHERE SoggettoID=?"),
                       {destinazione, s.id});
    }
    db.Execute(QStringLiteral("DELETE FROM T_Soggetti"));
    transazione.Commit();
}
