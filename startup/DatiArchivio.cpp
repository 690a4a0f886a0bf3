/*
 * Holds the open archive's record and the home-page settings, each created at first use and shared
 * by the whole program. ApriTabelleArchivio fills the record's recordsets and needs DbArchivio set
 * beforehand, since it dereferences it without a test.
 */
#include "startup/DatiArchivio.h"

#include "platform/FileSostitutivo.h"

namespace {

// What is written from a coded archive (exports, prints to file) holds its
// rows in clear: for the archive's owner alone, as the archive is.
TDatiArchivio NuovoDatiArchivio() {
    // The function looks the record up at each call, so it answers for the archive open at that
    // moment, and false when there is none. It must not run during this registration, because
    // DatiArchivio() would re-enter the initialisation of its own static.
    ImpostaDatiRiservati([] {
        const jet::DatabasePtr& db = DatiArchivio().DbArchivio;
        return db && db->Cifrato();
    });
    return TDatiArchivio();
}

}  // namespace

TDatiArchivio& DatiArchivio() {
    static TDatiArchivio d = NuovoDatiArchivio();
    return d;
}

TImpostazioniHP& ImpostazioniHP() {
    static TImpostazioniHP h;
    return h;
}

void ApriTabelleArchivio() {
    TDatiArchivio& d = DatiArchivio();
    jet::Database& db = *d.DbArchivio;
    auto apri = [&db](jet::RecordsetPtr& rs, const char* tabella) {
        rs = db.OpenRecordset(QString::fromLatin1(tabella), jet::dbOpenTable);
        rs->setIndex(QStringLiteral("00i"));
    };
    apri(d.rsRisorse, "T_Risorse");
    apri(d.rsMov, "T_Mov");
    apri(d.rsGruppi, "T_Gruppi");
    apri(d.rsSottogruppi, "T_Sottogruppi");
    apri(d.rsSoggetti, "T_Soggetti");
    apri(d.rsTotali, "T_Totali");
    apri(d.rsCFG, "CFG");
    apri(d.rsDestinazioni, "T_Destinazioni");
    apri(d.rsModalita, "T_Modalita");
    apri(d.rsDescrizioni, "T_Descrizioni");
    apri(d.rsValute, "T_Valute");
    apri(d.rsRaggruppamenti, "T_Raggruppamenti");
    apri(d.rsScadenze, "T_Scadenze");
    apri(d.rsRubrica, "T_Rubrica");
    apri(d.rsAgenda, "T_Agenda");
    apri(d.rsSchedeLibere, "T_SchedeLibere");
    apri(d.rsInvestimenti, "T_Investimenti");
    apri(d.rsCont, "T_Cont");
}

QString FormatoNumeriDecimali(qint32 decimali) {
    QString f = QStringLiteral("#,##0");
    // 2 gives "#,##0.00"; 0 or a negative count gives "#,##0", with no trailing point.
    if (decimali > 0) f += QLatin1Char('.') + QString(decimali, QLatin1Char('0'));
    return f;
}
