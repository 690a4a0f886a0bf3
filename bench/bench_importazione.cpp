// The spreadsheet import of 10,000 rows and of the largest sheet accepted,
// 65,535 rows under the header (60 categories, 5 accounts, 500 payees,
// every tenth row a two-leg transfer) from an .xlsx into a working copy of
// the 1 million archive: the reading of the sheet alone, then the whole
// import (reading, the checks and the one write), with peak memory. Also
// the reading of a .csv of 3,000,000 blank lines, which holds no row.

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "exchange/frmImportExcel.h"
#include "platform/grid/LeggiFoglio.h"
#include "startup/DatiArchivio.h"

namespace {

bench::SenzaFinestre interfaccia("bench_importazione");
bool aperto = false;
QStringList scritti;

// The sheet of that many rows under its header, written once.
QString File(int righe) {
    const QString file = QDir::tempPath() +
                         QStringLiteral("/bench_importazione-%1-%2.xlsx").arg(getpid()).arg(righe);
    if (scritti.contains(file)) return file;
    scritti << file;
    lxw_workbook* wb = workbook_new(QFile::encodeName(file).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Movimenti");
    lxw_format* data = workbook_add_format(wb);
    format_set_num_format(data, "dd/mm/yyyy");
    const char* testa[] = {"Data",    "Gruppo", "Sottogruppo", "Risorsa",     "Modalità",
                           "Entrata", "Uscita", "S",           "Descrizione", "Soggetto"};
    for (int c = 0; c < 10; ++c) worksheet_write_string(ws, 0, c, testa[c], nullptr);
    const double inizio = double(QDate(1899, 12, 30).daysTo(QDate(2024, 1, 1)));
    for (int i = 0; i < righe; ++i) {
        const lxw_row_t r = lxw_row_t(i + 1);
        worksheet_write_number(ws, r, 0, inizio + i % 366, data);
        const bool giroconto = i % 10 == 8, versamento = i % 10 == 9;
        const std::string risorsa = "Conto " + std::to_string(i % 5 + 1);
        if (giroconto) {
            worksheet_write_string(ws, r, 1, "<giroconto>", nullptr);
            worksheet_write_number(ws, r, 6, 100, nullptr);
        } else if (versamento) {
            worksheet_write_number(ws, r, 5, 100, nullptr);
        } else {
            worksheet_write_string(ws, r, 1, ("Categoria " + std::to_string(i % 60 + 1)).c_str(),
                                   nullptr);
            worksheet_write_string(ws, r, 2, ("Voce " + std::to_string(i % 7 + 1)).c_str(),
                                   nullptr);
            worksheet_write_number(ws, r, i % 3 == 0 ? 5 : 6, 1 + (i % 997) / 10.0, nullptr);
            worksheet_write_string(ws, r, 9, ("Soggetto " + std::to_string(i % 500 + 1)).c_str(),
                                   nullptr);
        }
        worksheet_write_string(ws, r, 3, risorsa.c_str(), nullptr);
        worksheet_write_string(ws, r, 4, i % 2 ? "Bonifico" : "Contanti", nullptr);
        worksheet_write_string(ws, r, 7, i % 4 ? "*" : "", nullptr);
        worksheet_write_string(ws, r, 8, ("Riga " + std::to_string(i + 1)).c_str(), nullptr);
    }
    workbook_close(wb);
    return file;
}

void Apri() {
    if (aperto) return;
    bench::ApriArchivio(
        bench::CopiaDiLavoro(bench::Archivio(1000000), QStringLiteral("importazione.zoq")));
    aperto = true;
}

void Lettura(benchmark::State& st, const QString& file) {
    bench::AzzeraPicco();
    int righe = 0;
    for (auto _ : st) righe = int(grid::LeggiFoglio(file).righe.size());
    st.counters["righe"] = righe;
    st.counters["memoria_MB"] = bench::PiccoMB();
}

// range(0): the rows under the header.
void LetturaFoglio(benchmark::State& st) { Lettura(st, File(int(st.range(0)))); }

void LetturaRigheVuote(benchmark::State& st) {
    const QString file =
        QDir::tempPath() + QStringLiteral("/bench_importazione-%1-vuote.csv").arg(getpid());
    scritti << file;
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(3000000, '\n')) != 3000000) {
        st.SkipWithError("file non scritto");
        return;
    }
    f.close();
    Lettura(st, file);
}

// range(0): the rows under the header.
void Importazione(benchmark::State& st) {
    const int righe = int(st.range(0));
    const QString file = File(righe);
    Apri();
    bench::AzzeraPicco();
    for (auto _ : st) {
        frmImportExcel f;
        QElapsedTimer t;
        t.start();
        f.ImportExcelFile(file);
        st.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (f.RigheImportate() != righe || f.RigheScartate() != 0 || interfaccia.Messaggi) {
            st.SkipWithError("importazione non riuscita");
            break;
        }
    }
    // The time of one row, reading included.
    st.counters["s_per_riga"] = benchmark::Counter(
        righe, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    st.counters["memoria_MB"] = bench::PiccoMB();
}

}  // namespace

BENCHMARK(LetturaFoglio)
    ->ArgName("righe")
    ->Arg(10000)
    ->Arg(65535)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(LetturaRigheVuote)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Importazione)
    ->ArgName("righe")
    ->Arg(10000)
    ->Arg(65535)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        if (aperto) bench::ChiudiCopia();
        for (const QString& file : scritti) QFile::remove(file);
    });
}
