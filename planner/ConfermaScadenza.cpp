/*
 * Checks what the due-date window holds and turns it into the fields of a T_Scadenze row.
 * ControllaScadenza corrects the boxes in place and, once the single checks have passed, works out
 * real dates through CaselleDi and DateRicorrenza, the function the generation also uses.
 * ScriviScadenza reads the corrected texts without checking them again, so it has to come after a
 * check that returned no message.
 */
#include "planner/ConfermaScadenza.h"

#include <cmath>

#include "platform/errore.h"
#include "platform/win/Numeri.h"
#include "startup/AnniRegistro.h"
#include "startup/Importi.h"
#include "startup/modUtil.h"

namespace {

bool Numerico(const QString& testo) { return win::TestoNumerico(testo); }

// A rule until a date whose first date falls after that date would be
// stored making no row at all: it is refused, naming the date it would
// begin on.
void PrimaDataOltreLaFine(const ValoriScadenza& v, EsitoControllo& e) {
    QDate prima;
    try {
        Ricorrenza r = RicorrenzaDaCaselle(CaselleDi(v));
        // Counted as a single occurrence, the rule gives its first date even past the end date;
        // left as an until-date rule it would return an empty list and no date to name. Monthly on
        // day 5 from 20-03-2024 until 31-03-2024: day 5 is before day 20, so the month moves on
        // and the first date is 05-04-2024, which is refused.
        r.PerNVolte = true;
        r.N = 1;
        prima = DateRicorrenza(r).value(0);
    } catch (const Errore&) {
        return;  // a schedule it cannot compute: the generation tells it
    }
    const QDate fine = DataDaTesto(v.Al).toDate();
    // A first date equal to the end date passes, because the generation includes the end date.
    if (!prima.isValid() || prima <= fine) return;
    const QString formato = QStringLiteral("dd-MM-yyyy");
    e = {QStringLiteral("La prima scadenza cadrebbe il ") + prima.toString(formato) +
             QStringLiteral(", dopo la data finale (") + fine.toString(formato) +
             QStringLiteral("): la voce non creerebbe alcun movimento!"),
         QStringLiteral("txtDtaA")};
}

// The rows of a rule must lie in the register's years, where they can be
// shown and settled: the start date, the end date, and for a rule of n
// dates its last one. A schedule the generation cannot compute is left for
// it to report.
void DateNegliAnni(const ValoriScadenza& v, EsitoControllo& e) {
    const QString rifiuto = QStringLiteral("La data deve essere compresa tra ") +
                            TestoAnniRegistro() + QLatin1Char('!');
    if (!DataNegliAnni(DataDaTesto(v.Dal).toDate())) {
        e = {rifiuto, QStringLiteral("txtDtaDa")};
        return;
    }
    // No date of an until-date rule lies past its end, so the end is the one to check; only when
    // it passes is the first date compared with it.
    if (!v.PerNVolte) {
        if (!DataNegliAnni(DataDaTesto(v.Al).toDate()))
            e = {rifiuto, QStringLiteral("txtDtaA")};
        else
            PrimaDataOltreLaFine(v, e);
        return;
    }
    QDate ultima;
    try {
        // The dates come in ascending order, so the last one is enough: every 12 months, 3 times,
        // on day 31 from 31-01-2024 ends on 31-01-2026.
        const QVector<QDate> date = DateRicorrenza(RicorrenzaDaCaselle(CaselleDi(v)));
        if (!date.isEmpty()) ultima = date.last();
    } catch (const Errore&) {
        return;  // a schedule it cannot compute: the generation tells it
    }
    if (ultima.isValid() && !DataNegliAnni(ultima))
        e = {QStringLiteral("L'ultima scadenza cadrebbe il ") +
                 ultima.toString(QStringLiteral("dd-MM-yyyy")) +
                 QStringLiteral(": le date devono essere comprese tra ") + TestoAnniRegistro() +
                 QLatin1Char('!'),
             QStringLiteral("txtPerN")};
}

}  // namespace

EsitoControllo ControllaScadenza(ValoriScadenza& v) {
    EsitoControllo e;
    if (v.Descrizione.trimmed().isEmpty()) {
        e.Messaggio = QStringLiteral("Specificare una descrizione della scadenza!");
        e.Fuoco = QStringLiteral("txt_sCod");
        return e;
    }
    // Each call replaces the message, but the focus changes only when one is given: with a step of
    // 0 and an end date before the start, the message is about the dates while the focus stays on
    // txtOgniN.
    const auto fallisce = [&e](const char* testo, const char* fuoco = nullptr) {
        e.Messaggio = QString::fromUtf8(testo);
        if (fuoco) e.Fuoco = QString::fromLatin1(fuoco);
    };
    if (!v.Giroconto) {
        if (v.Importo.trimmed().isEmpty()) v.Importo = QStringLiteral("0");
        if (!ImportoDigitato(v.Importo)) fallisce("Digitare un importo valido!");
        if (v.GruppoID == 0) fallisce("'Gruppo' obbligatorio!");
        if (v.RisorsaID == 0) fallisce("'Risorsa' obbligatoria!");
    } else if (v.Trasferimento.GirRisorsaID == 0 || v.Trasferimento.GirRisorsa1ID == 0) {
        fallisce("Giroconto non specificato!");
    }
    const QVariant dal = DataDaTesto(v.Dal);
    if (dal.isNull()) fallisce("'Dalla data' obbligatoria!", "txtDtaDa");
    if (!Numerico(v.OgniN)) v.OgniN = QStringLiteral("0");
    if (!Numerico(v.PerN)) v.PerN = QStringLiteral("0");
    // The step is taken as a whole number: "0.5" would be a step of 0, every
    // occurrence on the start date.
    if (std::nearbyint(ValoreIniziale(v.OgniN)) <= 0) {
        fallisce("'Ogni n.' obbligatorio!", "txtOgniN");
        v.OgniN.clear();
    }
    if (v.TpoPer < 0) fallisce("Tipo periodo obbligatorio!", "cboTpoPer");
    // A rule in days (TpoPer 0) has no period to choose; weeks need a weekday, months a day or an
    // n-th weekday.
    if (v.TpoPer > 0 && v.Per < 0) fallisce("Periodo obbligatorio!", "cboPer");
    if (v.PerNVolte) {
        if (ValoreIniziale(v.PerN) <= 0) {
            fallisce("'Per n. volte' obbligatorio!", "txtPerN");
            v.PerN.clear();
        }
    } else {
        const QVariant al = DataDaTesto(v.Al);
        if (al.isNull())
            fallisce("'Fino all data' obbligatoria!", "txtDtaA");
        else if (!dal.isNull() && al.toDate() < dal.toDate())
            fallisce("'A data' deve essere maggiore di 'Da data'!");
    }
    // Run only with no message so far: it needs the dates and the step to have passed, and must
    // not replace an earlier failure.
    if (e.Messaggio.isEmpty()) DateNegliAnni(v, e);
    return e;
}

void ScriviScadenza(jet::Recordset& rs, const ValoriScadenza& v) {
    const auto id = [](qint32 valore) { return NullSeVuoto(valore); };
    rs["Tipo"] = v.Giroconto ? QStringLiteral("G") : QStringLiteral("M");
    rs["Desc"] = v.Descrizione.trimmed();
    rs["dtaDa"] = DataDaTesto(v.Dal);
    rs["perN"] = ValoreIniziale(v.PerN);
    rs["OgniN"] = ValoreIniziale(v.OgniN);
    rs["TpoPer"] = v.TpoPer;
    rs["Per"] = v.Per < 0 ? -1 : v.Per;
    rs["Gio"] = v.Gio < 0 ? -1 : v.Gio;
    rs["tposca"] = v.PerNVolte ? 1 : 0;
    // A counted rule has no end date and stores date value 0 in its place.
    if (v.PerNVolte)
        rs["dtaA"] = 0.0;
    else
        rs["dtaA"] = DataDaTesto(v.Al);
    if (!v.Giroconto) {
        double importo = 0;
        ImportoDigitato(v.Importo, &importo);
        rs["GruppoID"] = id(v.GruppoID);
        rs["SottogruppoID"] = id(v.SottogruppoID);
        rs["RisorsaID"] = id(v.RisorsaID);
        rs["ModalitaID"] = id(v.ModalitaID);
        rs["SoggettoID"] = id(v.SoggettoID);
        rs["DestinazioneID"] = id(v.DestinazioneID);
        rs["Rif"] = v.Rif.trimmed();
        rs["check"] = v.Check.trimmed();
        rs["imp"] = importo;
        // Clears what the row may hold from having been a transfer, so that no deposit account or
        // amount stays on a transaction rule.
        for (const char* campo : {"risorsa1id", "risorsa2id", "risorsa3id", "imp1", "imp2", "imp3"})
            rs[campo] = QVariant();
    } else {
        const GirocontoScadenza& g = v.Trasferimento;
        rs["RisorsaID"] = id(g.GirRisorsaID);
        rs["ModalitaID"] = id(g.GirModalitaID);
        rs["Rif"] = g.GirRif;
        rs["check"] = g.GirCheck;
        rs["imp"] = g.GirImp;
        rs["risorsa1id"] = id(g.GirRisorsa1ID);
        rs["risorsa2id"] = id(g.GirRisorsa2ID);
        rs["risorsa3id"] = id(g.GirRisorsa3ID);
        rs["imp1"] = g.GirImp1;
        rs["imp2"] = g.GirImp2;
        rs["imp3"] = g.GirImp3;
    }
}

// Copied field by field: a schedule box added to ValoriScadenza has to be added here too, or the
// date checks would work without it.
CaselleRicorrenza CaselleDi(const ValoriScadenza& v) {
    CaselleRicorrenza c;
    c.Dal = v.Dal;
    c.OgniN = v.OgniN;
    c.PerN = v.PerN;
    c.Al = v.Al;
    c.TpoPer = v.TpoPer;
    c.Per = v.Per;
    c.Gio = v.Gio;
    c.PerNVolte = v.PerNVolte;
    return c;
}
