// The bulk changes on a working copy of the 1 million archive: a category
// change of every row of the most used category (to a new category and
// back, one run each), the deletion of an account's rows with every leg of
// its transfers, and the conversion of payees into destinations, each with
// peak memory. The reorganisation alone is timed once, so that each run's
// cost per row can be told from the one rebuild it includes.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "startup/AvviaRiorganizzazione.h"
#include "startup/DatiArchivio.h"
#include "tools/SoggettiInDestinazioni.h"
#include "tools/VariazioniAutomatiche.h"

namespace {

bench::SenzaFinestre interfaccia("bench_variazioni");
bool aperto = false;
double riorganizzazione = 0;  // seconds of one rebuild alone

QVariant Valore(const QString& sql, const QVariantList& valori = {}) {
    const jet::RecordsetPtr rs =
        DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

void Apri() {
    if (aperto) return;
    bench::ApriArchivio(
        bench::CopiaDiLavoro(bench::Archivio(1000000), QStringLiteral("variazioni.zoq")));
    aperto = true;
    QElapsedTimer t;
    t.start();
    AvviaRiorganizzazione(false);
    riorganizzazione = t.nsecsElapsed() / 1e9;
}

void Figure(benchmark::State& st, double secondi, qint64 righe) {
    st.counters["righe"] = double(righe);
    st.counters["riorganizzazione_s"] = riorganizzazione;
    // The run without its one rebuild, per row.
    st.counters["ms_per_riga"] = righe > 0 ? (secondi - riorganizzazione) * 1000 / righe : 0;
    st.counters["memoria_MB"] = bench::PiccoMB();
}

void CambioGruppo(benchmark::State& st) {
    Apri();
    const qint32 gruppo =
        Valore(QStringLiteral("SELECT GruppoID FROM T_Mov WHERE GruppoID IS NOT NULL AND "
                              "SottogruppoID IS NULL GROUP BY GruppoID ORDER BY count(*) DESC "
                              "LIMIT 1"))
            .toInt();
    const qint64 righe =
        Valore(QStringLiteral("SELECT count(*) FROM T_Mov WHERE GruppoID=? AND SottogruppoID IS "
                              "NULL"),
               {gruppo})
            .toLongLong();
    DatiArchivio().DbArchivio->Execute(
        QStringLiteral("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Variazione bench', 2)"));
    const qint32 nuovo = Valore(QStringLiteral("SELECT max(GruppoID) FROM T_Gruppi")).toInt();
    const QString sql = QStringLiteral(
        "UPDATE T_Mov SET GruppoID=?, SottogruppoID=? WHERE GruppoID=? AND (SottogruppoID=0 or "
        "SottogruppoID is null)");
    bool avanti = true;
    double secondi = 0;
    bench::AzzeraPicco();
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        const bool fatta = avanti ? EseguiVariazione(sql, {nuovo, QVariant(), gruppo}, 0)
                                  : EseguiVariazione(sql, {gruppo, QVariant(), nuovo}, 0);
        secondi += t.nsecsElapsed() / 1e9;
        avanti = !avanti;
        if (!fatta || interfaccia.Messaggi) {
            st.SkipWithError("variazione non riuscita");
            break;
        }
    }
    Figure(st, secondi / double(st.iterations()), righe);
}

// One run: the account's rows are gone afterwards.
void EliminaRisorsa(benchmark::State& st) {
    Apri();
    const qint32 risorsa =
        Valore(QStringLiteral("SELECT RisorsaID FROM T_Mov WHERE Giroconto<>0 GROUP BY RisorsaID "
                              "ORDER BY count(*) LIMIT 1"))
            .toInt();
    const qint64 righe =
        Valore(QStringLiteral("SELECT count(*) FROM T_Mov WHERE RisorsaID=? OR Giroconto IN "
                              "(SELECT Giroconto FROM T_Mov WHERE RisorsaID=? AND Giroconto<>0)"),
               {risorsa, risorsa})
            .toLongLong();
    double secondi = 0;
    bench::AzzeraPicco();
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        const bool fatta = EseguiVariazione(QStringLiteral("DELETE FROM T_Mov WHERE RisorsaID=?"),
                                            {risorsa}, risorsa);
        secondi = t.nsecsElapsed() / 1e9;
        if (!fatta || interfaccia.Messaggi) st.SkipWithError("cancellazione non riuscita");
    }
    Figure(st, secondi, righe);
}

// One run: the payee table is empty afterwards. No rebuild follows it.
void SoggettiInDestinazioni(benchmark::State& st) {
    Apri();
    const qint64 righe =
        Valore(QStringLiteral("SELECT count(*) FROM T_Mov WHERE SoggettoID IS NOT NULL"))
            .toLongLong();
    double secondi = 0;
    bench::AzzeraPicco();
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        TrasformaSoggettiInDestinazioni();
        secondi = t.nsecsElapsed() / 1e9;
    }
    st.counters["righe"] = double(righe);
    st.counters["ms_per_riga"] = righe > 0 ? secondi * 1000 / righe : 0;
    st.counters["memoria_MB"] = bench::PiccoMB();
}

}  // namespace

BENCHMARK(CambioGruppo)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(EliminaRisorsa)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SoggettiInDestinazioni)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        if (aperto) bench::ChiudiCopia();
    });
}
