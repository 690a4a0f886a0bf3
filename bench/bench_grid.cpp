// The grid's share of a month load: 3000 transactions of 23 columns written
// in one block with repaint off, the row colours and column formats of the
// register, then every column fitted to its content.
#include "bench/SupportoBench.h"
#include "platform/grid/F1Book.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

QVector<QVector<QVariant>> meseDiProva() {
    QVector<QVector<QVariant>> m(3000, QVector<QVariant>(23));
    for (int r = 0; r < 3000; ++r) {
        for (int c = 0; c < 23; ++c) {
            if (c == 0)
                m[r][c] = double(r % 28 + 1);
            else if (c == 5 || c == 6)
                m[r][c] = (r * 37 % 100000) / 100.0;
            else if (c >= 15)
                m[r][c] = double(r * 7 + c);  // hidden ID columns
            else
                m[r][c] = QStringLiteral("Voce %1 del mese").arg(r * 13 % 997);
        }
    }
    return m;
}

void BM_CaricaMese(benchmark::State& state) {
    const auto mese = meseDiProva();
    F1Book g;
    g.resize(1200, 800);
    for (auto _ : state) {
        g.Ridisegno(false);
        g.Svuota();
        g.UltimaColonna(23);
        g.UltimaRiga(3001);
        g.ScriviBlocco(1, 1, mese);
        for (int r = 1; r <= 3000; r += 3) {  // unsettled rows grey
            g.SelezionaArea(r, -1, r, -1);
            g.ColoreCarattere(0x646464);
        }
        g.SelezionaArea(-1, 6, -1, 7);
        g.FormatoNumeroSelezione("#,##0.00");
        g.SelezionaArea(-1, 3, -1, 3);
        g.ImpostaAllineamento(2, false, 3, 0);
        for (int c = 1; c <= 23; ++c) g.AdattaColonne(-1, c, -1, c, true);
        g.Ridisegno(true);
    }
}
BENCHMARK(BM_CaricaMese)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::SenzaFinestre interfaccia("bench_grid");
    return bench::Esegui(argc, argv, interfaccia);
}
