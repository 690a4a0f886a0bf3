#include "tools/SoggettiInDestinazioni.h"

#include <QPair>
#include <QVector>
#include <algorithm>

#include "platform/jet/cachepagine.h"
#include "startup/DatiArchivio.h"
#include "startup/NomiUguali.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"
#include "tools/VariazioniAutomatiche.h"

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

// The destination of the same name (StessoNome); 0 when none.
qint32 DestinazioneDiNome(const QVariant& nome) {
    if (jet::IsNull(nome)) return 0;
    return IDStessoNome({QStringLiteral("T_Destinazioni")}, NzStr(nome));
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

// Each payee's rows to its destination, in one pass over the table per batch
// of payees (a statement takes at most 999 values: three per payee).
void SpostaRighe(jet::Database& db, const char* tabella,
                 const QVector<QPair<qint32, qint32>>& destinazioni) {
    constexpr int kPerPassata = 300;
    for (int inizio = 0; inizio < destinazioni.size(); inizio += kPerPassata) {
        const int fine = std::min<int>(inizio + kPerPassata, destinazioni.size());
        QString casi, elenco;
        QVariantList valori;
        for (int i = inizio; i < fine; ++i) {
            casi += QStringLiteral(" WHEN ? THEN ?");
            valori << destinazioni[i].first << destinazioni[i].second;
        }
        for (int i = inizio; i < fine; ++i) {
            elenco += i == inizio ? QStringLiteral("?") : QStringLiteral(",?");
            valori << destinazioni[i].first;
        }
        // The table is read in its own order ("+" keeps the payee index
        // out): the rows of all payees spread over the whole file, and one
        // sequential pass writes each page once.
        db.Execute(QStringLiteral("UPDATE ") + QLatin1String(tabella) +
                       QStringLiteral(" SET DestinazioneID=CASE SoggettoID") + casi +
                       QStringLiteral(" END, SoggettoID=Null WHERE +SoggettoID IN (") + elenco +
                       QLatin1Char(')'),
                   valori);
    }
}

}  // namespace

void TrasformaSoggettiInDestinazioni() {
    jet::Database& db = *DatiArchivio().DbArchivio;
    // With the relations checked the engine rewrites every index entry of
    // each changed row (T_Mov has ten indexes), which was nearly all of the
    // work. The rows only take destinations found or made here and lose
    // their payee, and no other relation leads to a payee, so the relations
    // hold without the checks.
    jet::SenzaRelazioni senzaRelazioni(db);
    jet::CachePagine cache(db);
    jet::Transazione transazione(db);
    QVector<QPair<qint32, qint32>> destinazioni;
    for (const Soggetto& s : Soggetti(db)) {
        qint32 destinazione = DestinazioneDiNome(s.desc);
        if (destinazione == 0) destinazione = NuovaDestinazione(s);
        destinazioni.push_back({s.id, destinazione});
    }
    for (const char* tabella : {"T_Mov", "T_Scadenze"}) SpostaRighe(db, tabella, destinazioni);
    db.Execute(QStringLiteral("DELETE FROM T_Soggetti"));
    transazione.Commit();
}
