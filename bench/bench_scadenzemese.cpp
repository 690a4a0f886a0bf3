// The open items of a month ("Scadenze mensili"): the month of the
// 3000-row account on the archives of 10 thousand and 1 million
// transactions, every account's unsettled rows of that month listed, with
// peak memory; after the loads, as many times, the window's statement read
// through plain SQLite, so that the reads' own cost can be told from the
// window's. The generated archives are only read.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "planner/frmStrScadenzeMese.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "register/StatoRegistro.h"
#include "startup/DatiArchivio.h"

namespace {

bench::SenzaFinestre interfaccia("bench_scadenzemese");
qint64 aperto = 0;

// range(0): the archive's transactions.
void ScadenzeMese(benchmark::State& st) {
    const bench::ArchivioGenerato a = bench::Archivio(st.range(0));
    if (aperto != st.range(0)) {
        if (frmStrScadenzeMese::Caricata()) delete &frmStrScadenzeMese::Istanza();
        bench::ApriArchivio(a.percorso);
        aperto = st.range(0);
    }
    MeseCorrente = short(a.inizioMese.month());
    AnnoCorrente = short(a.inizioMese.year());
    frmStrScadenzeMese& f = frmStrScadenzeMese::Istanza();
    f.Carica();
    double finestra = 0, lettura = 0;
    QElapsedTimer t;
    bench::AzzeraPicco();
    for (auto _ : st) {
        t.start();
        f.Carica();
        finestra += t.nsecsElapsed() / 1e6;
    }
    const double memoria = bench::PiccoMB();
    // The plain reads as often, right after (between the loads they would
    // leave the processor's caches cold for the next one), on a copy: the
    // program holds its archive exclusively.
    bench::LetturaGrezza grezza(st, bench::CopiaPerLetturaGrezza(a));
    const QByteArray sql =
        "SELECT * FROM Q_Mov WHERE (sal IS NULL OR sal<>'*') AND dtA BETWEEN ? AND ? "
        "ORDER BY dtA, MovID";
    const QList<double> mese{jet::SerialeDaData(a.inizioMese), jet::SerialeDaData(a.fineMese)};
    grezza.Leggi(sql, mese);
    for (qint64 i = 0; i < st.iterations(); ++i) {
        t.start();
        grezza.Leggi(sql, mese);
        lettura += t.nsecsElapsed() / 1e6;
    }
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante la lettura");
    const int righe = f.grd->UltimaRiga() - 4;
    const double n = double(st.iterations());
    st.counters["righe"] = righe;
    st.counters["lettura_ms"] = lettura / n;
    // Per row: the reads alone, and what the window adds to them.
    st.counters["lettura_us_riga"] = lettura / n * 1000 / righe;
    st.counters["finestra_us_riga"] = (finestra - lettura) / n * 1000 / righe;
    st.counters["memoria_MB"] = memoria;
}

}  // namespace

BENCHMARK(ScadenzeMese)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        if (frmStrScadenzeMese::Caricata()) delete &frmStrScadenzeMese::Istanza();
        if (DatiArchivio().DbArchivio) DatiArchivio().DbArchivio->Close();
    });
}
