// The archive's upkeep on the archive of 1 million transactions: the
// reorganisation against a plain SQLite sum of the same rows, repair and
// compaction in place, and the first access code; each with its peak memory.
// The reorganisation, its sum and the compaction on the coded archive too
// (argument 1 or "cifrato"), beside the plain one; the reorganisation and
// the compaction beside their raw statements at the engine's floor (the
// pages they read all in a warm cache).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "archives/ComprimiRipara.h"
#include "archives/RiorganizzazioneArchivio.h"
#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/jet/jet.h"
#include "platform/win/FormatiItaliani.h"
#include "register/MovimentoSaldato.h"
#include "startup/Allocatore.h"
#include "startup/DatiArchivio.h"

namespace {

// Working copies of the generated archives (plain, coded), beside them; the
// generated ones stay as they are.
QString copiaRiorganizzazione[2];

const QString& CopiaRiorganizzazione(bool cifrato) {
    if (copiaRiorganizzazione[cifrato].isEmpty())
        copiaRiorganizzazione[cifrato] = bench::CopiaDiLavoro(
            bench::ArchivioCifratoSe(1000000, cifrato),
            cifrato ? QStringLiteral("riorganizzazione-cifrato.zoq")
                    : QStringLiteral("riorganizzazione.zoq"));
    return copiaRiorganizzazione[cifrato];
}

// The access code of the archive of range(0) ("" for the plain one).
QString Codice(const benchmark::State& st) {
    return st.range(0) ? bench::kCodiceProva : QString();
}

// The settled sums per account, as one GROUP BY over T_Mov.
QByteArray SqlSommeGrezze() {
    return "SELECT RisorsaID, SUM(Ent), SUM(Usc) FROM T_Mov WHERE " +
           SqlMovimentoSaldato().toUtf8() + " GROUP BY RisorsaID";
}

// The reorganisation, beside its sums raw and at the engine's floor.
void Riorganizzazione(benchmark::State& st) {
    const QString p = CopiaRiorganizzazione(st.range(0) != 0);
    TDatiArchivio& d = DatiArchivio();
    d.DbArchivio = jet::OpenDatabase(p, true, false,
                                     st.range(0) ? QStringLiteral(";pwd=") + Codice(st) : QString());
    ApriTabelleArchivio();
    bench::AzzeraPicco();
    long massimo = 0;
    const double ms = bench::CicloMs(st, [&] {
        AvanzamentoRiorganizzazione a;
        a.Inizio = [&](long m) { massimo = m; };
        RiorganizzaArchivio(false, a);
    });
    st.counters["memoria_MB"] = bench::PiccoMB();
    st.counters["righe"] = double(massimo - 1);
    d.DbArchivio->Close();
    d = TDatiArchivio();
    bench::GrezzoEPavimento(
        st, ms, p, Codice(st),
        [](bench::LetturaGrezza& l) { l.Leggi(SqlSommeGrezze()); }, true, 3);
}

// The baseline: the settled sums per account, straight from SQLite.
void SommaGrezza(benchmark::State& st) {
    const QString p = CopiaRiorganizzazione(st.range(0) != 0);
    sqlite3* db = nullptr;
    bench::ApriGrezzo(p, SQLITE_OPEN_READONLY, Codice(st), &db);
    sqlite3_exec(db, "PRAGMA cache_size=-16000", nullptr, nullptr, nullptr);
    const QByteArray sql = SqlSommeGrezze();
    double somma = 0;
    for (auto _ : st) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) somma += sqlite3_column_double(s, 1);
        sqlite3_finalize(s);
    }
    benchmark::DoNotOptimize(somma);
    sqlite3_close(db);
}

// Repair and compaction, as after an unclean close, with its progress
// window; beside the engine's check of the file and its compacting copy,
// raw and at the engine's floor, on the compacted archive.
void Compattazione(benchmark::State& st, bool cifrato) {
    const bench::ArchivioGenerato a =
        bench::Archivio(1000000, cifrato ? QStringLiteral("Codice di prova") : QString());
    const QString p = bench::CopiaDiLavoro(a, QStringLiteral("compattazione.zoq"));
    const QString connect = cifrato ? QStringLiteral(";pwd=") + a.codice : QString();
    bench::AzzeraPicco();
    const double ms = bench::CicloMs(st, [&] { ComprimiRipara(p, false, connect); });
    st.counters["memoria_MB"] = bench::PiccoMB();
    const QString copia = p + QStringLiteral("-grezza");
    bench::GrezzoEPavimento(
        st, ms, p, a.codice,
        [&](bench::LetturaGrezza& l) {
            l.Leggi("PRAGMA quick_check");
            l.CopiaCompatta(copia, a.codice);
        },
        true, 2, true);
    QFile::remove(copia);
    QFile::remove(p);
}

void PrimoCodice(benchmark::State& st) {
    const bench::ArchivioGenerato a = bench::Archivio(1000000);
    double picco = 0;
    for (auto _ : st) {
        st.PauseTiming();
        const QString p = bench::CopiaDiLavoro(a, QStringLiteral("codice.zoq"));
        TDatiArchivio& d = DatiArchivio();
        d.DbArchivio = jet::OpenDatabase(p, true);
        ApriTabelleArchivio();
        bench::AzzeraPicco();
        st.ResumeTiming();
        d.DbArchivio->NewPassword(QString(), QStringLiteral("ABC"));
        st.PauseTiming();
        picco = std::max(picco, bench::PiccoMB());
        d.DbArchivio->Close();
        d = TDatiArchivio();
        QFile::remove(p);
        st.ResumeTiming();
    }
    st.counters["memoria_MB"] = picco;
}

}  // namespace

BENCHMARK(SommaGrezza)
    ->ArgName("cifrato")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(3));
BENCHMARK(Riorganizzazione)
    ->ArgName("cifrato")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(3));
BENCHMARK_CAPTURE(Compattazione, chiaro, false)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(2));
BENCHMARK_CAPTURE(Compattazione, cifrato, true)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(2));
BENCHMARK(PrimoCodice)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(2));

int main(int argc, char** argv) {
    bench::SenzaFinestre interfaccia("bench_riorganizzazione");
    return bench::Esegui(argc, argv, interfaccia, [] {
        for (const QString& p : copiaRiorganizzazione)
            if (!p.isEmpty()) QFile::remove(p);
    });
}
