// The bulk changes on a working copy of the 1 million archive: a category
// change of every row of the most used category (to a new category and
// back, one run each), the same for a category of the rows of the three
// most used ones, the deletion of an account's rows with every leg of its
// transfers, and the conversion of payees into destinations, each with peak
// memory, beside one raw SQLite aggregate over T_Mov. After each run the
// totals and balances are checked against the sums of the settled rows.
// The reorganisation alone is timed once, for scale.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <cmath>
#include <map>
#include <tuple>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "register/MovimentoSaldato.h"
#include "startup/AvviaRiorganizzazione.h"
#include "startup/DatiArchivio.h"
#include "tools/SoggettiInDestinazioni.h"
#include "tools/VariazioniAutomatiche.h"

namespace {

bench::SenzaFinestre interfaccia("bench_variazioni");
bool aperto = false;
double riorganizzazione = 0;  // seconds of one rebuild alone

QVariant Valore(const QString& sql, const QVariantList& valori = {}) {
    const jet::RecordsetPtr rs =
        DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

void Apri() {
    if (aperto) return;
    bench::ApriArchivio(
        bench::CopiaDiLavoro(bench::Archivio(1000000), QStringLiteral("variazioni.zoq")));
    aperto = true;
    QElapsedTimer t;
    t.start();
    AvviaRiorganizzazione(false);
    riorganizzazione = t.nsecsElapsed() / 1e9;
}

// T_Totali's month rows and every balance against the sums of the settled
// rows of T_Mov, added up here from the rows and by SQL (the balances within
// their rounding to 8 decimals at each row); a difference fails the
// benchmark.
void TotaliComeSql(benchmark::State& st) {
    using Chiave = std::tuple<qint64, int, int, bool>;
    std::map<Chiave, QPair<double, double>> sql, totali;
    jet::Database& db = *DatiArchivio().DbArchivio;
    // The sums in one streamed pass over the rows: a GROUP BY's sort would
    // leave its memory to the next benchmark's peak.
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT RisorsaID, dtA, Giroconto, Ent, Usc FROM T_Mov WHERE ") +
            SqlMovimentoSaldato() + QStringLiteral(" AND RisorsaID IS NOT NULL"),
        jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QDate d = jet::ComeData(rs->Fields(1).Value()).toDateTime().date();
        QPair<double, double>& somma =
            sql[Chiave{rs->Fields(0).Value().toLongLong(), d.year(), d.month(),
                       rs->Fields(2).Value().toDouble() != 0}];
        somma.first += rs->Fields(3).Value().toDouble();
        somma.second += rs->Fields(4).Value().toDouble();
    }
    rs = db.OpenRecordset(
        QStringLiteral("SELECT RisorsaID, Year(dtA), Month(dtA), Giroconto<>0, Ent, Usc FROM "
                       "T_Totali WHERE Day(dtA)=1"),
        jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        totali.emplace(Chiave{rs->Fields(0).Value().toLongLong(), rs->Fields(1).Value().toInt(),
                              rs->Fields(2).Value().toInt(), rs->Fields(3).Value().toInt() != 0},
                       QPair<double, double>(rs->Fields(4).Value().toDouble(),
                                             rs->Fields(5).Value().toDouble()));
    const auto vicini = [](double a, double b) {
        return std::fabs(a - b) <= 1e-6 * (1 + std::fabs(a));
    };
    bool uguali = sql.size() == totali.size();
    for (auto i = sql.begin(); uguali && i != sql.end(); ++i) {
        const auto t = totali.find(i->first);
        uguali = t != totali.end() && vicini(t->second.first, i->second.first) &&
                 vicini(t->second.second, i->second.second);
    }
    rs = db.OpenRecordset(
        QStringLiteral("SELECT R.Saldo, ifnull(R.SaldoIni, 0) + ifnull((SELECT sum(Ent) - "
                       "sum(Usc) FROM T_Mov WHERE RisorsaID=R.RisorsaID AND ") +
            SqlMovimentoSaldato() + QStringLiteral("), 0) FROM T_Risorse AS R"),
        jet::dbOpenSnapshot);
    for (; uguali && !rs->Eof(); rs->MoveNext())
        uguali =
            std::fabs(rs->Fields(0).Value().toDouble() - rs->Fields(1).Value().toDouble()) < 1e-4;
    rs->Close();
    if (!uguali) st.SkipWithError("totali o saldi diversi dalle somme di SQL");
}

void Figure(benchmark::State& st, double secondi, qint64 righe) {
    st.counters["righe"] = double(righe);
    st.counters["riorganizzazione_s"] = riorganizzazione;
    st.counters["s"] = secondi;
    st.counters["ms_per_riga"] = righe > 0 ? secondi * 1000 / righe : 0;
    st.counters["memoria_MB"] = bench::PiccoMB();
}

// One sum over every row of T_Mov in the table's order, straight through
// SQLite with the program's page cache: the scale of the runs.
void AggregatoGrezzo(benchmark::State& st) {
    Apri();
    const QString p = bench::CopiaPerLetturaGrezza(bench::Archivio(1000000));
    double righe = 0;
    bench::InterrogazioneGrezza(
        st, p, "SELECT count(*), sum(Ent), sum(Usc) FROM T_Mov",
        [&](const auto& colonna) { righe = colonna(0); }, true);
    st.counters["righe"] = righe;
}

// A category change of every row of gruppo without a sub-category, to
// nuovo and back, one run each.
void CambioAvantiEIndietro(benchmark::State& st, qint32 gruppo, qint32 nuovo, qint64 righe) {
    const auto variazione = [](qint32 da, qint32 a) {
        Variazione v;
        v.istruzione = QStringLiteral("UPDATE T_Mov SET GruppoID=?, SottogruppoID=?");
        v.valori = {a, QVariant()};
        v.dove = QStringLiteral("GruppoID=") + QString::number(da) +
                 QStringLiteral(" AND (SottogruppoID=0 or SottogruppoID is null)");
        v.bersagli = {{"T_Gruppi", "GruppoID", a}};
        return v;
    };
    bool avanti = true;
    double secondi = 0;
    bench::AzzeraPicco();
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        const bool fatta = avanti ? EseguiVariazione(variazione(gruppo, nuovo))
                                  : EseguiVariazione(variazione(nuovo, gruppo));
        secondi += t.nsecsElapsed() / 1e9;
        avanti = !avanti;
        if (!fatta || interfaccia.Messaggi) {
            st.SkipWithError("variazione non riuscita");
            return;
        }
    }
    Figure(st, secondi / double(st.iterations()), righe);
    TotaliComeSql(st);
}

qint32 NuovoGruppo(const QString& nome) {
    DatiArchivio().DbArchivio->Execute(
        QStringLiteral("INSERT INTO T_Gruppi (Desc, tpo) VALUES (?, 2)"), {nome});
    return Valore(QStringLiteral("SELECT max(GruppoID) FROM T_Gruppi")).toInt();
}

void CambioGruppo(benchmark::State& st) {
    Apri();
    const qint32 gruppo =
        Valore(QStringLiteral("SELECT GruppoID FROM T_Mov WHERE GruppoID IS NOT NULL AND "
                              "SottogruppoID IS NULL GROUP BY GruppoID ORDER BY count(*) DESC "
                              "LIMIT 1"))
            .toInt();
    const qint64 righe =
        Valore(QStringLiteral("SELECT count(*) FROM T_Mov WHERE GruppoID=? AND SottogruppoID IS "
                              "NULL"),
               {gruppo})
            .toLongLong();
    CambioAvantiEIndietro(st, gruppo, NuovoGruppo(QStringLiteral("Variazione bench")), righe);
}

// The rows of the three most used categories gathered first into one
// category without sub-categories (not timed): about 114,000 rows, spread
// over the whole file.
void CambioGruppoGrande(benchmark::State& st) {
    Apri();
    const qint32 grande = NuovoGruppo(QStringLiteral("Grande bench"));
    DatiArchivio().DbArchivio->Execute(
        QStringLiteral("UPDATE T_Mov SET GruppoID=?, SottogruppoID=Null WHERE GruppoID IN "
                       "(SELECT GruppoID FROM T_Mov WHERE GruppoID IS NOT NULL GROUP BY GruppoID "
                       "ORDER BY count(*) DESC LIMIT 3)"),
        {grande});
    const qint64 righe =
        Valore(QStringLiteral("SELECT count(*) FROM T_Mov WHERE GruppoID=?"), {grande})
            .toLongLong();
    CambioAvantiEIndietro(st, grande, NuovoGruppo(QStringLiteral("Grande bench 2")), righe);
}

// One run: the account's rows are gone afterwards.
void EliminaRisorsa(benchmark::State& st) {
    Apri();
    const qint32 risorsa =
        Valore(QStringLiteral("SELECT RisorsaID FROM T_Mov WHERE Giroconto<>0 GROUP BY RisorsaID "
                              "ORDER BY count(*) LIMIT 1"))
            .toInt();
    const qint64 righe =
        Valore(QStringLiteral("SELECT count(*) FROM T_Mov WHERE RisorsaID=? OR Giroconto IN "
                              "(SELECT Giroconto FROM T_Mov WHERE RisorsaID=? AND Giroconto<>0)"),
               {risorsa, risorsa})
            .toLongLong();
    double secondi = 0;
    bench::AzzeraPicco();
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        Variazione v;
        v.istruzione = QStringLiteral("DELETE FROM T_Mov");
        v.dove = QStringLiteral("RisorsaID=") + QString::number(risorsa);
        v.totali = true;
        v.risorsaGiroconti = risorsa;
        const bool fatta = EseguiVariazione(v);
        secondi = t.nsecsElapsed() / 1e9;
        if (!fatta || interfaccia.Messaggi) {
            st.SkipWithError("cancellazione non riuscita");
            return;
        }
    }
    Figure(st, secondi, righe);
    TotaliComeSql(st);
}

// One run: the payee table is empty afterwards. No rebuild follows it.
void SoggettiInDestinazioni(benchmark::State& st) {
    Apri();
    const qint64 righe =
        Valore(QStringLiteral("SELECT count(*) FROM T_Mov WHERE SoggettoID IS NOT NULL"))
            .toLongLong();
    double secondi = 0;
    bench::AzzeraPicco();
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        TrasformaSoggettiInDestinazioni();
        secondi = t.nsecsElapsed() / 1e9;
    }
    st.counters["righe"] = double(righe);
    st.counters["ms_per_riga"] = righe > 0 ? secondi * 1000 / righe : 0;
    st.counters["memoria_MB"] = bench::PiccoMB();
}

}  // namespace

BENCHMARK(AggregatoGrezzo)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(CambioGruppo)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(CambioGruppoGrande)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(EliminaRisorsa)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SoggettiInDestinazioni)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        if (aperto) bench::ChiudiCopia();
    });
}
