#include "archives/RiorganizzazioneArchivio.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <map>
#include <tuple>

#include "register/MovimentoSaldato.h"
#include "register/RegolaTotali.h"
#include "startup/DatiArchivio.h"
#include "startup/ServiziDatabase.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

constexpr long kPasso = 1000;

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
        auto n = db.OpenRecordset(
            QStringLiteral("SELECT count(*), (SELECT max(MovID) - min(MovID) + 1 FROM T_Mov) "
                           "FROM T_Mov") +
                dove,
            jet::dbOpenSnapshot);
        numero = n->Fields(0).Value().toLongLong();
        tabella = n->Fields(1).Value().toLongLong();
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
    // store would add it. A few accounts' rows are found through their index
    // and sorted when they are few beside the table, else read in the table's
    // own order ("+": no index), which needs no sort.
    QString condizione;
    if (!elenco.isEmpty())
        condizione = (numero * 6 < tabella ? QStringLiteral(" WHERE RisorsaID IN ")
                                           : QStringLiteral(" WHERE +RisorsaID IN ")) +
                     elenco;
    std::map<ChiaveTotali, Somme> totali;
    {
        auto m = db.OpenRecordset(
            QStringLiteral("SELECT sal, Ent, Usc, RisorsaID, dtA, Giroconto FROM T_Mov") +
                condizione + QStringLiteral(" ORDER BY MovID"),
            jet::dbOpenSnapshot);
        long fatte = 0;
        for (; !m->Eof(); m->MoveNext()) {
            const EffettoTotali e =
                RegolaTotali(m->Fields(0).Value(), m->Fields(1).Value(), m->Fields(2).Value(),
                             m->Fields(3).Value(), m->Fields(4).Value(), m->Fields(5).Value(),
                             VersoTotali::Aggiungi);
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
        }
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
