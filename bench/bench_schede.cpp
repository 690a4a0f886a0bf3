// The free sheets on a copy of the 1 million archive given a sheet of 9999
// lines: showing it (list filled, lines read into the grid, totals), saving
// it (the sheet's row and all its lines in one write), one edit of a value
// with the recalculation of the total it starts, and peak memory.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "planner/frmStrSchedeLibere.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "startup/DatiArchivio.h"

namespace {

// Mostra's check, the per-line figure in Salva and the fill all rest on this count.
constexpr int kRighe = 9999;

bench::SenzaFinestre interfaccia("bench_schede");

// The sheet and its lines go in under one transaction, so the 9999 inserts share a single commit.
// The highest SchedaID, read inside it, ties the lines to the new sheet. Values run from -30 (r %
// 97 = 0) to 90 (r % 97 = 96), and the dates repeat after 700 lines.
void AggiungiScheda(jet::Database& db) {
    jet::Transazione t(db);
    db.Execute(
        "INSERT INTO T_SchedeLibere (Desc, decimali, moltiplicatore, UsaMoltiplicatore) "
        "VALUES ('Spese di casa', 2, 1.5, -1)");
    const QVariant id =
        db.OpenRecordset("SELECT max(SchedaID) FROM T_SchedeLibere", jet::dbOpenSnapshot)
            ->Fields(0)
            .Value();
    for (int r = 1; r <= kRighe; ++r)
        db.Execute(
            "INSERT INTO T_SchedeLibereRighe (SchedaID, row, Data, Desc, valore) "
            "VALUES (?, ?, ?, ?, ?)",
            {id, r, jet::DataDaSeriale(45000 + r % 700),
             QStringLiteral("Riga %1 della scheda").arg(r), (r % 97) * 1.25 - 30});
    t.Commit();
}

// An archive already open ends the call at once, so the benchmarks share one copy and the sheet is
// added only once. The fill uses its own connection, closed before the program opens the file.
void ApriCopia() {
    if (DatiArchivio().DbArchivio) return;
    const bench::ArchivioGenerato g = bench::Archivio(1000000);
    const QString p = bench::CopiaDiLavoro(g, QStringLiteral("schede.zoq"));
    {
        jet::DatabasePtr db = jet::OpenDatabase(p, true);
        AggiungiScheda(*db);
        db->Close();
    }
    // Returns the heap freed by the fill to the system, to keep it out of the peaks measured
    // later.
    malloc_trim(0);
    bench::ApriArchivio(p);
}

void Chiudi() {
    // The window goes before the archive it shows is closed.
    if (frmStrSchedeLibere::Caricata()) delete &frmStrSchedeLibere::Istanza();
    bench::ChiudiCopia();
}

frmStrSchedeLibere& Finestra() {
    frmStrSchedeLibere& f = frmStrSchedeLibere::Istanza();
    f.resize(900, 600);
    return f;
}

void Mostra(benchmark::State& st) {
    ApriCopia();
    frmStrSchedeLibere& f = Finestra();
    // A first load outside the timing: the rounds then measure reloads in a window already filled.
    f.Prepara(0);
    bench::AzzeraPicco();
    for (auto _ : st) f.Prepara(0);
    // One grid row comes before the lines, so 9999 lines end at row 10000.
    if (f.grd->UltimaRiga() != kRighe + 1) st.SkipWithError("scheda non caricata");
    st.counters["righe"] = f.grd->UltimaRiga() - 1;
    st.counters["memoria_MB"] = bench::PiccoMB();
}

void Salva(benchmark::State& st) {
    ApriCopia();
    frmStrSchedeLibere& f = Finestra();
    f.Prepara(0);
    bench::AzzeraPicco();
    for (auto _ : st) {
        st.PauseTiming();
        // Each confirmation needs the sheet in editing again; that step stays out of the time.
        f.cmdVaria->click();
        st.ResumeTiming();
        f.cmdConferma->click();
    }
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante il salvataggio");
    // Inverted, the rate is time per line: a save of 20 ms gives 0.02 s / 9999, about 2 µs.
    st.counters["us_riga"] = benchmark::Counter(
        kRighe, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    st.counters["memoria_MB"] = bench::PiccoMB();
}

// One value typed and confirmed: the cell stored, the total recalculated
// and both panels refreshed.
void Modifica(benchmark::State& st) {
    ApriCopia();
    frmStrSchedeLibere& f = Finestra();
    f.Prepara(0);
    f.cmdVaria->click();
    int n = 0;
    for (auto _ : st) {
        f.grd->SelezionaArea(5000, 3, 5000, 3);
        f.grd->IniziaModifica({.cancella = true});
        // The text differs from the previous round's (1, 2 ... 49, 0, 1), so each confirmation
        // brings a changed value.
        f.grd->Editor()->setText(QString::number(++n % 50));
        f.grd->TerminaModifica();
    }
    if (f.panTot->text().isEmpty()) st.SkipWithError("totale assente");
    f.cmdAnnulla->click();
}

}  // namespace

BENCHMARK(Mostra)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(2.0));
BENCHMARK(Salva)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(2.0));
BENCHMARK(Modifica)->Unit(benchmark::kMicrosecond)->MinTime(bench::Secondi(1.0));

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        // With a filter that runs no benchmark, no copy was opened and there is nothing to close.
        if (DatiArchivio().DbArchivio) Chiudi();
    });
}
