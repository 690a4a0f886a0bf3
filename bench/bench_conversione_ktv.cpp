// The conversion of an earlier-product archive of 100 thousand transactions
// through the conversion window, into a new archive of the archive folder;
// then, reported apart, the opening of the new archive with the
// reorganisation that the main window runs after a conversion. Peak memory
// of each.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include "archives/ManArcConfig.h"
#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "exchange/frmImportaKTV.h"
#include "platform/mdb/mdb.h"
#include "register/frmMain.h"
#include "startup/AvviaRiorganizzazione.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/bApriDB.h"
#include "startup/modMain.h"
#include "tests/fixtures/ArchivioKTV.h"

namespace {

const qint64 kMovimenti = bench::Taglia(100000, 2000);

// The file dialog answers the source, the name box the new archive's name.
class Risposte : public bench::SenzaFinestre {
public:
    using SenzaFinestre::SenzaFinestre;
    QString Sorgente;
    QString ApriFile(const win::DialogoFile&) override { return Sorgente; }
    QString ChiediTesto(const QString&, const QString&, int,
                        const std::function<QString()>&) override {
        return QStringLiteral("Convertito");
    }
};
Risposte interfaccia("bench_conversione_ktv");

QString Cartella() { return bench::CartellaDati() + QStringLiteral("ktv/"); }

// The source (written once, kMovimenti transactions in all) and the archive
// manager's settings for a folder of its own.
qint64 Prepara() {
    QDir(Cartella() + "archivi").removeRecursively();
    QDir().mkpath(Cartella() + "archivi");
    interfaccia.Sorgente = Cartella() + "sorgente.ktv";
    const auto righe = [] {
        mdb::DatabasePtr db = mdb::OpenDatabase(interfaccia.Sorgente);
        return db->OpenRecordset(QStringLiteral("T_Mov"))->RecordCount();
    };
    if (!QFile::exists(interfaccia.Sorgente) || righe() != kMovimenti) {
        zoqtest::ScriviArchivioKTV(interfaccia.Sorgente);
        const qint64 fisse = righe();
        zoqtest::OpzioniKTV o;
        o.MovimentiInPiu = kMovimenti - fisse;
        zoqtest::ScriviArchivioKTV(interfaccia.Sorgente, o);
    }
    TManArcConfig& cfg = ManArcConfig();
    cfg = TManArcConfig();
    cfg.db_DirArcDefault = Cartella() + "archivi/";
    cfg.db_Ext = QStringLiteral(".zoq");
    cfg.db_BackupExt = QStringLiteral(".zoz");
    cfg.db_master = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/master.db");
    cfg.db_TimesDelayRepair = 0;
    cfg.MostraGestioneArchivi = false;
    cfg.DirCorrente = Cartella() + "archivi";
    return righe();
}

// One run of the window; the new archive's path, "" after a failure.
QString Converti() {
    frmImportaKTV& f = frmImportaKTV::Istanza();
    f.show();
    f.cmdApri->click();
    const QString creato = f.ArchivioCreato;
    frmImportaKTV::Scarica();
    return creato;
}

void ConversioneKTV(benchmark::State& st) {
    const qint64 righe = Prepara();
    bench::AzzeraPicco();
    for (auto _ : st) {
        const QString creato = Converti();
        if (creato.isEmpty() || interfaccia.Messaggi) {
            st.SkipWithError("conversione non riuscita");
            break;
        }
        st.PauseTiming();
        QFile::remove(creato);
        st.ResumeTiming();
    }
    st.counters["memoria_MB"] = bench::PiccoMB();
    st.counters["righe"] = double(righe);
    st.counters["s_per_riga"] = benchmark::Counter(
        double(righe), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The main window's part after a conversion: the new archive opened and
// reorganised (balances and totals rebuilt from the copied rows).
void AperturaDopoConversione(benchmark::State& st) {
    Prepara();
    const QString creato = Converti();
    if (creato.isEmpty()) {
        st.SkipWithError("conversione non riuscita");
        return;
    }
    const QString copia = creato + QStringLiteral(".copia");
    QFile::remove(copia);
    QFile::copy(creato, copia);
    bench::AzzeraPicco();
    for (auto _ : st) {
        if (!bApriDB(ModoApertura::Percorso, creato) || !AvviaRiorganizzazione(false) ||
            interfaccia.Messaggi) {
            st.SkipWithError("apertura non riuscita");
            break;
        }
        st.PauseTiming();
        ChiusuraArchivio(false);
        QFile::remove(creato);
        QFile::copy(copia, creato);
        st.ResumeTiming();
    }
    st.counters["memoria_MB"] = bench::PiccoMB();
    frmMain::Distruggi();
    QFile::remove(copia);
}

}  // namespace

BENCHMARK(ConversioneKTV)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(3));
BENCHMARK(AperturaDopoConversione)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(3));

int main(int argc, char** argv) { return bench::Esegui(argc, argv, interfaccia); }
