// The open items of a month ("Scadenze mensili"): the month of the
// 3000-row account on the archives of 10 thousand and 1 million
// transactions, every account's unsettled rows of that month listed, with
// peak memory. The generated archives are only read.

#include <benchmark/benchmark.h>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "planner/frmStrScadenzeMese.h"
#include "platform/grid/F1Book.h"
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
    bench::AzzeraPicco();
    for (auto _ : st) f.Carica();
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante la lettura");
    st.counters["righe"] = f.grd->UltimaRiga() - 4;
    st.counters["memoria_MB"] = bench::PiccoMB();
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
