// The summaries ("Visualizza riepilogo") over all accounts on the 1 million
// archive, which it only reads: the twelve months of 2005 by "Sottogruppo"
// and the three four-month periods of 2005 by "Soggetto", with peak memory;
// against a plain SQLite GROUP BY of the same items and periods, also
// printed beside each summary with that GROUP BY at the engine's floor (the
// pages it reads all in a warm cache). Each on the plain archive and on the
// coded one (argument 1), side by side.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QComboBox>
#include <QRadioButton>

#include "analyses/frmAnaRiepiloghi.h"
#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "register/MovimentoSaldato.h"
#include "register/StatoRegistro.h"
#include "startup/DatiArchivio.h"

namespace {

bench::SenzaFinestre interfaccia("bench_riepiloghi");

frmAnaRiepiloghi& Finestra(bool cifrato) {
    bench::ApriMilione(cifrato, [] {
        if (frmAnaRiepiloghi::Caricata()) delete &frmAnaRiepiloghi::Istanza();
    });
    Mostrato().ImpostaMese(3);
    Mostrato().ImpostaAnno(2005);
    frmAnaRiepiloghi& f = frmAnaRiepiloghi::Istanza();
    f.resize(1000, 700);
    f.show();
    return f;
}

// The month of a day number: 1 to 12.
const QByteArray kMese = "CAST(strftime('%m', dtA + 2415018.5) AS INTEGER)";
const QByteArray kVociMesi = "Gruppo, Sottogruppo", kVociQuadrimestri = "Soggetto";
const QByteArray kQuadrimestre = "(" + kMese + " - 1) / 4";

// The settled sums by item and period of 2005, as one GROUP BY over Q_Mov.
QByteArray SqlGrezzo(const QByteArray& voci, const QByteArray& periodo) {
    return "SELECT " + voci + ", " + periodo + " AS p, sum((Ent - Usc) * cambio) FROM Q_Mov WHERE " +
           SqlMovimentoSaldato().toUtf8() + " AND dtA BETWEEN " +
           QByteArray::number(jet::SerialeDaData(QDate(2005, 1, 1))) + " AND " +
           QByteArray::number(jet::SerialeDaData(QDate(2005, 12, 31))) +
           " AND IFNULL(Giroconto, 0) = 0 GROUP BY " + voci + ", p";
}

// The summary, beside its GROUP BY raw and at the engine's floor.
void Riepilogo(benchmark::State& st, bool dodiciMesi) {
    frmAnaRiepiloghi& f = Finestra(st.range(0) != 0);
    if (dodiciMesi) {
        f.cboTipo->setCurrentText(QStringLiteral("Sottogruppo"));
        f.opt12Mes->setChecked(true);
        f.cboDaMese->setCurrentIndex(0);
        f.cboDaAnno->setCurrentText(QStringLiteral("2005"));
    } else {
        f.cboTipo->setCurrentText(QStringLiteral("Soggetto"));
        f.opt3Per->setChecked(true);
        f.cboTipoPer->setCurrentText(QStringLiteral("Quadrimestre"));
        for (int i = 0; i < 3; ++i) {
            f.cboAnno[i]->setCurrentText(QStringLiteral("2005"));
            f.cboPer[i]->setCurrentIndex(i + 1);
        }
    }
    f.cmdRicalcola_Click();
    malloc_trim(0);
    bench::AzzeraPicco();
    const double ms = bench::CicloMs(st, [&] { f.cmdRicalcola_Click(); });
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante il riepilogo");
    st.counters["righe"] = f.grd->UltimaRiga();
    st.counters["memoria_MB"] = bench::PiccoMB();
    const bench::ArchivioGenerato a = bench::ArchivioCifratoSe(1000000, st.range(0) != 0);
    const QByteArray sql = dodiciMesi ? SqlGrezzo(kVociMesi, kMese)
                                      : SqlGrezzo(kVociQuadrimestri, kQuadrimestre);
    bench::GrezzoEPavimento(st, ms, bench::CopiaPerLetturaGrezza(a), a.codice,
                            [&](bench::LetturaGrezza& l) { l.Leggi(sql); });
}

void DodiciMesi(benchmark::State& st) { Riepilogo(st, true); }
void Quadrimestri(benchmark::State& st) { Riepilogo(st, false); }

// The baseline: the settled sums by item and period straight from SQLite,
// on the same rows.
void Grezzo(benchmark::State& st, const QByteArray& voci, const QByteArray& periodo) {
    const bench::ArchivioGenerato a = bench::ArchivioCifratoSe(1000000, st.range(0) != 0);
    double somma = 0;
    const int gruppi = bench::InterrogazioneGrezza(
        st, a.percorso, SqlGrezzo(voci, periodo),
        [&](const auto& colonna) { somma += colonna(2); }, false, a.codice);
    benchmark::DoNotOptimize(somma);
    st.counters["gruppi"] = gruppi;
}

void GrezzoDodiciMesi(benchmark::State& st) { Grezzo(st, kVociMesi, kMese); }
void GrezzoQuadrimestri(benchmark::State& st) { Grezzo(st, kVociQuadrimestri, kQuadrimestre); }

}  // namespace

// The raw aggregates first: the summaries keep the archive open exclusively.
// Argument 0 the plain archive, 1 the coded one.
void Archivi(benchmark::internal::Benchmark* b) {
    b->ArgName("cifrato")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}
BENCHMARK(GrezzoDodiciMesi)->Apply(Archivi)->MinTime(bench::Secondi(1.0));
BENCHMARK(GrezzoQuadrimestri)->Apply(Archivi)->MinTime(bench::Secondi(1.0));
BENCHMARK(DodiciMesi)->Apply(Archivi)->Iterations(bench::Giri(5));
BENCHMARK(Quadrimestri)->Apply(Archivi)->Iterations(bench::Giri(5));

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        if (frmAnaRiepiloghi::Caricata()) delete &frmAnaRiepiloghi::Istanza();
        if (DatiArchivio().DbArchivio) DatiArchivio().DbArchivio->Close();
        DatiArchivio() = TDatiArchivio();
    });
}
