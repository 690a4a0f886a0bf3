#include "archives/RiorganizzazioneArchivio.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "register/MovimentoSaldato.h"
#include "platform/jet/raccolta.h"
#include "register/RegolaTotali.h"
#include "startup/DatiArchivio.h"
#include "startup/IntervalloMovimenti.h"
#include "startup/ServiziDatabase.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

constexpr long kPasso = 1000;
// MovIDs read at once when the rows are read in the table's order.
constexpr qint64 kTrattoLettura = 50000;

// A row of T_Totali: account, date (day number), transfer flag.
using ChiaveTotali = std::tuple<qint64, qint64, bool>;

struct Somme {
    double Ent = 0;
    double Usc = 0;
};

void Aggiungi(std::map<ChiaveTotali, Somme>& totali, qint64 risorsa, const QDate& data,
              bool giroconto, double e, double u) {
    Somme& s = totali[ChiaveTotali{risorsa, data.toJulianDay(), giroconto}];
    s.Ent += e;
    s.Usc += u;
}

// A row as RACCOLTA gives it: numbers, Null as NaN; saldato 1 for a settled
// row (sal holds one character at most: "*" is its trimmed text).
struct RigaLetta {
    double movID, saldato, ent, usc, risorsa, dta, giroconto;
};

QVariant Numero(double v) { return std::isnan(v) ? QVariant() : QVariant(v); }

// The rows of a RACCOLTA statement in MovID order.
std::vector<RigaLetta> Righe(jet::Database& db, const QString& sql, const QVariantList& valori) {
    auto rs = db.OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    const jet::Raccolta r(rs->Eof() ? QVariant() : rs->Fields(0).Value());
    rs->Close();
    std::vector<RigaLetta> righe(size_t(r.Righe()));
    for (qsizetype i = 0; i < r.Righe(); ++i)
        righe[size_t(i)] = {r.Valore(i, 0), r.Valore(i, 1), r.Valore(i, 2), r.Valore(i, 3),
                            r.Valore(i, 4), r.Valore(i, 5), r.Valore(i, 6)};
    std::sort(righe.begin(), righe.end(),
              [](const RigaLetta& a, const RigaLetta& b) { return a.movID < b.movID; });
    return righe;
}

}  // namespace

void RiorganizzaArchivio(bool fin2Ini, const AvanzamentoRiorganizzazione& avanzamento) {
    TDatiArchivio& d = DatiArchivio();
    jet::Database& db = *d.DbArchivio;
    jet::Transazione transazione(db);

    // Opening balances from the balances as they stand, before they are reset:
    // every account's, so that one without settled rows keeps its balance too.
    if (fin2Ini) {
        QHash<qint64, Somme> movimenti;
        // The settled sums per account as the rebuild below counts them.
        auto q = db.OpenRecordset(
            QStringLiteral("SELECT RisorsaID, sum(Ent) AS totEnt, sum(Usc) AS totUsc FROM T_Mov "
                           "WHERE ") +
                SqlMovimentoSaldato() + QStringLiteral(" GROUP BY RisorsaID"),
            jet::dbOpenSnapshot);
        for (; !q->Eof(); q->MoveNext())
            movimenti.insert(NzNum(q->Fields("RisorsaID").Value()).toLongLong(),
                             Somme{NzNum(q->Fields("totEnt").Value()).toDouble(),
                                   NzNum(q->Fields("totUsc").Value()).toDouble()});
        q->Close();
        jet::Recordset& r = *d.rsRisorse;
        for (MuoviPrimo(d.rsRisorse); !r.Eof(); r.MoveNext()) {
            const Somme m = movimenti.value(NzNum(r.Fields("RisorsaID").Value()).toLongLong());
            const double saldoIni = NzNum(r.Fields("Saldo").Value()).toDouble() - m.Ent + m.Usc;
            r.Edit();
            r.Fields("SaldoIni") = saldoIni;
            r.Update();
        }
    }
    RicostruisciSaldiETotali(db, avanzamento);
    transazione.Commit();
}

void RicostruisciSaldiETotali(jet::Database& db, const AvanzamentoRiorganizzazione& avanzamento,
                              const QList<qint64>& risorse) {
    // The accounts rebuilt: every one, or those listed ("(1,2,3)").
    QString elenco;
    if (!risorse.isEmpty()) {
        QStringList id;
        for (qint64 r : risorse) id << QString::number(r);
        elenco = QLatin1Char('(') + id.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    const QString dove =
        elenco.isEmpty() ? QString() : QStringLiteral(" WHERE RisorsaID IN ") + elenco;
    if (elenco.isEmpty()) {
        db.Execute(QStringLiteral("Q_RiorganizzazioneAzzeraSaldi"));
        db.Execute(QStringLiteral("Q_RiorganizzazioneAzzeraTotali"));
    } else {
        db.Execute(QStringLiteral("UPDATE T_Risorse SET Saldo = ifnull(SaldoIni, 0)") + dove);
        db.Execute(QStringLiteral("DELETE FROM T_Totali") + dove);
    }

    long numero = 0, tabella = 0;
    {
        auto n = db.OpenRecordset(QStringLiteral("SELECT count(*) FROM T_Mov") + dove,
                                  jet::dbOpenSnapshot);
        numero = n->Fields(0).Value().toLongLong();
        const IntervalloMovID intervallo = IntervalloMovimenti(db);
        tabella = intervallo.ultimo - intervallo.primo + 1;
    }
    if (avanzamento.Inizio) avanzamento.Inizio(numero + 1);

    // The accounts that exist, with their balances as just reset.
    QHash<qint64, double> saldi;
    QHash<qint64, bool> cambiati;
    {
        auto r = db.OpenRecordset(QStringLiteral("SELECT RisorsaID, Saldo FROM T_Risorse") + dove,
                                  jet::dbOpenSnapshot);
        for (; !r->Eof(); r->MoveNext())
            saldi.insert(r->Fields(0).Value().toLongLong(), NzNum(r->Fields(1).Value()).toDouble());
    }

    // Every transaction once, in MovID order, added up as the transaction
    // store would add it. The engine hands the rows over a stretch at a
    // time (RACCOLTA: no recordset step per row): the whole table, or the
    // accounts' rows read in the table's own order ("+": no index), in
    // stretches of MovIDs; a few accounts' rows, when they are few beside
    // the table, through their index, one account at a time, put in MovID
    // order here.
    std::map<ChiaveTotali, Somme> totali;
    long fatte = 0;
    const auto somma = [&](const RigaLetta& r) {
        const EffettoTotali e =
            RegolaTotali(MarcaSaldato(r.saldato == 1), Numero(r.ent), Numero(r.usc),
                         std::isnan(r.risorsa) ? QVariant() : QVariant(qint64(r.risorsa)),
                         Numero(r.dta), Numero(r.giroconto), VersoTotali::Aggiungi);
        if (e.Conta && !jet::IsNull(e.RisorsaID)) {
            const qint64 risorsa = e.RisorsaID.toLongLong();
            Aggiungi(totali, risorsa, e.DataMese, e.Giroconto, e.E, e.U);
            Aggiungi(totali, risorsa, e.DataAnno, e.Giroconto, e.E, e.U);
            auto s = saldi.find(risorsa);
            if (s != saldi.end()) {
                *s = e.Saldo(*s);
                cambiati.insert(risorsa, true);
            }
        }
        if (++fatte % kPasso == 0 && avanzamento.Passo) avanzamento.Passo(fatte);
    };
    const QString leggi = QStringLiteral("SELECT RACCOLTA(MovID, ") + SqlMovimentoSaldato() +
                         QStringLiteral(", Ent, Usc, RisorsaID, dtA, Giroconto) FROM T_Mov");
    if (!elenco.isEmpty() && numero * 6 < tabella) {
        for (qint64 r : risorse)
            for (const RigaLetta& riga :
                 Righe(db, leggi + QStringLiteral(" WHERE RisorsaID = ?"), {r}))
                somma(riga);
    } else {
        const auto [primo, ultimo] = IntervalloMovimenti(db);
        const QString sql = leggi + QStringLiteral(" WHERE MovID >= ? AND MovID < ?") +
                            (elenco.isEmpty() ? QString()
                                              : QStringLiteral(" AND +RisorsaID IN ") + elenco);
        for (qint64 id = primo; id <= ultimo; id += kTrattoLettura)
            for (const RigaLetta& riga : Righe(db, sql, {id, id + kTrattoLettura})) somma(riga);
    }

    const QString inserisci = QStringLiteral(
        "INSERT INTO T_Totali (dtA, RisorsaID, Giroconto, Ent, Usc) VALUES (?,?,?,?,?)");
    for (const auto& [chiave, somme] : totali)
        db.Execute(inserisci, {QDate::fromJulianDay(std::get<1>(chiave)), std::get<0>(chiave),
                               std::get<2>(chiave), somme.Ent, somme.Usc});
    const QString saldo = QStringLiteral("UPDATE T_Risorse SET Saldo=? WHERE RisorsaID=?");
    for (auto it = cambiati.constBegin(); it != cambiati.constEnd(); ++it)
        db.Execute(saldo, {saldi.value(it.key()), it.key()});
}
