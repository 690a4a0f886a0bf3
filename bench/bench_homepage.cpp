// The opening of the archive of 1 million transactions on the home page with
// every section on and 7 days of unsettled transactions, on a day of the
// month of 3000 transactions: bApriDB up to the main window ready, with the
// share of the day's alerts and peak memory; and one fill of the alerts
// alone, as the date arrows run it.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "register/frmMain.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/bApriDB.h"
#include "startup/modMain.h"

namespace {

// No box waits for a person; today is a day of the full month.
class Interfaccia : public bench::SenzaFinestre {
public:
    Interfaccia() : SenzaFinestre("bench_homepage") {}
    QDateTime Adesso() override { return QDateTime(oggi, QTime(9, 0)); }
    QDate oggi;
};
Interfaccia interfaccia;

QString Copia() {
    const bench::ArchivioGenerato a = bench::Archivio(1000000);
    interfaccia.oggi = a.inizioMese.addDays(14);
    const QString p = bench::CopiaDiLavoro(a, QStringLiteral("avvio.zoq"));
    jet::DatabasePtr db = jet::OpenDatabase(p, true);
    db->Execute(QStringLiteral(
        "DELETE FROM CFG WHERE dsc IN ('TimesDelayRepair','ChiusuraEseguita','StartHP',"
        "'HPSecPerIniziare','HPSecAvvisiGiorno','HPSecAvvisiGiornoNr','HPSecSituazione',"
        "'MESEAPERTURA')"));
    // The register behind opens on the month after, as in bench_open: the
    // full month has more rows than all accounts can show.
    db->Execute(QStringLiteral("INSERT INTO CFG (dsc, nVal, sVal) VALUES ('MESEAPERTURA', ?, '')"),
                {jet::SerialeDaData(a.inizioMese.addMonths(1))});
    for (const char* riga :
         {"('TimesDelayRepair', 2, '')", "('ChiusuraEseguita', 0, 'OK')", "('StartHP', -1, '')",
          "('HPSecPerIniziare', -1, '')", "('HPSecAvvisiGiorno', -1, '')",
          "('HPSecAvvisiGiornoNr', 7, '')", "('HPSecSituazione', -1, '')"})
        db->Execute(QStringLiteral("INSERT INTO CFG (dsc, nVal, sVal) VALUES ") +
                    QString::fromLatin1(riga));
    db->Close();
    return p;
}

// One fill of the alerts, as a move of the date and back runs it twice.
double MsAvvisi(frmMain& f) {
    QElapsedTimer t;
    t.start();
    f.UpDown2_DownClick();
    f.UpDown2_UpClick();
    return t.nsecsElapsed() / 2e6;
}

void ApriPaginaAvvio(benchmark::State& st) {
    const QString p = Copia();
    bench::ConfiguraGestione(p);
    double avvisi = 0, totale = 0;
    int righe = 0;
    bench::AzzeraPicco();
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        if (!bApriDB(ModoApertura::Percorso, p) || interfaccia.Messaggi ||
            DatiArchivio().ModoMain != ModoPrincipale::PaginaIniziale) {
            st.SkipWithError("apertura non riuscita");
            break;
        }
        totale += t.nsecsElapsed() / 1e6;
        st.PauseTiming();
        frmMain& f = frmMain::Istanza();
        avvisi += MsAvvisi(f);
        righe = f.grdAvvisi->UltimaRiga();
        ChiusuraArchivio(false);
        st.ResumeTiming();
    }
    st.counters["avvisi_ms"] = avvisi / st.iterations();
    st.counters["quota_avvisi_%"] = totale > 0 ? 100 * avvisi / totale : 0;
    st.counters["righe_avvisi"] = righe;
    st.counters["memoria_MB"] = bench::PiccoMB();
    frmMain::Distruggi();
    QFile::remove(p);
}

}  // namespace

BENCHMARK(ApriPaginaAvvio)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(10));

int main(int argc, char** argv) { return bench::Esegui(argc, argv, interfaccia); }
