// The one reload of the register (frmMain.FiltraLettura): the month of 3000
// transactions of one account on the archives of 10 thousand and 1 million
// transactions, and a month of all accounts on the 1 million one, with the
// window shown (the final yield paints the grid) and peak memory. The
// generated archives are only read.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/jet/jet.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Interfaccia.h"
#include "register/ColonneGriglia.h"
#include "register/GrigliaMese.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/modUtilKTV.h"

namespace {

bench::SenzaFinestre interfaccia("bench_month");
qint64 aperto = 0;  // the transactions of the archive open now

bench::ArchivioGenerato Apri(qint64 n) {
    const bench::ArchivioGenerato a = bench::Archivio(n);
    TDatiArchivio& d = DatiArchivio();
    if (aperto != n) {
        if (d.DbArchivio) d.DbArchivio->Close();
        d = TDatiArchivio();
        d.NomeArchivio = a.percorso;
        d.DbArchivio = jet::OpenDatabase(a.percorso, true);
        d.VersioneDB = 51;
        ApriTabelleArchivio();
        d.IDValutaPrincipale = ValutaPrincipale();
        d.ModoMain = 1;
        CaricaConfigGriglia();
        ApplicaConfigGriglia();
        PulisciFoglio();
        frmMain::Istanza().show();
        aperto = n;
    }
    return a;
}

// range(0): the archive's transactions; range(1): 1 the month's account, 0
// all accounts (the month after the 3000-row one).
void FiltraLettura(benchmark::State& st) {
    const bench::ArchivioGenerato a = Apri(st.range(0));
    const bool risorsa = st.range(1) != 0;
    const QDate mese = risorsa ? a.inizioMese : a.inizioMese.addMonths(1);
    MeseCorrente = short(mese.month());
    AnnoCorrente = short(mese.year());
    RisorsaCorrente = risorsa ? a.risorsaMese : 0;
    frmMain& f = frmMain::Istanza();
    f.FiltraLettura();
    bench::AzzeraPicco();
    for (auto _ : st) f.FiltraLettura();
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante la lettura");
    st.counters["righe"] = NrRigheMese;
    st.counters["memoria_MB"] = bench::PiccoMB();
}

}  // namespace

BENCHMARK(FiltraLettura)
    ->Args({10000, 1})
    ->Args({1000000, 1})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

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
    frmMain::Distruggi();
    if (DatiArchivio().DbArchivio) DatiArchivio().DbArchivio->Close();
    win::Interfaccia::Installa(nullptr);
    return 0;
}
