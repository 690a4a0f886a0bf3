// The budget variance (frmAnaBudgetScostamento.Ricalcola), January to
// December of one year, on a copy of the 1 million archive given 60
// categories with budgets and transactions, with peak memory.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QFile>
#include <QFileInfo>

#include "analyses/frmAnaBudgetScostamento.h"
#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "startup/DatiArchivio.h"
#include "startup/modUtilKTV.h"

namespace {

bench::SenzaFinestre interfaccia("bench_budget");

// 36 more categories take part of the transactions of the 24 generated
// ones; every category gets a budget in every month.
void ApriCopia() {
    // The library may call the benchmark function several times while it looks for the number of
    // rounds; the copy is prepared only the first time.
    if (DatiArchivio().DbArchivio) return;
    const bench::ArchivioGenerato g = bench::Archivio(1000000);
    const QString p = bench::CopiaDiLavoro(g, QStringLiteral("budget.zoq"));
    TDatiArchivio& d = DatiArchivio();
    d.NomeArchivio = p;
    d.DbArchivio = jet::OpenDatabase(p, true);
    jet::Database& db = *d.DbArchivio;
    {
        jet::Transazione t(db);
        // The old IDs are collected before any insertion, so the new categories never serve as a
        // source.
        QVector<qint64> vecchi;
        jet::RecordsetPtr rs = db.OpenRecordset("SELECT GruppoID FROM T_Gruppi ORDER BY GruppoID",
                                                jet::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) vecchi << rs->Fields(0).Value().toLongLong();
        rs->Close();
        for (int k = 0; k < 36; ++k) {
            db.Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES (?, 1)",
                       {QString("Budget %1").arg(k + 1, 2, 10, QChar('0'))});
            jet::RecordsetPtr n =
                db.OpenRecordset("SELECT max(GruppoID) FROM T_Gruppi", jet::dbOpenSnapshot);
            // The row just inserted is taken to have the greatest ID.
            const qint64 nuovo = n->Fields(0).Value().toLongLong();
            n->Close();
            // With 24 old categories, k from 0 to 23 takes the transactions with remainder 1 and k
            // from 24 to 35 those with remainder 2: k = 25 draws on the second category with
            // remainder 1 + 1 = 2. No two new categories compete for a transaction, and those with
            // remainder 0 stay where they were.
            db.Execute(
                "UPDATE T_Mov SET GruppoID = ?, SottogruppoID = NULL "
                "WHERE GruppoID = ? AND MovID % 3 = ?",
                {nuovo, vecchi[k % vecchi.size()], 1 + k / vecchi.size()});
        }
        QString budget;
        // Builds "1budget1 = -100, budget2 = -200" and so on to -1200, without the leading digit:
        // a single UPDATE with no WHERE gives every category the same twelve budgets.
        for (int m = 1; m <= 12; ++m)
            budget += QString("%1budget%2 = %3").arg(m > 1 ? ", " : "").arg(m).arg(-100 * m);
        db.Execute("UPDATE T_Gruppi SET " + budget);
        t.Commit();
    }
    // The set-up's cache goes: the figure is the analysis's own.
    d.DbArchivio->Close();
    d.DbArchivio = jet::OpenDatabase(p, true);
    // Closing frees the cache to the allocator only; this returns the free pages to the system, so
    // they do not weigh on the peak.
    malloc_trim(0);
    d.VersioneDB = 51;
    ApriTabelleArchivio();
    d.IDValutaPrincipale = ValutaPrincipale();
}

void ChiudiCopia() {
    // The form goes first, while the archive is still open.
    if (frmAnaBudgetScostamento::Caricata()) delete &frmAnaBudgetScostamento::Istanza();
    bench::ChiudiCopia();
}

void ScostamentiAnno(benchmark::State& st) {
    ApriCopia();
    frmAnaBudgetScostamento& f = frmAnaBudgetScostamento::Istanza();
    f.Prepara(1, 12, 2005);
    // One calculation outside the timing, so the first loading is in neither the time nor the
    // peak.
    f.Ricalcola();
    bench::AzzeraPicco();
    for (auto _ : st) f.Ricalcola();
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante il calcolo");
    st.counters["righe"] = f.grd->UltimaRiga();
    st.counters["memoria_MB"] = bench::PiccoMB();
}

}  // namespace

BENCHMARK(ScostamentiAnno)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(2.0));

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        // Nothing is open if the benchmark was filtered out.
        if (DatiArchivio().DbArchivio) ChiudiCopia();
    });
}
