// The transfer tools on the generated archives: the register's load of the
// month with the most transfers (10 thousand and 1 million transactions) and
// Conferma of an edited two-leg transfer (old legs out, new legs in, one
// committed write), with peak memory; and one transfer's cost on the 1
// million archive against the 10 thousand one, both open and reloaded in
// turns, beside the same reads through plain SQLite. The 1 million archive
// is a working copy; the 10 thousand one is only read.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "platform/win/CasellaMascherata.h"
#include "startup/DatiArchivio.h"
#include "tools/frmGiroconti.h"
#include "tools/frmGirocontiEdit.h"

namespace {

double SecondiCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

bench::SenzaFinestre interfaccia("bench_giroconti");
qint64 aperto = 0;

void Apri(qint64 n) {
    if (aperto == n) return;
    frmGiroconti::Scarica();
    const bench::ArchivioGenerato a = bench::Archivio(n);
    if (aperto == 1000000) bench::ChiudiCopia();
    bench::ApriArchivio(n == 1000000 ? bench::CopiaDiLavoro(a, QStringLiteral("giroconti.zoq"))
                                     : a.percorso);
    aperto = n;
}

QVariant Valore(const QString& sql, const QVariantList& valori = {}) {
    return DatiArchivio()
        .DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori)
        ->Fields(0)
        .Value();
}

// The month with the most transfers (by their withdrawal legs) of the open archive.
QDate MeseDeiGiroconti() {
    const int mese = Valore(QStringLiteral(
                                "SELECT CAST(strftime('%Y', dtA + 2415018.5) AS INTEGER) * 12 + "
                                "CAST(strftime('%m', dtA + 2415018.5) AS INTEGER) - 1 AS m "
                                "FROM T_Mov WHERE Giroconto<>0 AND Usc>0 GROUP BY m "
                                "ORDER BY count(*) DESC LIMIT 1"))
                         .toInt();
    return QDate(mese / 12, mese % 12 + 1, 1);
}

// range(0): the archive's transactions.
void CaricaGiroconti(benchmark::State& st) {
    Apri(st.range(0));
    frmGiroconti& f = frmGiroconti::Istanza();
    f.ImpostaData(MeseDeiGiroconti());
    f.show();
    f.CaricaGiroconti(0);
    bench::AzzeraPicco();
    for (auto _ : st) f.CaricaGiroconti(0);
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante la lettura");
    const int giroconti = f.grd->UltimaRiga() / 2;
    st.counters["giroconti"] = giroconti;
    // The time of one transfer's two rows: the months differ in size.
    st.counters["s_per_giroconto"] = benchmark::Counter(
        giroconti, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    st.counters["memoria_MB"] = bench::PiccoMB();
}

// One transfer's cost, 1M against 10k: both archives open, each round
// reloads both busiest months, in turns first, and reads the same rows
// through plain SQLite (the month's transfers, then each one's legs, on
// copies of the archives). Medians per transfer of the reloads, of the
// plain reads and of what the window adds to them, and their 1M/10k ratios.
void UnGirocontoMilioneSuDiecimila(benchmark::State& st) {
    Apri(1000000);
    bench::ArchivioAccanto diecimila(bench::Archivio(10000).percorso);
    struct Lato {
        bool diecimila;
        QDate dal;
        std::unique_ptr<bench::LetturaGrezza> grezza;
        int giroconti = 0;
        std::vector<double> finestra, lettura, propria;
    };
    Lato lati[2];
    for (int i = 0; i < 2; ++i) {
        Lato& l = lati[i];
        l.diecimila = i == 0;
        diecimila.Usa(l.diecimila);
        l.dal = MeseDeiGiroconti();
        l.grezza = std::make_unique<bench::LetturaGrezza>(
            st, bench::CopiaPerLetturaGrezza(bench::Archivio(l.diecimila ? 10000 : 1000000)));
    }
    frmGiroconti& f = frmGiroconti::Istanza();
    f.show();
    const auto misura = [&](Lato& l) {
        diecimila.Usa(l.diecimila);
        f.ImpostaData(l.dal);
        // A reload of the month shown, as above: the other side's rows go first.
        f.CaricaGiroconti(0);
        QElapsedTimer t;
        t.start();
        f.CaricaGiroconti(0);
        const double finestra = t.nsecsElapsed() / 1e3;
        l.giroconti = f.grd->UltimaRiga() / 2;
        const QList<double> periodo{jet::SerialeDaData(l.dal),
                                    jet::SerialeDaData(l.dal.addMonths(1).addDays(-1))};
        t.restart();
        QList<double> numeri;
        l.grezza->Leggi("SELECT Giroconto FROM Q_Giroconti WHERE dtA>=? AND dtA<=?", periodo,
                        [&](const std::function<double(int)>& c) { numeri << c(0); });
        for (double g : numeri)
            l.grezza->Leggi("SELECT sal, Usc, Ent, dtA, Desc, [check], MovID, risorsa, modalita, "
                            "Valuta FROM Q_Mov WHERE Giroconto=?",
                            {g});
        const double lettura = t.nsecsElapsed() / 1e3;
        l.finestra.push_back(finestra / l.giroconti);
        l.lettura.push_back(lettura / l.giroconti);
        l.propria.push_back((finestra - lettura) / l.giroconti);
        return finestra;
    };
    bench::MisuraATurni(
        st, [&](int k) { return misura(lati[k]); },
        [&] {
            for (Lato& l : lati) l.finestra.clear(), l.lettura.clear(), l.propria.clear();
        });
    diecimila.Usa(false);
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante la lettura");
    bench::RiportaMilioneSuDiecimila(st, "giroconto", lati[0].finestra, lati[1].finestra);
    bench::RiportaMilioneSuDiecimila(st, "lettura", lati[0].lettura, lati[1].lettura);
    bench::RiportaMilioneSuDiecimila(st, "propria", lati[0].propria, lati[1].propria);
    st.counters["giroconti_10k"] = lati[0].giroconti;
    st.counters["giroconti_1M"] = lati[1].giroconti;
}

// Conferma alone is timed: the editor is loaded and filled around it.
void SalvaGiroconto(benchmark::State& st) {
    Apri(1000000);
    frmGiroconti::Scarica();
    const qint32 numero =
        Valore(QStringLiteral("SELECT Giroconto FROM T_Mov AS M JOIN T_Risorse AS R USING "
                              "(RisorsaID) WHERE Giroconto<>0 GROUP BY Giroconto HAVING "
                              "count(*)=2 AND max(R.ValutaID)=? AND min(R.ValutaID)=? LIMIT 1"),
               {DatiArchivio().IDValutaPrincipale, DatiArchivio().IDValutaPrincipale})
            .toInt();
    bool pari = false;
    double cpu = 0;
    bench::AzzeraPicco();
    for (auto _ : st) {
        double secondi = 0;
        QTimer::singleShot(0, [&] {
            auto* f = static_cast<frmGirocontiEdit*>(QApplication::activeModalWidget());
            const QString importo = (pari = !pari) ? QStringLiteral("12,34") : QStringLiteral("56,78");
            f->txtImp[0]->setText(importo);
            f->txtImp[1]->setText(importo);
            QElapsedTimer t;
            const double c0 = SecondiCpu();
            t.start();
            f->cmdConferma_Click();
            secondi = t.nsecsElapsed() / 1e9;
            cpu += SecondiCpu() - c0;
            if (f->isVisible()) f->cmdAnnulla_Click();
        });
        DatiArchivio().bMovModificati = false;
        frmGirocontiEdit::ModificaGiroconto(numero);
        if (!DatiArchivio().bMovModificati || interfaccia.Messaggi) {
            st.SkipWithError("salvataggio non riuscito");
            break;
        }
        st.SetIterationTime(secondi);
    }
    // Conferma's own CPU time, without the wait for the disk.
    st.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    st.counters["memoria_MB"] = bench::PiccoMB();
}

}  // namespace

BENCHMARK(CaricaGiroconti)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Giri(5))
    ->DisplayAggregatesOnly(true);
BENCHMARK(UnGirocontoMilioneSuDiecimila)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(30));
BENCHMARK(SalvaGiroconto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(200));

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        frmGiroconti::Scarica();
        if (aperto == 1000000) bench::ChiudiCopia();
        if (DatiArchivio().DbArchivio) DatiArchivio().DbArchivio->Close();
    });
}
