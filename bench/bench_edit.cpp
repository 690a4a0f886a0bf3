// Editing the register on the archive of 1 million transactions, the month
// of 3000 rows of one account shown: leaving an edited row (the grid's
// SelChange saves it through the store and writes its ID cell), and
// deleting a selection of all the month's rows in one write, with peak
// memory. A copy of the generated archive is the open archive.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "register/CelleRegistro.h"
#include "register/ColonneGriglia.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"

namespace {

bench::SenzaFinestre interfaccia("bench_edit");

// A fresh working copy as the open archive, the month shown.
bench::ArchivioGenerato ApriCopia() {
    const bench::ArchivioGenerato a = bench::Archivio(1000000);
    const QString p = bench::CopiaDiLavoro(a, QStringLiteral("modifica.zoq"));
    bench::ApriArchivio(p);
    DatiArchivio().DbArchivio->Execute(QStringLiteral("UPDATE T_Risorse SET LimiteAttivo=0"));
    Mostrato().ImpostaMese(short(a.inizioMese.month()));
    Mostrato().ImpostaAnno(short(a.inizioMese.year()));
    Mostrato().ImpostaRisorsa(a.risorsaMese);
    frmMain& f = frmMain::Istanza();
    f.show();
    f.FiltraLettura();
    return a;
}

void LasciaRigaModificata(benchmark::State& st) {
    ApriCopia();
    F1Book* g = frmMain::Istanza().grd;
    int riga = 1;
    while (riga < NrRigheMese && NumeroColonna(g, riga, QStringLiteral("GIROCONTO")) != 0) ++riga;
    const short uscita = NumColonna(QStringLiteral("USCITA"));
    g->RigaAttiva(riga);
    g->ColonnaAttiva(uscita);
    bool pari = false;
    bench::AzzeraPicco();
    for (auto _ : st) {
        g->NumeroCella(riga, uscita, (pari = !pari) ? 12.34 : 56.78);
        RigaInModifica = short(riga);
        g->RigaAttiva(riga + 1);
        if (RigaInModifica != 0 || interfaccia.Messaggi) {
            st.SkipWithError("salvataggio non riuscito");
            break;
        }
        st.PauseTiming();
        g->RigaAttiva(riga);
        st.ResumeTiming();
    }
    st.counters["memoria_MB"] = bench::PiccoMB();
    bench::ChiudiCopia();
}

// Each run deletes the month's rows of a fresh copy (the copy is not timed).
void CancellaSelezione(benchmark::State& st) {
    double righe = 0;
    for (auto _ : st) {
        st.PauseTiming();
        ApriCopia();
        frmMain& f = frmMain::Istanza();
        righe = NrRigheMese;
        f.grd->SelezionaArea(1, -1, NrRigheMese, -1);
        bench::AzzeraPicco();
        st.ResumeTiming();
        f.CancellaMovSelezionati(QString());
        st.PauseTiming();
        st.counters["memoria_MB"] = bench::PiccoMB();
        st.counters["rimaste"] = NrRigheMese;
        if (interfaccia.Messaggi) st.SkipWithError("messaggio durante la cancellazione");
        bench::ChiudiCopia();
        st.ResumeTiming();
    }
    st.counters["righe"] = righe;
}

}  // namespace

BENCHMARK(LasciaRigaModificata)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(2.0));
BENCHMARK(CancellaSelezione)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(3));

int main(int argc, char** argv) { return bench::Esegui(argc, argv, interfaccia); }
