// The transfer tools on the generated archives: the register's load of the
// month with the most transfers (10 thousand and 1 million transactions) and
// Conferma of an edited two-leg transfer (old legs out, new legs in, one
// committed write), with peak memory. After the loads, as many times, the
// same reads through plain SQLite (the month's transfers, then each one's
// legs), so that the reads' own cost can be told from the window's. The 1 million
// archive is a working copy; the 10 thousand one is only read.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <ctime>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/grid/F1Book.h"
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

// range(0): the archive's transactions.
void CaricaGiroconti(benchmark::State& st) {
    Apri(st.range(0));
    // The month with the most transfers (by their withdrawal legs).
    const int mese = Valore(QStringLiteral(
                                "SELECT CAST(strftime('%Y', dtA + 2415018.5) AS INTEGER) * 12 + "
                                "CAST(strftime('%m', dtA + 2415018.5) AS INTEGER) - 1 AS m "
                                "FROM T_Mov WHERE Giroconto<>0 AND Usc>0 GROUP BY m "
                                "ORDER BY count(*) DESC LIMIT 1"))
                         .toInt();
    frmGiroconti& f = frmGiroconti::Istanza();
    const QDate dal(mese / 12, mese % 12 + 1, 1);
    f.ImpostaData(dal);
    f.show();
    f.CaricaGiroconti(0);
    double finestra = 0, lettura = 0;
    QElapsedTimer t;
    bench::AzzeraPicco();
    for (auto _ : st) {
        t.start();
        f.CaricaGiroconti(0);
        finestra += t.nsecsElapsed() / 1e3;
    }
    const double memoria = bench::PiccoMB();
    // The plain reads as often, right after (between the loads they would
    // leave the processor's caches cold for the next one), on a copy: the
    // program holds its archive exclusively.
    bench::LetturaGrezza grezza(st, bench::CopiaPerLetturaGrezza(bench::Archivio(st.range(0))));
    const QList<double> periodo{jet::SerialeDaData(dal),
                                jet::SerialeDaData(dal.addMonths(1).addDays(-1))};
    const auto leggi = [&] {
        QList<double> numeri;
        grezza.Leggi("SELECT Giroconto FROM Q_Giroconti WHERE dtA>=? AND dtA<=?", periodo,
                     [&](const std::function<double(int)>& c) { numeri << c(0); });
        for (double g : numeri)
            grezza.Leggi("SELECT sal, Usc, Ent, dtA, Desc, [check], MovID, risorsa, modalita, "
                         "Valuta FROM Q_Mov WHERE Giroconto=?",
                         {g});
    };
    leggi();
    for (qint64 i = 0; i < st.iterations(); ++i) {
        t.start();
        leggi();
        lettura += t.nsecsElapsed() / 1e3;
    }
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante la lettura");
    const int giroconti = f.grd->UltimaRiga() / 2;
    const double n = double(st.iterations());
    st.counters["giroconti"] = giroconti;
    // The time of one transfer's two rows: the months differ in size.
    st.counters["s_per_giroconto"] = benchmark::Counter(
        giroconti, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Per transfer: the reads alone, and what the window adds to them.
    st.counters["lettura_us_giroconto"] = lettura / n / giroconti;
    st.counters["finestra_us_giroconto"] = (finestra - lettura) / n / giroconti;
    st.counters["memoria_MB"] = memoria;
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
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(SalvaGiroconto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        frmGiroconti::Scarica();
        if (aperto == 1000000) bench::ChiudiCopia();
        if (DatiArchivio().DbArchivio) DatiArchivio().DbArchivio->Close();
    });
}
