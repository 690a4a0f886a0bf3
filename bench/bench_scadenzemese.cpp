// The open items of a month ("Scadenze mensili"): the month of the
// 3000-row account on the archives of 10 thousand and 1 million
// transactions, every account's unsettled rows of that month listed, with
// peak memory; and a row's cost on the 1 million archive against the 10
// thousand one, both open and reloaded in turns, beside the same read through
// plain SQLite. The generated archives are only read.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <memory>
#include <vector>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "planner/frmStrScadenzeMese.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "register/MovimentoSaldato.h"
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
    Mostrato().ImpostaMese(short(a.inizioMese.month()));
    Mostrato().ImpostaAnno(short(a.inizioMese.year()));
    frmStrScadenzeMese& f = frmStrScadenzeMese::Istanza();
    f.Carica();
    bench::AzzeraPicco();
    for (auto _ : st) f.Carica();
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante la lettura");
    st.counters["righe"] = f.grd->UltimaRiga() - 4;
    st.counters["memoria_MB"] = bench::PiccoMB();
}

// A row's cost, 1M against 10k: both archives open, each round reloads both
// months, in turns first, and reads the window's statement through plain
// SQLite (on copies of the archives). Medians per row of the loads, of the
// plain reads and of what the window adds to them, and their 1M/10k ratios.
void UnaRigaMilioneSuDiecimila(benchmark::State& st) {
    const bench::ArchivioGenerato generati[2] = {bench::Archivio(10000), bench::Archivio(1000000)};
    if (frmStrScadenzeMese::Caricata()) delete &frmStrScadenzeMese::Istanza();
    bench::ApriArchivio(generati[1].percorso);
    aperto = 1000000;
    bench::ArchivioAccanto diecimila(generati[0].percorso);
    Mostrato().ImpostaMese(short(generati[0].inizioMese.month()));
    Mostrato().ImpostaAnno(short(generati[0].inizioMese.year()));
    const QByteArray sql =
        "SELECT * FROM Q_Mov WHERE " + SqlMovimentoNonSaldato().toUtf8() +
        " AND dtA BETWEEN ? AND ? ORDER BY dtA, MovID";
    struct Lato {
        std::unique_ptr<bench::LetturaGrezza> grezza;
        QList<double> mese;
        int righe = 0;
        std::vector<double> finestra, lettura, propria;
    };
    Lato lati[2];
    for (int i = 0; i < 2; ++i) {
        lati[i].grezza = std::make_unique<bench::LetturaGrezza>(
            st, bench::CopiaPerLetturaGrezza(generati[i]));
        lati[i].mese = {jet::SerialeDaData(generati[i].inizioMese),
                        jet::SerialeDaData(generati[i].fineMese)};
    }
    frmStrScadenzeMese& f = frmStrScadenzeMese::Istanza();
    const auto misura = [&](int i) {
        Lato& l = lati[i];
        diecimila.Usa(i == 0);
        // A reload of the month shown, as above: the other side's rows go first.
        f.Carica();
        QElapsedTimer t;
        t.start();
        f.Carica();
        const double finestra = t.nsecsElapsed() / 1e3;
        l.righe = f.grd->UltimaRiga() - 4;
        t.restart();
        l.grezza->Leggi(sql, l.mese);
        const double lettura = t.nsecsElapsed() / 1e3;
        l.finestra.push_back(finestra / l.righe);
        l.lettura.push_back(lettura / l.righe);
        l.propria.push_back((finestra - lettura) / l.righe);
        return finestra;
    };
    bench::MisuraATurni(st, misura, [&] {
        for (Lato& l : lati) l.finestra.clear(), l.lettura.clear(), l.propria.clear();
    });
    diecimila.Usa(false);
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante la lettura");
    bench::RiportaMilioneSuDiecimila(st, "riga", lati[0].finestra, lati[1].finestra);
    bench::RiportaMilioneSuDiecimila(st, "lettura", lati[0].lettura, lati[1].lettura);
    bench::RiportaMilioneSuDiecimila(st, "propria", lati[0].propria, lati[1].propria);
    st.counters["righe_10k"] = lati[0].righe;
    st.counters["righe_1M"] = lati[1].righe;
}

}  // namespace

BENCHMARK(ScadenzeMese)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Giri(5))
    ->DisplayAggregatesOnly(true);
BENCHMARK(UnaRigaMilioneSuDiecimila)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(30));

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        if (frmStrScadenzeMese::Caricata()) delete &frmStrScadenzeMese::Istanza();
        if (DatiArchivio().DbArchivio) DatiArchivio().DbArchivio->Close();
    });
}
