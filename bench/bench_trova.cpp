// The register's find on the generated archives: "Succ" from the last row of
// the 3000-row month to a match in the next month with rows (10 thousand
// and 1 million transactions), and a miss through the whole archive (all
// accounts, all fields; a description; an amount) at 10 thousand and 1
// million beside one plain read of those Q_Mov rows, with peak memory; the
// raw SQLite aggregate over T_Mov at both sizes for scale. The archives are
// only read.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "register/ColonneGriglia.h"
#include "register/GrdRefresh.h"
#include "register/GrigliaMese.h"
#include "register/OrdinamentoColonna.h"
#include "startup/DatiArchivio.h"
#include "tools/RicercaMovimenti.h"

namespace {

bench::SenzaFinestre interfaccia("bench_trova");
qint64 aperto = 0;
bench::ArchivioGenerato generato;

void Apri(qint64 n) {
    if (aperto == n) return;
    generato = bench::Archivio(n);
    bench::ApriArchivio(generato.percorso);
    aperto = n;
}

QString Ordine() { return OrdinamentoColonna(DatiArchivio().ColonnaOrdine); }

// range(0): the archive's transactions.
void SuccMeseSeguente(benchmark::State& st) {
    Apri(st.range(0));
    PartenzaRicerca da;
    da.risorsa = generato.risorsaMese;
    da.ordine = Ordine();
    da.mese = generato.inizioMese;
    // The month's last row in the register's order, and the amount of the
    // first row of the next month with rows: the one match to reach.
    jet::RecordsetPtr rs = RigheMeseRegistro(da.mese, da.risorsa, da.ordine);
    int righe = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++righe) da.movID = rs->Fields("MovID").Value().toInt();
    rs->Close();
    rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT dtA FROM T_Mov WHERE RisorsaID=? AND dtA>=? ORDER BY dtA LIMIT 1"),
        jet::dbOpenSnapshot, {da.risorsa, generato.fineMese.addDays(1)});
    const QDate dopo = jet::ComeData(rs->Fields(0).Value()).toDateTime().date();
    rs->Close();
    rs = RigheMeseRegistro(dopo, da.risorsa, da.ordine, 1);
    CriterioRicerca c;
    c.modo = RicercaImporti;
    c.numero = rs->Fields("Ent").Value().toDouble() + rs->Fields("Usc").Value().toDouble();
    const qint32 atteso = rs->Fields("MovID").Value().toInt();
    rs->Close();
    bench::AzzeraPicco();
    for (auto _ : st) {
        const auto t = CercaMovimento(c, RicercaSuccessiva, da);
        if (!t || t->data.month() != dopo.month()) {
            st.SkipWithError("nessun movimento trovato nel mese seguente");
            break;
        }
        benchmark::DoNotOptimize(atteso);
    }
    st.counters["righe_mese"] = righe;
    st.counters["memoria_MB"] = bench::PiccoMB();
}

// range(0): the archive's transactions. One sum over every row of T_Mov in
// the table's order, straight through SQLite with the program's page cache:
// the scale of the searches through the archive.
void AggregatoGrezzo(benchmark::State& st) {
    Apri(st.range(0));
    const QString p = bench::CopiaPerLetturaGrezza(generato);
    double righe = 0;
    bench::InterrogazioneGrezza(
        st, p, "SELECT count(*), sum(Ent), sum(Usc) FROM T_Mov",
        [&](const auto& colonna) { righe = colonna(0); }, true);
    st.counters["righe"] = righe;
}

// range(0): the archive's transactions; range(1): the mode (0 all fields,
// 1 the description, 2 an amount; -1 all fields with a "\", which may span
// two columns: the whole row text, names joined). A text (an amount) no row
// holds, searched from the first row to the last.
void MancataTuttoLArchivio(benchmark::State& st) {
    Apri(st.range(0));
    PartenzaRicerca da;
    da.risorsa = 0;
    da.ordine = Ordine();
    CriterioRicerca c;
    c.modo = short(std::max<int64_t>(0, st.range(1)));
    c.testo = st.range(1) < 0 ? QStringLiteral("§NESSUNO\\ALTRO§") : QStringLiteral("§NESSUNO§");
    if (c.modo == RicercaImporti) {
        c.testo = QStringLiteral("123456789,25");
        c.numero = 123456789.25;
    }
    // Progress is asked for, as the window asks it.
    qint64 avanzamenti = 0;
    const auto avanzamento = [&avanzamenti](double) { ++avanzamenti; };
    // One plain read of the same rows, every column of the row text read.
    QElapsedTimer t;
    t.start();
    qint64 righe = 0;
    {
        const jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
            QStringLiteral("SELECT Gruppo, Sottogruppo, Ent, Usc, risorsa, destinazione, "
                           "Soggetto, Desc, Rif, modalita, [check] FROM Q_Mov WHERE giroconto=0"),
            jet::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext(), ++righe)
            for (int i = 0; i < 11; ++i) benchmark::DoNotOptimize(rs->Fields(i).Value());
    }
    const double lettura = t.nsecsElapsed() / 1e9;
    bench::AzzeraPicco();
    double totale = 0;
    for (auto _ : st) {
        t.restart();
        if (CercaMovimento(c, RicercaPrima, da, avanzamento)) {
            st.SkipWithError("trovato un movimento inatteso");
            break;
        }
        totale += t.nsecsElapsed() / 1e9;
    }
    st.counters["righe"] = double(righe);
    st.counters["lettura_s"] = lettura;
    st.counters["rapporto_lettura"] =
        benchmark::Counter(totale / lettura, benchmark::Counter::kAvgIterations);
    st.counters["avanzamenti"] =
        benchmark::Counter(double(avanzamenti), benchmark::Counter::kAvgIterations);
    st.counters["memoria_MB"] = bench::PiccoMB();
}

}  // namespace

BENCHMARK(SuccMeseSeguente)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Giri(5))
    ->DisplayAggregatesOnly(true);
BENCHMARK(AggregatoGrezzo)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));
BENCHMARK(MancataTuttoLArchivio)
    ->ArgsProduct({{10000, 1000000}, {RicercaTuttiICampi, RicercaDescrizioni, RicercaImporti, -1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(3));

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        if (DatiArchivio().DbArchivio) DatiArchivio().DbArchivio->Close();
    });
}
