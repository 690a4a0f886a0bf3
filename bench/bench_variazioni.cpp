// The bulk changes on a working copy of the 1 million archive: a category
// change of every row of the most used category (to a new category and
// back, one run each), the same for a category of the rows of the three
// most used ones, the deletion of an account's rows with every leg of its
// transfers, and the conversion of payees into destinations, each with peak
// memory, and each beside the raw SQLite statements that make the same
// change of the rows on a copy of the same file, in the same run (the
// engine's own pace, with the page cache the program takes for a bulk
// change), and beside the same statements with a cache that holds the
// whole file (the engine's floor). Each on the plain archive and on the
// coded one (argument 1: pages of 1 KB, each decrypted at its read). After
// each run
// the totals and balances are checked against the sums of the settled rows.
// The reorganisation alone is timed once, for scale.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "register/MovimentoSaldato.h"
#include "startup/AvviaRiorganizzazione.h"
#include "startup/DatiArchivio.h"
#include "tools/SoggettiInDestinazioni.h"
#include "tools/VariazioniAutomatiche.h"

namespace {

bench::SenzaFinestre interfaccia("bench_variazioni");
// The working copy of the plain (0) and of the coded archive (1), made at
// its first use; the one open now (-1 none).
QString copie[2];
int aperto = -1;
double riorganizzazione[2] = {};  // seconds of one rebuild alone
double piccoProgramma = 0;        // MB: the program's runs' peak, the raw ones' apart

QVariant Valore(const QString& sql, const QVariantList& valori = {}) {
    const jet::RecordsetPtr rs =
        DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

// The copy of the archive that range(0) names open in the program: made,
// and reorganised once, at its first use.
void Apri(benchmark::State& st) {
    const int cifrato = int(st.range(0));
    if (aperto == cifrato) return;
    const bench::ArchivioGenerato a = bench::ArchivioCifratoSe(1000000, cifrato != 0);
    const bool nuova = copie[cifrato].isEmpty();
    if (nuova)
        copie[cifrato] = bench::CopiaDiLavoro(
            a, cifrato ? QStringLiteral("variazioni-cifrato.zoq") : QStringLiteral("variazioni.zoq"));
    bench::ApriArchivio(copie[cifrato], true, a.codice);
    aperto = cifrato;
    if (!nuova) return;
    QElapsedTimer t;
    t.start();
    AvviaRiorganizzazione(false);
    riorganizzazione[cifrato] = t.nsecsElapsed() / 1e9;
}

// The access code of the archive open now ("" for the plain one).
QString Codice() { return aperto == 1 ? bench::kCodiceProva : QString(); }

// The program's work, its peak memory kept apart from the raw statements'
// beside it (whose caches are larger).
void Programma(const std::function<void()>& f) {
    bench::AzzeraPicco();
    f();
    piccoProgramma = std::max(piccoProgramma, bench::PiccoMB());
}

// T_Totali's month rows and every balance against the sums of the settled
// rows of T_Mov, added up here from the rows and by SQL (the balances within
// their rounding to 8 decimals at each row); a difference fails the
// benchmark.
void TotaliComeSql(benchmark::State& st) {
    using Chiave = std::tuple<qint64, int, int, bool>;
    std::map<Chiave, QPair<double, double>> sql, totali;
    jet::Database& db = *DatiArchivio().DbArchivio;
    // The sums in one streamed pass over the rows: a GROUP BY's sort would
    // leave its memory to the next benchmark's peak.
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT RisorsaID, dtA, Giroconto, Ent, Usc FROM T_Mov WHERE ") +
            SqlMovimentoSaldato() + QStringLiteral(" AND RisorsaID IS NOT NULL"),
        jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QDate d = jet::ComeData(rs->Fields(1).Value()).toDateTime().date();
        QPair<double, double>& somma =
            sql[Chiave{rs->Fields(0).Value().toLongLong(), d.year(), d.month(),
                       rs->Fields(2).Value().toDouble() != 0}];
        somma.first += rs->Fields(3).Value().toDouble();
        somma.second += rs->Fields(4).Value().toDouble();
    }
    rs = db.OpenRecordset(
        QStringLiteral("SELECT RisorsaID, Year(dtA), Month(dtA), Giroconto<>0, Ent, Usc FROM "
                       "T_Totali WHERE Day(dtA)=1"),
        jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        totali.emplace(Chiave{rs->Fields(0).Value().toLongLong(), rs->Fields(1).Value().toInt(),
                              rs->Fields(2).Value().toInt(), rs->Fields(3).Value().toInt() != 0},
                       QPair<double, double>(rs->Fields(4).Value().toDouble(),
                                             rs->Fields(5).Value().toDouble()));
    const auto vicini = [](double a, double b) {
        return std::fabs(a - b) <= 1e-6 * (1 + std::fabs(a));
    };
    bool uguali = sql.size() == totali.size();
    for (auto i = sql.begin(); uguali && i != sql.end(); ++i) {
        const auto t = totali.find(i->first);
        uguali = t != totali.end() && vicini(t->second.first, i->second.first) &&
                 vicini(t->second.second, i->second.second);
    }
    rs = db.OpenRecordset(
        QStringLiteral("SELECT R.Saldo, ifnull(R.SaldoIni, 0) + ifnull((SELECT sum(Ent) - "
                       "sum(Usc) FROM T_Mov WHERE RisorsaID=R.RisorsaID AND ") +
            SqlMovimentoSaldato() + QStringLiteral("), 0) FROM T_Risorse AS R"),
        jet::dbOpenSnapshot);
    for (; uguali && !rs->Eof(); rs->MoveNext())
        uguali =
            std::fabs(rs->Fields(0).Value().toDouble() - rs->Fields(1).Value().toDouble()) < 1e-4;
    rs->Close();
    if (!uguali) st.SkipWithError("totali o saldi diversi dalle somme di SQL");
}

void Figure(benchmark::State& st, qint64 righe) {
    st.counters["righe"] = double(righe);
    st.counters["riorganizzazione_s"] = riorganizzazione[aperto];
    st.counters["ms_per_riga"] =
        righe > 0 ? st.counters["programma_ms"].value / double(righe) : 0;
    st.counters["memoria_MB"] = piccoProgramma;
}

// A copy of the working copy as it is now, for the raw statements beside
// the program (which holds its own file): replaced at each call of the
// same name.
QString CopiaGrezza(const QString& nome = QStringLiteral("grezza")) {
    const QString p = DatiArchivio().NomeArchivio + QLatin1Char('-') + nome;
    QFile::remove(p);
    QFile::copy(DatiArchivio().NomeArchivio, p);
    return p;
}

// One sum over every row of T_Mov in the table's order, straight through
// SQLite with the program's page cache: the scale of the runs.
void AggregatoGrezzo(benchmark::State& st) {
    Apri(st);
    const bench::ArchivioGenerato a = bench::ArchivioCifratoSe(1000000, aperto == 1);
    const QString p = bench::CopiaPerLetturaGrezza(a);
    double righe = 0;
    bench::InterrogazioneGrezza(
        st, p, "SELECT count(*), sum(Ent), sum(Usc) FROM T_Mov",
        [&](const auto& colonna) { righe = colonna(0); }, true, a.codice);
    st.counters["righe"] = righe;
}

// A category change of every row of gruppo without a sub-category, to
// nuovo and back, one run each; beside it the same change straight through
// SQLite on a copy.
void CambioAvantiEIndietro(benchmark::State& st, qint32 gruppo, qint32 nuovo, qint64 righe) {
    const auto variazione = [](qint32 da, qint32 a) {
        Variazione v;
        v.assegna = {{"GruppoID", a, da}, {"SottogruppoID", QVariant(), 0}};
        v.dove = QStringLiteral("GruppoID=") + QString::number(da) +
                 QStringLiteral(" AND (SottogruppoID=0 or SottogruppoID is null)");
        v.bersagli = {{"T_Gruppi", "GruppoID", a}};
        return v;
    };
    // Each row given only what it changes: the sub-category only where it
    // is 0.
    const auto grezza = [](qint32 da, qint32 a) {
        const QByteArray dove = " WHERE GruppoID=" + QByteArray::number(da) + " AND SottogruppoID";
        const QByteArray gruppo = "UPDATE T_Mov SET GruppoID=" + QByteArray::number(a);
        return QList<QByteArray>{gruppo + ", SottogruppoID=NULL" + dove + "=0",
                                 gruppo + dove + " IS NULL"};
    };
    const QString copia = CopiaGrezza(), copiaPavimento = CopiaGrezza(QStringLiteral("pavimento"));
    bool avanti = false;
    bool fatta = true;
    piccoProgramma = 0;
    bench::ProgrammaAccantoGrezzo(
        st,
        [&] {
            Programma([&] {
                fatta = fatta && (avanti ? EseguiVariazione(variazione(gruppo, nuovo))
                                         : EseguiVariazione(variazione(nuovo, gruppo)));
            });
        },
        [&] {
            bench::ScritturaGrezza(st, copia,
                                   avanti ? grezza(gruppo, nuovo) : grezza(nuovo, gruppo),
                                   bench::kCacheComeProgramma, Codice());
        },
        [&] { avanti = !avanti; },
        [&] {
            bench::ScritturaGrezza(st, copiaPavimento,
                                   avanti ? grezza(gruppo, nuovo) : grezza(nuovo, gruppo),
                                   bench::kCachePavimentoMB, Codice());
        });
    QFile::remove(copia);
    QFile::remove(copiaPavimento);
    if (!fatta || interfaccia.Messaggi) {
        st.SkipWithError("variazione non riuscita");
        return;
    }
    Figure(st, righe);
    TotaliComeSql(st);
}

qint32 NuovoGruppo(const QString& nome) {
    DatiArchivio().DbArchivio->Execute(
        QStringLiteral("INSERT INTO T_Gruppi (Desc, tpo) VALUES (?, 2)"), {nome});
    return Valore(QStringLiteral("SELECT max(GruppoID) FROM T_Gruppi")).toInt();
}

void CambioGruppo(benchmark::State& st) {
    Apri(st);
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
    CambioAvantiEIndietro(st, gruppo, NuovoGruppo(QStringLiteral("Variazione bench")), righe);
}

// The rows of the three most used categories gathered first into one
// category without sub-categories (not timed): about 114,000 rows, spread
// over the whole file.
void CambioGruppoGrande(benchmark::State& st) {
    Apri(st);
    const qint32 grande = NuovoGruppo(QStringLiteral("Grande bench"));
    DatiArchivio().DbArchivio->Execute(
        QStringLiteral("UPDATE T_Mov SET GruppoID=?, SottogruppoID=Null WHERE GruppoID IN "
                       "(SELECT GruppoID FROM T_Mov WHERE GruppoID IS NOT NULL GROUP BY GruppoID "
                       "ORDER BY count(*) DESC LIMIT 3)"),
        {grande});
    const qint64 righe =
        Valore(QStringLiteral("SELECT count(*) FROM T_Mov WHERE GruppoID=?"), {grande})
            .toLongLong();
    CambioAvantiEIndietro(st, grande, NuovoGruppo(QStringLiteral("Grande bench 2")), righe);
}

// One run: the account's rows are gone afterwards. Beside it the two
// DELETEs of the same rows straight through SQLite on a copy (the totals'
// rebuild, which the program does too, not in them).
void EliminaRisorsa(benchmark::State& st) {
    Apri(st);
    const qint32 risorsa =
        Valore(QStringLiteral("SELECT RisorsaID FROM T_Mov WHERE Giroconto<>0 GROUP BY RisorsaID "
                              "ORDER BY count(*) LIMIT 1"))
            .toInt();
    const qint64 righe =
        Valore(QStringLiteral("SELECT count(*) FROM T_Mov WHERE RisorsaID=? OR Giroconto IN "
                              "(SELECT Giroconto FROM T_Mov WHERE RisorsaID=? AND Giroconto<>0)"),
               {risorsa, risorsa})
            .toLongLong();
    const QString copia = CopiaGrezza(), copiaPavimento = CopiaGrezza(QStringLiteral("pavimento"));
    const QByteArray r = QByteArray::number(risorsa);
    const QList<QByteArray> grezze{"DELETE FROM T_Mov WHERE Giroconto IN (SELECT Giroconto FROM "
                                   "T_Mov WHERE RisorsaID=" +
                                       r + " AND Giroconto<>0)",
                                   "DELETE FROM T_Mov WHERE RisorsaID=" + r};
    bool fatta = true;
    piccoProgramma = 0;
    bench::ProgrammaAccantoGrezzo(
        st,
        [&] {
            Programma([&] {
                Variazione v;
                v.elimina = true;
                v.dove = QStringLiteral("RisorsaID=") + QString::number(risorsa);
                v.totali = true;
                v.risorsaGiroconti = risorsa;
                fatta = EseguiVariazione(v);
            });
        },
        [&] { bench::ScritturaGrezza(st, copia, grezze, bench::kCacheComeProgramma, Codice()); },
        {},
        [&] {
            bench::ScritturaGrezza(st, copiaPavimento, grezze, bench::kCachePavimentoMB, Codice());
        });
    QFile::remove(copia);
    QFile::remove(copiaPavimento);
    if (!fatta || interfaccia.Messaggi) {
        st.SkipWithError("cancellazione non riuscita");
        return;
    }
    Figure(st, righe);
    TotaliComeSql(st);
}

// One run: the payee table is empty afterwards. Beside it the same change
// straight through SQLite on a copy: a destination for each payee, every
// row of T_Scadenze and T_Mov moved to it in one pass, the payees deleted.
void SoggettiInDestinazioni(benchmark::State& st) {
    Apri(st);
    const qint64 righe =
        Valore(QStringLiteral("SELECT count(*) FROM T_Mov WHERE SoggettoID IS NOT NULL"))
            .toLongLong();
    const QString copia = CopiaGrezza(), copiaPavimento = CopiaGrezza(QStringLiteral("pavimento"));
    const QByteArray nuovo = "SoggettoID + (SELECT ifnull(max(DestinazioneID), 0) FROM "
                             "T_Destinazioni)";
    const QList<QByteArray> grezze{
        "CREATE TEMP TABLE d AS SELECT SoggettoID AS s, " + nuovo + " AS d FROM T_Soggetti",
        "INSERT INTO T_Destinazioni (DestinazioneID, \"Desc\", Note, InUso) SELECT d.d, "
        "\"Desc\", Note, InUso FROM T_Soggetti JOIN temp.d ON d.s = SoggettoID",
        "UPDATE T_Scadenze SET DestinazioneID = (SELECT d FROM temp.d WHERE s = "
        "SoggettoID), SoggettoID = NULL WHERE SoggettoID IS NOT NULL",
        "UPDATE T_Mov SET DestinazioneID = SoggettoID + (SELECT min(d - s) FROM "
        "temp.d), SoggettoID = NULL WHERE +SoggettoID IS NOT NULL",
        "DELETE FROM T_Soggetti"};
    piccoProgramma = 0;
    bench::ProgrammaAccantoGrezzo(
        st, [&] { Programma([] { TrasformaSoggettiInDestinazioni(); }); },
        [&] { bench::ScritturaGrezza(st, copia, grezze, bench::kCacheComeProgramma, Codice()); },
        {},
        [&] {
            bench::ScritturaGrezza(st, copiaPavimento, grezze, bench::kCachePavimentoMB, Codice());
        });
    QFile::remove(copia);
    QFile::remove(copiaPavimento);
    if (interfaccia.Messaggi) st.SkipWithError("trasformazione non riuscita");
    st.counters["righe"] = double(righe);
    st.counters["ms_per_riga"] = righe > 0 ? st.counters["programma_ms"].value / double(righe) : 0;
    st.counters["memoria_MB"] = piccoProgramma;
}

}  // namespace

// Argument 0 the plain archive, 1 the coded one, side by side.
BENCHMARK(AggregatoGrezzo)
    ->ArgName("cifrato")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::Secondi(1.0));
BENCHMARK(CambioGruppo)
    ->ArgName("cifrato")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(2));
BENCHMARK(CambioGruppoGrande)
    ->ArgName("cifrato")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(2));
BENCHMARK(EliminaRisorsa)
    ->ArgName("cifrato")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(SoggettiInDestinazioni)
    ->ArgName("cifrato")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        if (aperto >= 0) bench::ChiudiCopia();
        for (const QString& p : copie)
            if (!p.isEmpty()) QFile::remove(p);
    });
}
