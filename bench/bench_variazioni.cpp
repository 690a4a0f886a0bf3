// The bulk changes on a working copy of the 1 million archive: a category
// change of every row of the most used category (to a new category and
// back, one run each), the same for a category of the rows of the three
// most used ones, the deletion of an account's rows with every leg of its
// transfers, and the conversion of payees into destinations, each with peak
// memory, and each beside the raw SQLite statements that make the same
// change of the rows on a copy of the same file, in the same run (the
// engine's own pace, with the page cache the program takes for a bulk
// change). After each run
// the totals and balances are checked against the sums of the settled rows.
// The reorganisation alone is timed once, for scale.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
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

void Figure(benchmark::State& st, qint64 righe) {
    st.counters["righe"] = double(righe);
    st.counters["riorganizzazione_s"] = riorganizzazione;
    st.counters["ms_per_riga"] =
        righe > 0 ? st.counters["programma_ms"].value / double(righe) : 0;
    st.counters["memoria_MB"] = bench::PiccoMB();
}

// A copy of the working copy as it is now, for the raw statements beside
// the program (which holds its own file): replaced at each call.
QString CopiaGrezza() {
    const QString p = DatiArchivio().NomeArchivio + QStringLiteral("-grezza");
    QFile::remove(p);
    QFile::copy(DatiArchivio().NomeArchivio, p);
    return p;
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
// nuovo and back, one run each; beside it the same change straight through
// SQLite on a copy.
void CambioAvantiEIndietro(benchmark::State& st, qint32 gruppo, qint32 nuovo, qint64 righe) {
    const auto variazione = [](qint32 da, qint32 a) {
        Variazione v;
        v.assegna = {{"GruppoID", a, da}, {"SottogruppoID", QVariant(), 0}};
        v.dove = QStringLiteral("GruppoID=") + QString::number(da) +
                 QStringLiteral(" AND (SottogruppoID=0 or SottogruppoID is null)");
        v.bersagli = {{"T_Gruppi", "GruppoID", a}};
        return v;
    };
    // Each row given only what it changes: the sub-category only where it
    // is 0.
    const auto grezza = [](qint32 da, qint32 a) {
        const QByteArray dove = " WHERE GruppoID=" + QByteArray::number(da) + " AND SottogruppoID";
        const QByteArray gruppo = "UPDATE T_Mov SET GruppoID=" + QByteArray::number(a);
        return QList<QByteArray>{gruppo + ", SottogruppoID=NULL" + dove + "=0",
                                 gruppo + dove + " IS NULL"};
    };
    const QString copia = CopiaGrezza();
    bool avanti = false;
    bool fatta = true;
    bench::AzzeraPicco();
    bench::ProgrammaAccantoGrezzo(
        st,
        [&] {
            fatta = fatta && (avanti ? EseguiVariazione(variazione(gruppo, nuovo))
                                     : EseguiVariazione(variazione(nuovo, gruppo)));
        },
        [&] {
            bench::ScritturaGrezza(st, copia,
                                   avanti ? grezza(gruppo, nuovo) : grezza(nuovo, gruppo),
                                   kCacheVariazioneMB);
        },
        [&] { avanti = !avanti; });
    QFile::remove(copia);
    if (!fatta || interfaccia.Messaggi) {
        st.SkipWithError("variazione non riuscita");
        return;
    }
    Figure(st, righe);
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

// One run: the account's rows are gone afterwards. Beside it the two
// DELETEs of the same rows straight through SQLite on a copy (the totals'
// rebuild, which the program does too, not in them).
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
    const QString copia = CopiaGrezza();
    const QByteArray r = QByteArray::number(risorsa);
    bool fatta = true;
    bench::AzzeraPicco();
    bench::ProgrammaAccantoGrezzo(
        st,
        [&] {
            Variazione v;
            v.elimina = true;
            v.dove = QStringLiteral("RisorsaID=") + QString::number(risorsa);
            v.totali = true;
            v.risorsaGiroconti = risorsa;
            fatta = EseguiVariazione(v);
        },
        [&] {
            bench::ScritturaGrezza(st, copia,
                                   {"DELETE FROM T_Mov WHERE Giroconto IN (SELECT Giroconto FROM "
                                    "T_Mov WHERE RisorsaID=" +
                                        r + " AND Giroconto<>0)",
                                    "DELETE FROM T_Mov WHERE RisorsaID=" + r},
                                   kCacheVariazioneMB);
        });
    QFile::remove(copia);
    if (!fatta || interfaccia.Messaggi) {
        st.SkipWithError("cancellazione non riuscita");
        return;
    }
    Figure(st, righe);
    TotaliComeSql(st);
}

// One run: the payee table is empty afterwards. Beside it the same change
// straight through SQLite on a copy: a destination for each payee, every
// row of T_Scadenze and T_Mov moved to it in one pass, the payees deleted.
void SoggettiInDestinazioni(benchmark::State& st) {
    Apri();
    const qint64 righe =
        Valore(QStringLiteral("SELECT count(*) FROM T_Mov WHERE SoggettoID IS NOT NULL"))
            .toLongLong();
    const QString copia = CopiaGrezza();
    bench::AzzeraPicco();
    bench::ProgrammaAccantoGrezzo(
        st, [&] { TrasformaSoggettiInDestinazioni(); },
        [&] {
            const QByteArray nuovo = "SoggettoID + (SELECT ifnull(max(DestinazioneID), 0) FROM "
                                     "T_Destinazioni)";
            bench::ScritturaGrezza(
                st, copia,
                {"CREATE TEMP TABLE d AS SELECT SoggettoID AS s, " + nuovo +
                     " AS d FROM T_Soggetti",
                 "INSERT INTO T_Destinazioni (DestinazioneID, \"Desc\", Note, InUso) SELECT d.d, "
                 "\"Desc\", Note, InUso FROM T_Soggetti JOIN temp.d ON d.s = SoggettoID",
                 "UPDATE T_Scadenze SET DestinazioneID = (SELECT d FROM temp.d WHERE s = "
                 "SoggettoID), SoggettoID = NULL WHERE SoggettoID IS NOT NULL",
                 "UPDATE T_Mov SET DestinazioneID = SoggettoID + (SELECT min(d - s) FROM "
                 "temp.d), SoggettoID = NULL WHERE +SoggettoID IS NOT NULL",
                 "DELETE FROM T_Soggetti"},
                kCacheVariazioneMB);
        });
    QFile::remove(copia);
    if (interfaccia.Messaggi) st.SkipWithError("trasformazione non riuscita");
    st.counters["righe"] = double(righe);
    st.counters["ms_per_riga"] =
        righe > 0 ? st.counters["programma_ms"].value / double(righe) : 0;
    st.counters["memoria_MB"] = bench::PiccoMB();
}

}  // namespace

BENCHMARK(AggregatoGrezzo)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));
BENCHMARK(CambioGruppo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(2));
BENCHMARK(CambioGruppoGrande)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(2));
BENCHMARK(EliminaRisorsa)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SoggettiInDestinazioni)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        if (aperto) bench::ChiudiCopia();
    });
}
