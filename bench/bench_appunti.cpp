// The clipboard of transactions and the deletion of every transaction on the
// archive of 1 million transactions: pasting 1000 buffered rows into the
// month of 3000 rows (one write, each row with its totals, appended to the
// sheet), reported per row, and "Cancellazione movimenti" with its
// reorganisation, with peak memory. A copy of the generated archive is the
// open archive.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "register/Comandi.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/AppuntiMovimenti.h"
#include "startup/DatiArchivio.h"

namespace {

// Yes to the two questions of the deletion; the closing notice is no error.
class Risposte : public bench::SenzaFinestre {
public:
    using SenzaFinestre::SenzaFinestre;
    win::Pulsante MsgBox(const QString& testo, const QString& titolo, win::Icona icona,
                         win::Pulsanti pulsanti) override {
        if (pulsanti == win::Pulsanti::SiNo) return win::Pulsante::Si;
        if (testo == QLatin1String("Cancellazione movimenti terminata!")) return win::Pulsante::OK;
        return SenzaFinestre::MsgBox(testo, titolo, icona, pulsanti);
    }
};

Risposte interfaccia("bench_appunti");

// The copy open, the given month of the 3000-row month's account shown.
bench::ArchivioGenerato ApriCopia(int mesiDopo) {
    const bench::ArchivioGenerato a = bench::Archivio(1000000);
    const QString p = bench::CopiaDiLavoro(a, QStringLiteral("appunti.zoq"));
    bench::ApriArchivio(p);
    DatiArchivio().DbArchivio->Execute(QStringLiteral("UPDATE T_Risorse SET LimiteAttivo=0"));
    Mostrato().ImpostaMese(short(a.inizioMese.addMonths(mesiDopo).month()));
    Mostrato().ImpostaAnno(short(a.inizioMese.addMonths(mesiDopo).year()));
    Mostrato().ImpostaRisorsa(a.risorsaMese);
    frmMain& f = frmMain::Istanza();
    f.show();
    f.FiltraLettura();
    return a;
}

// 1000 of the month's ordinary rows copied once; each run pastes them into
// the month shown afresh (the reload is not timed).
void Incolla1000(benchmark::State& st) {
    // Into the month after the full one: a month shows 3000 rows at most.
    const bench::ArchivioGenerato a = ApriCopia(1);
    jet::Database& db = *DatiArchivio().DbArchivio;
    db.Execute(QStringLiteral("Q_CancellaMovBuffer"));
    db.Execute(QStringLiteral("INSERT INTO T_MovBuffer SELECT NULL, dtA, GruppoID, SottogruppoID, "
                              "RisorsaID, Ent, Usc, sal, Desc, SoggettoID, DestinazioneID, "
                              "ModalitaID, [check], Rif, Giroconto, ScadenzaID, ImportQZ "
                              "FROM T_Mov WHERE RisorsaID=? AND dtA BETWEEN ? AND ? AND "
                              "Giroconto=0 AND GruppoID IS NOT NULL ORDER BY MovID LIMIT 1000"),
               {a.risorsaMese, a.inizioMese, a.fineMese});
    interfaccia.ImpostaAppunti(DatiMovimentiCopiati(QString()));
    frmMain& f = frmMain::Istanza();
    double incollate = 0;
    double ms = 0;
    int volte = 0;
    bench::AzzeraPicco();
    for (auto _ : st) {
        st.PauseTiming();
        f.FiltraLettura();
        const int prima = NrRigheMese;
        QElapsedTimer t;
        t.start();
        st.ResumeTiming();
        comandi::Esegui(QStringLiteral("mnuModificaIncolla"));
        st.PauseTiming();
        ms += t.nsecsElapsed() / 1e6;
        ++volte;
        incollate = NrRigheMese - prima;
        if (incollate != 1000 || interfaccia.Messaggi) {
            st.SkipWithError("incolla non riuscito");
            break;
        }
        st.ResumeTiming();
    }
    st.counters["righe"] = incollate;
    st.counters["ms_per_riga"] = volte && incollate ? ms / volte / incollate : 0;
    st.counters["memoria_MB"] = bench::PiccoMB();
    bench::ChiudiCopia();
}

// Each run empties a fresh copy (the copy is not timed).
void CancellazioneMovimenti(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        ApriCopia(0);
        interfaccia.Messaggi = false;
        bench::AzzeraPicco();
        st.ResumeTiming();
        comandi::Esegui(QStringLiteral("mnuCancelMov"));
        st.PauseTiming();
        st.counters["memoria_MB"] = bench::PiccoMB();
        const qint64 rimasti =
            DatiArchivio()
                .DbArchivio
                ->OpenRecordset(QStringLiteral("SELECT count(*) FROM T_Mov"), jet::dbOpenSnapshot)
                ->Fields(0)
                .Value()
                .toLongLong();
        bench::ChiudiCopia();
        if (rimasti != 0 || interfaccia.Messaggi) {
            st.SkipWithError("cancellazione non riuscita");
            break;
        }
        st.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(Incolla1000)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(3));
BENCHMARK(CancellazioneMovimenti)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(2));

int main(int argc, char** argv) { return bench::Esegui(argc, argv, interfaccia); }
