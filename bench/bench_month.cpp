// The one reload of the register (frmMain.FiltraLettura): the month of 3000
// transactions of one account on the archives of 10 thousand and 1 million
// transactions, and a month of all accounts on the 1 million one, with the
// window shown (the final yield paints the grid) and peak memory, beside the
// register's own statement for the month read raw through SQLite on a copy
// (every column of every row), and beside the same statement at the
// engine's floor (its pages all in a warm cache); the two 1 million cases on
// the coded archive too. The generated archives are only read.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/jet/jet.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Interfaccia.h"
#include "register/ColonneGriglia.h"
#include "register/GrigliaMese.h"
#include "register/OrdinamentoColonna.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/modUtilKTV.h"

namespace {

bench::SenzaFinestre interfaccia("bench_month");
QString aperto;  // the archive open now

bench::ArchivioGenerato Apri(qint64 n, bool cifrato) {
    const bench::ArchivioGenerato a = bench::ArchivioCifratoSe(n, cifrato);
    if (aperto != a.percorso) {
        bench::ApriArchivio(a.percorso, true, a.codice);
        frmMain::Istanza().show();
        aperto = a.percorso;
    }
    return a;
}

// range(0): the archive's transactions; range(1): 1 the month's account, 0
// all accounts (the month after the 3000-row one); range(2): 1 the coded
// archive.
void FiltraLettura(benchmark::State& st) {
    const bench::ArchivioGenerato a = Apri(st.range(0), st.range(2) != 0);
    const bool risorsa = st.range(1) != 0;
    const QDate mese = risorsa ? a.inizioMese : a.inizioMese.addMonths(1);
    Mostrato().ImpostaMese(short(mese.month()));
    Mostrato().ImpostaAnno(short(mese.year()));
    Mostrato().ImpostaRisorsa(risorsa ? a.risorsaMese : 0);
    frmMain& f = frmMain::Istanza();
    f.FiltraLettura();
    bench::AzzeraPicco();
    f.FiltraLettura();
    st.counters["memoria_MB"] = bench::PiccoMB();

    // The month's statement over Q_Mov with its values (RigheMeseRegistro's,
    // which the find walks; the grid reads T_Mov and its names in memory).
    QByteArray sql = "SELECT * FROM [Q_Mov] WHERE [dta]>=? AND [dta]<?";
    QList<double> valori{jet::SerialeDaData(mese), jet::SerialeDaData(mese.addMonths(1))};
    if (risorsa) {
        sql += " AND [RisorsaID]=?";
        valori << a.risorsaMese;
    } else {
        sql += " AND [giroconto]=0";
    }
    sql += " ORDER BY " + OrdinamentoColonna(DatiArchivio().ColonnaOrdine).toUtf8() +
           ",dta,MovID LIMIT " + QByteArray::number(MaxRigheMese + 1);
    const QString copia = bench::CopiaPerLetturaGrezza(a);
    bench::LetturaGrezza grezza(st, copia, a.codice);
    bench::PavimentoLettura pavimento(st, copia, a.codice,
                                      [&](bench::LetturaGrezza& l) { l.Leggi(sql, valori); });
    int righe = 0;
    bench::ProgrammaAccantoGrezzo(
        st, [&] { f.FiltraLettura(); }, [&] { righe = grezza.Leggi(sql, valori); }, {},
        [&] { pavimento.Misura(); });
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante la lettura");
    if (std::min(righe, MaxRigheMese) != NrRigheMese) st.SkipWithError("la lettura grezza ha altre righe");
    st.counters["righe"] = NrRigheMese;
}

}  // namespace

BENCHMARK(FiltraLettura)
    ->Args({10000, 1, 0})
    ->Args({1000000, 1, 0})
    ->Args({1000000, 0, 0})
    ->Args({1000000, 1, 1})
    ->Args({1000000, 0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(20))
    ->Repetitions(bench::Giri(5))
    ->DisplayAggregatesOnly(true);

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        frmMain::Distruggi();
        if (DatiArchivio().DbArchivio) DatiArchivio().DbArchivio->Close();
    });
}
