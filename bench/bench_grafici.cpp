// The chart window on the 1 million archive, which it only reads: the
// expenses of 2005 by category over all accounts against a raw GROUP BY of
// the same rows; the availability of all accounts in 2005 with its first
// offscreen paint against a raw sum of those rows; the availability over
// every settled transaction, with peak memory.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include "analyses/frmAnaGrafici.h"
#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/chart/VtChart.h"
#include "platform/jet/jet.h"
#include "startup/DatiArchivio.h"

namespace {

bench::SenzaFinestre interfaccia("bench_grafici");

frmAnaGrafici& Finestra(int tipo, const QString& da, const QString& a) {
    if (!DatiArchivio().DbArchivio) bench::ApriArchivio(bench::Archivio(1000000).percorso);
    frmAnaGrafici& f = frmAnaGrafici::Istanza();
    f.cboTipo->setCurrentIndex(f.cboTipo->findData(tipo));
    f.cboRisorsa->setCurrentIndex(0);
    f.txt_Da->setText(da);
    f.txt_A->setText(a);
    f.optUsc->setChecked(tipo != frmAnaGrafici::Disponibilita);
    f.resize(800, 560);
    f.show();
    return f;
}

void Gruppi(benchmark::State& st) {
    frmAnaGrafici& f = Finestra(frmAnaGrafici::Gruppi, "01-01-2005", "31-12-2005");
    for (auto _ : st) f.Ricalcola();
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante il calcolo");
    st.counters["voci"] = f.grf->NumColonneGrafico();
}

void DisponibilitaAnno(benchmark::State& st) {
    frmAnaGrafici& f = Finestra(frmAnaGrafici::Disponibilita, "01-01-2005", "31-12-2005");
    for (auto _ : st) {
        f.Ricalcola();
        QImage img(f.grf->size(), QImage::Format_RGB32);
        QPainter p(&img);
        f.grf->render(&p);
    }
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante il calcolo");
    st.counters["punti"] = f.grf->NumRigheGrafico();
}

void DisponibilitaTutta(benchmark::State& st) {
    frmAnaGrafici& f = Finestra(frmAnaGrafici::Disponibilita, "01-01-1980", "31-12-2030");
    malloc_trim(0);
    bench::AzzeraPicco();
    for (auto _ : st) f.Ricalcola();
    st.counters["punti"] = f.grf->NumRigheGrafico();
    st.counters["memoria_MB"] = bench::PiccoMB();
}

// The baselines, straight from SQLite.
void Grezzo(benchmark::State& st, const QByteArray& sql) {
    double somma = 0;
    bench::InterrogazioneGrezza(st, bench::Archivio(1000000).percorso, sql,
                                [&](const auto& colonna) { somma += colonna(1); });
    benchmark::DoNotOptimize(somma);
}

QByteArray Anno() {
    return "BETWEEN " + QByteArray::number(jet::SerialeDaData(QDate(2005, 1, 1))) + " AND " +
           QByteArray::number(jet::SerialeDaData(QDate(2005, 12, 31)));
}

void GruppiGrezzo(benchmark::State& st) {
    Grezzo(st, "SELECT GruppoID, sum(ValoreCambiato) FROM Q_Grafici_Step1 WHERE Giroconto = 0 "
               "AND ValoreCambiato < 0 AND Dta " + Anno() + " GROUP BY GruppoID");
}

void DisponibilitaGrezzo(benchmark::State& st) {
    Grezzo(st, "SELECT count(*), sum((ifnull(Ent,0) - ifnull(Usc,0)) * cambio) FROM Q_Mov "
               "WHERE sal = '*' AND dtA " + Anno());
}

}  // namespace

// The raw aggregates first: the chart window keeps the archive open exclusively.
BENCHMARK(GruppiGrezzo)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(DisponibilitaGrezzo)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Gruppi)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DisponibilitaAnno)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DisponibilitaTutta)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        if (frmAnaGrafici::Caricata()) delete &frmAnaGrafici::Istanza();
        if (DatiArchivio().DbArchivio) DatiArchivio().DbArchivio->Close();
        DatiArchivio() = TDatiArchivio();
    });
}
