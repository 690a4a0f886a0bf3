// The statistics monitor ("Elabora") on the 1 million archive, which it only
// reads: the year 2005 over all accounts by "Gruppo", "Sottogr.", "Soggetto"
// (300 payees), "Mese" and "Valore", and by "Gruppo" for the current account;
// the whole archive (1990 to 2025) by "Gruppo"; with peak memory; against a
// plain SQLite GROUP BY on Q_Mov computing the same counts and sums over the
// same rows. The whole archive on the coded archive too (argument 1),
// beside the plain one, and beside its GROUP BY raw and at the engine's
// floor (the pages it reads all in a warm cache).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QComboBox>
#include <QToolButton>

#include "analyses/Statistiche.h"
#include "analyses/frmAnaMonitorStat.h"
#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "register/MovimentoSaldato.h"
#include "register/StatoRegistro.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "startup/Liste.h"

namespace {

bench::SenzaFinestre interfaccia("bench_monitor");

frmAnaMonitorStat& Finestra(bool cifrato) {
    bench::ApriMilione(cifrato, [] {
        if (frmAnaMonitorStat::Caricata()) delete &frmAnaMonitorStat::Istanza();
    });
    Mostrato().ImpostaAnno(2005);
    frmAnaMonitorStat& f = frmAnaMonitorStat::Istanza();
    f.resize(1000, 700);
    f.show();
    return f;
}

// The year 2005, or the whole archive.
const QDate kDal(2005, 1, 1), kAl(2005, 12, 31);
const QDate kPrimoGiorno(1990, 1, 1), kUltimoGiorno(2025, 12, 31);

// Per key, the income and expense counts and sums over the rows of the
// period, as one GROUP BY over Q_Mov.
QByteArray SqlGrezzo(const bench::ArchivioGenerato& a, const QByteArray& chiave,
                     bool contoCorrente, QDate dal, QDate al) {
    const QByteArray valore = contoCorrente ? "(Ent - Usc)" : "(Ent - Usc) * cambio";
    const QByteArray filtro = contoCorrente
                                  ? "RisorsaID = " + QByteArray::number(a.risorsaMese)
                                  : QByteArray("IFNULL(Giroconto,0) = 0");
    return "SELECT k, sum(v > 0), sum(CASE WHEN v > 0 THEN v END), sum(v < 0), "
           "sum(CASE WHEN v < 0 THEN v END) FROM (SELECT " + chiave + " AS k, " + valore +
           " AS v FROM Q_Mov WHERE dtA BETWEEN " + QByteArray::number(jet::SerialeDaData(dal)) +
           " AND " + QByteArray::number(jet::SerialeDaData(al)) + " AND " +
           SqlMovimentoSaldato().toUtf8() + " AND " + filtro + ") GROUP BY k";
}

// The monitor's figure (programma_ms); with chiave, for a whole-archive
// figure, beside that key's GROUP BY raw and at the engine's floor.
void Monitor(benchmark::State& st, int raggruppamento, bool contoCorrente, QDate dal = kDal,
             QDate al = kAl, bool cifrato = false, const QByteArray& chiave = {}) {
    frmAnaMonitorStat& f = Finestra(cifrato);
    f.cmdRag[raggruppamento]->setChecked(true);
    f.txt_Da->ImpostaData(dal);
    f.txt_A->ImpostaData(al);
    SelezionaID(f.cboRisorsa, contoCorrente ? bench::Archivio(1000000).risorsaMese : 0);
    f.cmdRicalcola_Click();
    malloc_trim(0);
    bench::AzzeraPicco();
    const double ms = bench::CicloMs(st, [&] { f.cmdRicalcola_Click(); });
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante il calcolo");
    st.counters["righe"] = f.grd->UltimaRiga();
    st.counters["memoria_MB"] = bench::PiccoMB();
    if (chiave.isEmpty()) return;
    const bench::ArchivioGenerato a = bench::ArchivioCifratoSe(1000000, cifrato);
    const QByteArray sql = SqlGrezzo(a, chiave, contoCorrente, dal, al);
    bench::GrezzoEPavimento(st, ms, bench::CopiaPerLetturaGrezza(a), a.codice,
                            [&](bench::LetturaGrezza& l) { l.Leggi(sql); }, true, 3);
}

void Gruppo(benchmark::State& st) { Monitor(st, statistiche::Gruppo, false); }
void Sottogruppo(benchmark::State& st) { Monitor(st, statistiche::Sottogruppo, false); }
void Soggetto(benchmark::State& st) { Monitor(st, statistiche::Soggetto, false); }
void Mese(benchmark::State& st) { Monitor(st, statistiche::Mese, false); }
void Valore(benchmark::State& st) { Monitor(st, statistiche::Valore, false); }
void GruppoContoCorrente(benchmark::State& st) { Monitor(st, statistiche::Gruppo, true); }
void GruppoTuttoArchivio(benchmark::State& st) {
    Monitor(st, statistiche::Gruppo, false, kPrimoGiorno, kUltimoGiorno, st.range(0) != 0,
            "Gruppo");
}

// The baseline: per key, the income and expense counts and sums straight
// from SQLite over the same rows.
void Grezzo(benchmark::State& st, const QByteArray& chiave, bool contoCorrente, QDate dal = kDal,
            QDate al = kAl, bool cifrato = false) {
    const bench::ArchivioGenerato a = bench::ArchivioCifratoSe(1000000, cifrato);
    const QByteArray sql = SqlGrezzo(a, chiave, contoCorrente, dal, al);
    double somma = 0;
    const int gruppi = bench::InterrogazioneGrezza(st, a.percorso, sql, [&](const auto& colonna) {
        somma += colonna(2) + colonna(4);
    }, false, a.codice);
    if (gruppi == 0) st.SkipWithError("nessun gruppo");
    benchmark::DoNotOptimize(somma);
    st.counters["gruppi"] = gruppi;
}

// The class of an amount as one CASE over the bounds.
QByteArray ClasseSQL() {
    QByteArray c = "CASE";
    const auto& classi = statistiche::ClassiValore();
    for (size_t i = 0; i < classi.size(); ++i)
        c += " WHEN abs((Ent - Usc) * cambio) < " + QByteArray::number(classi[i].limite, 'f', 0) +
             " THEN " + QByteArray::number(qulonglong(i));
    return c + " END";
}

void GrezzoGruppo(benchmark::State& st) { Grezzo(st, "Gruppo", false); }
void GrezzoSottogruppo(benchmark::State& st) { Grezzo(st, "Gruppo || '|' || IFNULL(Sottogruppo,'')", false); }
void GrezzoSoggetto(benchmark::State& st) { Grezzo(st, "Soggetto", false); }
void GrezzoMese(benchmark::State& st) { Grezzo(st, "CAST(strftime('%m', dtA + 2415018.5) AS INTEGER)", false); }
void GrezzoValore(benchmark::State& st) { Grezzo(st, ClasseSQL(), false); }
void GrezzoGruppoContoCorrente(benchmark::State& st) {
    Grezzo(st, "CASE WHEN IFNULL(Giroconto,0) <> 0 THEN '' ELSE Gruppo END", true);
}
void GrezzoGruppoTuttoArchivio(benchmark::State& st) {
    Grezzo(st, "Gruppo", false, kPrimoGiorno, kUltimoGiorno, st.range(0) != 0);
}

}  // namespace

// The raw aggregates first: the monitor keeps the archive open exclusively.
BENCHMARK(GrezzoGruppo)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));
BENCHMARK(GrezzoSottogruppo)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));
BENCHMARK(GrezzoSoggetto)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));
BENCHMARK(GrezzoMese)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));
BENCHMARK(GrezzoValore)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));
BENCHMARK(GrezzoGruppoContoCorrente)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));
BENCHMARK(GrezzoGruppoTuttoArchivio)
    ->ArgName("cifrato")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(3));
BENCHMARK(Gruppo)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(5));
BENCHMARK(Sottogruppo)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(5));
BENCHMARK(Soggetto)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(5));
BENCHMARK(Mese)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(5));
BENCHMARK(Valore)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(5));
BENCHMARK(GruppoContoCorrente)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(5));
BENCHMARK(GruppoTuttoArchivio)
    ->ArgName("cifrato")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(3));

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        if (frmAnaMonitorStat::Caricata()) delete &frmAnaMonitorStat::Istanza();
        if (DatiArchivio().DbArchivio) DatiArchivio().DbArchivio->Close();
        DatiArchivio() = TDatiArchivio();
    });
}
