// The filtered transaction list ("Visualizza elenco") of the year 2005 over
// all accounts on the 1 million archive, which it only reads, every register
// column shown, in "Sintetico" and in "Esteso", with peak memory; against a
// plain SQLite aggregate over the rows of the same statement. Then the list
// of the whole archive, 1990 to 2025 with no filter, which passes the
// sheet's rows and is refused, against one plain SQLite aggregate over the
// whole of T_Mov.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QLineEdit>
#include <QRadioButton>

#include "analyses/frmAnaElencoMov.h"
#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/grid/F1Book.h"
#include "register/ColonneGriglia.h"
#include "startup/DatiArchivio.h"

namespace {

bench::SenzaFinestre interfaccia("bench_elenco");

frmAnaElencoMov& Finestra() {
    if (!DatiArchivio().DbArchivio) {
        bench::ApriArchivio(bench::Archivio(1000000).percorso);
        for (const char* chiave :
             {"SOGGETTO", "RIF", "DESTINAZIONE", "DESCRIZIONE", "CHECK", "MODALITA"})
            ColonneGriglia[IndiceColonna(chiave)].visible = true;
    }
    frmAnaElencoMov& f = frmAnaElencoMov::Istanza();
    f.txt_Da->setText(QStringLiteral("01-01-2005"));
    f.txt_A->setText(QStringLiteral("31-12-2005"));
    f.resize(1000, 700);
    f.show();
    return f;
}

void Elenco(benchmark::State& st, bool esteso) {
    frmAnaElencoMov& f = Finestra();
    (esteso ? f.optEsteso : f.optSintetico)->setChecked(true);
    f.cmdElabora_Click();
    malloc_trim(0);
    bench::AzzeraPicco();
    for (auto _ : st) f.cmdElabora_Click();
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante l'elenco");
    st.counters["righe"] = f.grd->UltimaRiga();
    st.counters["memoria_MB"] = bench::PiccoMB();
}

void Sintetico(benchmark::State& st) { Elenco(st, false); }
void Esteso(benchmark::State& st) { Elenco(st, true); }

// The baseline: count and converted sums of the same rows, straight from SQLite.
void AggregatoGrezzo(benchmark::State& st) {
    const QString p = bench::Archivio(1000000).percorso;
    const QByteArray sql =
        "SELECT count(*), sum(Ent * cambio), sum(Usc * cambio) FROM (SELECT * FROM Q_Mov WHERE "
        "dtA BETWEEN " +
        QByteArray::number(jet::SerialeDaData(QDate(2005, 1, 1))) + " AND " +
        QByteArray::number(jet::SerialeDaData(QDate(2005, 12, 31))) +
        " AND IFNULL(Giroconto, 0) = 0 ORDER BY dtA, MovID)";
    double righe = 0, somma = 0;
    bench::InterrogazioneGrezza(st, p, sql, [&](const auto& colonna) {
        righe = colonna(0);
        somma += colonna(1);
    });
    benchmark::DoNotOptimize(somma);
    st.counters["movimenti"] = righe;
}

// The rows of the whole archive's list, as the baseline counts them.
double movimentiArchivio = -1;

// The baseline of the refusal: one pass over the whole of T_Mov, counting
// the rows a list over all accounts holds (transfers left out) and summing
// their amounts.
void AggregatoMovGrezzo(benchmark::State& st) {
    const QString p = bench::CopiaPerLetturaGrezza(bench::Archivio(1000000));
    const QByteArray sql =
        "SELECT count(*), sum(Ent), sum(Usc) FROM T_Mov WHERE IFNULL(Giroconto, 0) = 0";
    double somma = 0;
    bench::InterrogazioneGrezza(
        st, p, sql,
        [&](const auto& colonna) {
            movimentiArchivio = colonna(0);
            somma += colonna(1);
        },
        true);
    benchmark::DoNotOptimize(somma);
    st.counters["movimenti"] = movimentiArchivio;
}

// "Visualizza elenco" from 01/01/1990 to 31/12/2025 with no filter, in
// "Sintetico": more rows than the sheet takes, so the list is refused (on a
// trial run's small archive, shown).
void RifiutoArchivioIntero(benchmark::State& st) {
    frmAnaElencoMov& f = Finestra();
    f.txt_Da->setText(QStringLiteral("01-01-1990"));
    f.txt_A->setText(QStringLiteral("31-12-2025"));
    f.optSintetico->setChecked(true);
    interfaccia.Messaggi = false;
    malloc_trim(0);
    bench::AzzeraPicco();
    const double prima = bench::PiccoMB();  // the resident size, just reset as the peak
    for (auto _ : st) f.cmdElabora_Click();
    // The sheet takes 65529 rows of "Sintetico": the refusal is right
    // exactly when the baseline counted more (never on a trial run's small
    // archive, where the list is shown).
    const bool rifiutato = interfaccia.Messaggi && f.grd->UltimaRiga() == 1;
    if (rifiutato != (movimentiArchivio > 65529))
        st.SkipWithError(rifiutato ? "l'elenco è stato rifiutato senza motivo"
                                   : "l'elenco dell'archivio intero non è stato rifiutato come doveva");
    interfaccia.Messaggi = false;
    st.counters["memoria_MB"] = bench::PiccoMB();
    st.counters["crescita_MB"] = bench::PiccoMB() - prima;
}

}  // namespace

BENCHMARK(AggregatoGrezzo)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));
BENCHMARK(Sintetico)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(5));
BENCHMARK(Esteso)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(5));
BENCHMARK(AggregatoMovGrezzo)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));
BENCHMARK(RifiutoArchivioIntero)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        if (frmAnaElencoMov::Caricata()) delete &frmAnaElencoMov::Istanza();
        if (DatiArchivio().DbArchivio) DatiArchivio().DbArchivio->Close();
        DatiArchivio() = TDatiArchivio();
    });
}
