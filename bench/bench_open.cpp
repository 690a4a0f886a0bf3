// Opening an archive as the program does at start-up, on the archive of 1
// million transactions: bApriDB up to the main window ready to be shown, on
// the home page and on the register (CFG StartHP 0, which loads the month a
// second time), with peak memory. The archive is past its first opening and
// closed cleanly after each round, so neither compaction nor reorganisation
// runs.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>

#include "archives/modManArc.h"
#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/jet/jet.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Interfaccia.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"
#include "startup/modMain.h"

namespace {

bench::SenzaFinestre interfaccia("bench_open");

// A working copy of the generated archive, opened before and closed cleanly,
// opening on the home page or on the register, on the month after the one
// of 3000 transactions (all accounts: about 2200 rows).
QString Copia(bool registro) {
    const bench::ArchivioGenerato a = bench::Archivio(1000000);
    const QString p = bench::CopiaDiLavoro(a, QStringLiteral("apertura.zoq"));
    jet::DatabasePtr db = jet::OpenDatabase(p, true);
    db->Execute(
        QStringLiteral("DELETE FROM CFG WHERE dsc IN ('TimesDelayRepair','ChiusuraEseguita')"));
    db->Execute(
        QStringLiteral("INSERT INTO CFG (dsc, nVal, sVal) VALUES ('TimesDelayRepair', 2, '')"));
    db->Execute(
        QStringLiteral("INSERT INTO CFG (dsc, nVal, sVal) VALUES ('ChiusuraEseguita', 0, 'OK')"));
    // The opening month is one full of transactions of every account.
    db->Execute(QStringLiteral("DELETE FROM CFG WHERE dsc IN ('StartHP','MESEAPERTURA')"));
    db->Execute(QStringLiteral("INSERT INTO CFG (dsc, nVal, sVal) VALUES ('MESEAPERTURA', ?, '')"),
                {jet::SerialeDaData(a.inizioMese.addMonths(1))});
    if (registro)
        db->Execute(QStringLiteral("INSERT INTO CFG (dsc, nVal, sVal) VALUES ('StartHP', 0, '')"));
    db->Close();
    return p;
}

// range(0): 1 the register first, 0 the home page.
void ApriArchivio(benchmark::State& st) {
    const QString p = Copia(st.range(0) != 0);
    TManArcConfig& cfg = ManArcConfig();
    cfg = TManArcConfig();
    cfg.db_Ext = QStringLiteral(".zoq");
    cfg.db_BackupExt = QStringLiteral(".zoz");
    cfg.db_TimesDelayRepair = 0;
    cfg.DirCorrente = QFileInfo(p).absolutePath();
    bench::AzzeraPicco();
    for (auto _ : st) {
        if (!bApriDB(2, p) || interfaccia.Messaggi) {
            st.SkipWithError("apertura non riuscita");
            break;
        }
        st.PauseTiming();
        ChiusuraArchivio(false);
        st.ResumeTiming();
    }
    st.counters["memoria_MB"] = bench::PiccoMB();
    frmMain::Distruggi();
    QFile::remove(p);
}

}  // namespace

BENCHMARK(ApriArchivio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia);
}
