// Opening an archive as the program does at start-up, on the archive of 1
// million transactions: bApriDB up to the main window ready to be shown,
// with peak memory. The archive is past its first opening and closed
// cleanly after each round, so neither compaction nor reorganisation runs.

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

// A working copy of the generated archive, opened before and closed cleanly.
QString Copia() {
    const bench::ArchivioGenerato a = bench::Archivio(1000000);
    const QString p = QFileInfo(a.percorso).absolutePath() + QStringLiteral("/lavoro-apertura.zoq");
    QFile::remove(p);
    QFile::copy(a.percorso, p);
    QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    jet::DatabasePtr db = jet::OpenDatabase(p, true);
    db->Execute(
        QStringLiteral("DELETE FROM CFG WHERE dsc IN ('TimesDelayRepair','ChiusuraEseguita')"));
    db->Execute(
        QStringLiteral("INSERT INTO CFG (dsc, nVal, sVal) VALUES ('TimesDelayRepair', 2, '')"));
    db->Execute(
        QStringLiteral("INSERT INTO CFG (dsc, nVal, sVal) VALUES ('ChiusuraEseguita', 0, 'OK')"));
    db->Close();
    return p;
}

void ApriArchivio(benchmark::State& st) {
    const QString p = Copia();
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

BENCHMARK(ApriArchivio)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    // The settings store and the runtime folder of a throw-away user.
    QTemporaryDir utente;
    qputenv("HOME", utente.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (utente.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (utente.path() + "/data").toUtf8());
    qputenv("XDG_RUNTIME_DIR", utente.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    win::ImpostaCartellaProgramma(QCoreApplication::applicationDirPath() +
                                  QStringLiteral("/../bin"));
    win::Interfaccia::Installa(&interfaccia);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    win::Interfaccia::Installa(nullptr);
    return 0;
}
