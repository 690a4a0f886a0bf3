// The database layer on archives of 10 thousand and 1 million transactions:
// the register's month, key lookups, a walk of all transactions against a
// plain SQLite loop (and beside the table read raw and at the engine's
// floor, its pages all in a warm cache), and the opening of a coded archive.

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/jet/jet.h"
#include "platform/win/FormatiItaliani.h"
#include "startup/Allocatore.h"
#include "startup/DatiArchivio.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QFile>
#include <random>

namespace {

// The parameters go in this order: account, first day, last day. BETWEEN includes both days, and
// MovID settles the order of rows with the same date.
const QString kMese = QStringLiteral(
    "SELECT * FROM Q_Mov WHERE RisorsaID=? AND dtA BETWEEN ? AND ? ORDER BY dtA, MovID");

// Linux gives ru_maxrss in KiB, so 204800 becomes 200. It is the highest value since the process
// started and never falls, so benchmarks run earlier count in it.
double MemoriaMassimaMB() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// The archive is opened once, outside the timing; each round runs the query again and reads every
// field of every row, as the cost of a value is part of the measure.
void MeseDaQMov(benchmark::State& st) {
    const bench::ArchivioGenerato a = bench::Archivio(st.range(0));
    jet::DatabasePtr db = jet::OpenDatabase(a.percorso, true);
    long righe = 0;
    for (auto _ : st) {
        auto rs = db->OpenRecordset(kMese, jet::dbOpenDynaset, {a.risorsaMese, a.inizioMese, a.fineMese});
        // Started again each round, so the counter reports the rows of one month and not their sum
        // over the rounds.
        righe = 0;
        const int campi = rs->FieldCount();
        for (; !rs->Eof(); rs->MoveNext()) {
            for (int i = 0; i < campi; ++i) benchmark::DoNotOptimize(rs->Fields(i).Value());
            ++righe;
        }
    }
    st.counters["righe"] = double(righe);
}

void SeekTotali(benchmark::State& st) {
    const bench::ArchivioGenerato a = bench::Archivio(st.range(0));
    jet::DatabasePtr db = jet::OpenDatabase(a.percorso, true);
    auto rs = db->OpenRecordset("T_Totali", jet::dbOpenTable);
    rs->setIndex("00i");
    // The fixed seed repeats the same series of keys in every run, which keeps the timings
    // comparable.
    std::mt19937 caso(7);
    for (auto _ : st) {
        const QDate d(std::uniform_int_distribution<int>(1990, 2025)(caso),
                      std::uniform_int_distribution<int>(1, 12)(caso), 1);
        // The values follow the fields of the index chosen above. A month without a row ends in
        // NoMatch; the lookup is still timed, but no field is read.
        rs->Seek("=", a.risorsaMese, d, false);
        if (!rs->NoMatch()) benchmark::DoNotOptimize(rs->Fields("Ent").Value());
    }
}

void TrovaIDMov(benchmark::State& st) {
    const bench::ArchivioGenerato a = bench::Archivio(st.range(0));
    jet::DatabasePtr db = jet::OpenDatabase(a.percorso, true);
    auto rs = db->OpenRecordset("T_Mov", jet::dbOpenTable);
    rs->setIndex("00i");
    std::mt19937 caso(11);
    // Keys are drawn from 1 to the number of rows, spread over the whole table, so successive
    // lookups seldom fall close together.
    std::uniform_int_distribution<int> id(1, int(a.righe));
    for (auto _ : st) {
        rs->Seek("=", id(caso));
        if (!rs->NoMatch()) benchmark::DoNotOptimize(rs->Fields("Usc").Value());
    }
}

void CamminataTMov(benchmark::State& st) {
    const bench::ArchivioGenerato a = bench::Archivio(st.range(0));
    jet::DatabasePtr db = jet::OpenDatabase(a.percorso, true);
    double somma = 0;
    // The recordset is opened inside the timed body, so each walk pays for its opening too. The
    // mean time is kept for the comparison below.
    const double ms = bench::CicloMs(st, [&] {
        auto rs = db->OpenRecordset("T_Mov", jet::dbOpenTable);
        rs->setIndex("00i");
        for (; !rs->Eof(); rs->MoveNext()) {
            benchmark::DoNotOptimize(rs->Fields("dtA").Value());
            benchmark::DoNotOptimize(rs->Fields("RisorsaID").Value());
            // The sum makes both amounts needed as numbers, conversion from QVariant included; it
            // is handed to DoNotOptimize after the loop.
            somma += rs->Fields("Ent").Value().toDouble() - rs->Fields("Usc").Value().toDouble();
            benchmark::DoNotOptimize(rs->Fields("sal").Value());
        }
    });
    benchmark::DoNotOptimize(somma);
    // Read before the raw passes that follow, so their memory is not in this figure.
    st.counters["memoria_MB"] = MemoriaMassimaMB();
    // The same fields of the table's rows in order read raw, and at the
    // engine's floor.
    bench::GrezzoEPavimento(st, ms, bench::CopiaPerLetturaGrezza(a), {},
                            [](bench::LetturaGrezza& l) {
                                l.Leggi("SELECT dtA, RisorsaID, Ent, Usc, sal FROM T_Mov ORDER "
                                        "BY rowid");
                            }, true, 3);
}

// The same five fields read straight from SQLite, as the baseline.
void CamminataGrezza(benchmark::State& st) {
    const bench::ArchivioGenerato a = bench::Archivio(st.range(0));
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(a.percorso).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // A negative cache_size is in KiB, here about 16 MB, and not a number of pages.
    sqlite3_exec(db, "PRAGMA cache_size=-16000", nullptr, nullptr, nullptr);
    double somma = 0;
    for (auto _ : st) {
        sqlite3_stmt* s = nullptr;
        // The rowid put before the star takes column 0 and moves the table's own columns up by
        // one; the positions below depend on it and on the table's column order.
        sqlite3_prepare_v2(db, "SELECT rowid,* FROM T_Mov ORDER BY rowid", -1, &s, nullptr);
        const int dta = 2, ris = 4, ent = 5, usc = 6, sal = 7;  // after rowid, in table order
        while (sqlite3_step(s) == SQLITE_ROW) {
            // The values are wrapped in QVariant because the recordset returns them so: the
            // baseline pays for that as well.
            benchmark::DoNotOptimize(QVariant(sqlite3_column_double(s, dta)));
            benchmark::DoNotOptimize(QVariant(sqlite3_column_int(s, ris)));
            somma += sqlite3_column_double(s, ent) - sqlite3_column_double(s, usc);
            // SQLite's text lasts only until the next step, and fromUtf8 copies it. A NULL column
            // gives a null pointer, which becomes an empty QVariant.
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, sal));
            benchmark::DoNotOptimize(t ? QVariant(QString::fromUtf8(t)) : QVariant());
        }
        // Each statement is finalized in its own round; sqlite3_close refuses to close a
        // connection that still has one.
        sqlite3_finalize(s);
    }
    benchmark::DoNotOptimize(somma);
    sqlite3_close(db);
}

void AperturaCifrata(benchmark::State& st) {
    const bench::ArchivioGenerato a = bench::Archivio(st.range(0), QStringLiteral("Codice di prova"));
    for (auto _ : st) {
        // ApriTabelleArchivio takes no argument and works on this shared record, so the database
        // must be put there before the call.
        TDatiArchivio& d = DatiArchivio();
        d.DbArchivio = jet::OpenDatabase(a.percorso, true, false, QStringLiteral(";pwd=") + a.codice);
        ApriTabelleArchivio();
        benchmark::DoNotOptimize(d.rsMov->Eof());
        d.DbArchivio->Close();
        // d is a reference, so this empties the shared record itself: the next round starts with
        // no tables or database left from this one.
        d = TDatiArchivio();
    }
}

}  // namespace

// The argument is the number of transactions, which each benchmark reads back with st.range(0).
BENCHMARK(MeseDaQMov)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SeekTotali)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TrovaIDMov)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(CamminataGrezza)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(3));
BENCHMARK(CamminataTMov)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(3));
BENCHMARK(AperturaCifrata)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    bench::SenzaFinestre interfaccia("bench_archivio");
    return bench::Esegui(argc, argv, interfaccia);
}
