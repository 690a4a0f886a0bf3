// The availability analyses on the generated archives, which they only read:
// the daily availability and the month projection of the 3000-row month
// (March 2005), of its account and of all accounts, on the archives of 10
// thousand and 1 million transactions; the trend of 2005 over all accounts
// in projection on the 1 million one, against a plain SQLite sum of that
// year's unsettled rows and of every unsettled row up to its end; the
// months' rows read straight from SQLite on both archives; peak memory of
// each. The 1 million cases and the trends on the coded archives too (the
// last argument 1), beside the plain ones; the trends beside their raw
// statements at the engine's floor (the pages they read all in a warm
// cache).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QRadioButton>
#include <array>
#include <cmath>
#include <map>

#include "analyses/frmAnaDispGiornaliera.h"
#include "analyses/frmAnaProiezione.h"
#include "analyses/frmAnaSaldi.h"
#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/grid/F1Book.h"
#include "register/MovimentoSaldato.h"
#include "register/StatoRegistro.h"
#include "startup/DatiArchivio.h"
#include "startup/Liste.h"

namespace {

bench::SenzaFinestre interfaccia("bench_disponibilita");
QString aperto;  // the archive open now

void Chiudi() {
    if (frmAnaDispGiornaliera::Caricata()) delete &frmAnaDispGiornaliera::Istanza();
    if (frmAnaProiezione::Caricata()) delete &frmAnaProiezione::Istanza();
    if (frmAnaSaldi::Caricata()) delete &frmAnaSaldi::Istanza();
}

// The archive of n transactions open, the register on the 3000-row month.
bench::ArchivioGenerato Apri(qint64 n, bool cifrato = false) {
    const bench::ArchivioGenerato a = bench::ArchivioCifratoSe(n, cifrato);
    if (aperto != a.percorso) {
        Chiudi();
        bench::ApriArchivio(a.percorso, true, a.codice);
        aperto = a.percorso;
    }
    Mostrato().ImpostaMese(short(a.inizioMese.month()));
    Mostrato().ImpostaAnno(short(a.inizioMese.year()));
    Mostrato().ImpostaRisorsa(0);
    return a;
}

// range(0): the archive's transactions; range(1): 1 the month's account, 0
// all accounts.
template <class F>
void Mese(benchmark::State& st) {
    const bench::ArchivioGenerato a = Apri(st.range(0), st.range(2) != 0);
    F& f = F::Istanza();
    bCambioLista = true;
    SelezionaID(f.cboRisorsa, st.range(1) != 0 ? a.risorsaMese : 0);
    bCambioLista = false;
    f.Ricalcola();
    malloc_trim(0);
    bench::AzzeraPicco();
    for (auto _ : st) f.Ricalcola();
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante il calcolo");
    st.counters["memoria_MB"] = bench::PiccoMB();
}

void DispGiornaliera(benchmark::State& st) { Mese<frmAnaDispGiornaliera>(st); }
void Proiezione(benchmark::State& st) { Mese<frmAnaProiezione>(st); }

QByteArray Seriale(const QDate& d) { return QByteArray::number(jet::SerialeDaData(d)); }

// What the trend in projection reads at the least: every unsettled
// ordinary row up to the end of 2005 (the balance before the period and the
// year's months), converted and summed in one pass through the table.
QByteArray SqlAndamentoGrezzo() {
    return "SELECT count(*), sum(ifnull(M.Ent,0) * ifnull(V.cambio,0)), "
           "sum(ifnull(M.Usc,0) * ifnull(V.cambio,0)) FROM T_Mov AS M "
           "LEFT JOIN T_Risorse AS R ON R.RisorsaID = M.RisorsaID "
           "LEFT JOIN T_Valute AS V ON V.ValutaID = R.ValutaID "
           "WHERE " +
           SqlMovimentoNonSaldato("M").toUtf8() + " AND +M.dtA BETWEEN " +
           Seriale(QDate(1980, 1, 1)) + " AND " + Seriale(QDate(2005, 12, 31)) +
           " AND ifnull(+M.Giroconto, 0) = 0";
}

// The trend of 2005 over all accounts in projection, beside its one pass
// over the table raw and at the engine's floor.
void AndamentoProiezione(benchmark::State& st) {
    Apri(1000000, st.range(0) != 0);
    frmAnaSaldi& f = frmAnaSaldi::Istanza();
    f.cboMese[0]->setCurrentIndex(0);
    f.cboMese[1]->setCurrentIndex(11);
    f.cboAnno[0]->setCurrentIndex(2005 - 1980);
    f.cboAnno[1]->setCurrentIndex(2005 - 1980);
    SelezionaPrimo(f.cboRisorsa);
    f.optProiezione->setChecked(true);
    f.Ricalcola();
    malloc_trim(0);
    bench::AzzeraPicco();
    const double ms = bench::CicloMs(st, [&] { f.Ricalcola(); });
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante il calcolo");
    st.counters["righe"] = f.grd->UltimaRiga();
    st.counters["memoria_MB"] = bench::PiccoMB();
    const bench::ArchivioGenerato a = bench::ArchivioCifratoSe(1000000, st.range(0) != 0);
    bench::GrezzoEPavimento(st, ms, bench::CopiaPerLetturaGrezza(a), a.codice,
                            [](bench::LetturaGrezza& l) { l.Leggi(SqlAndamentoGrezzo()); });
}

// The grid's figures: for each row from "Saldo precedente" on, its income,
// expense, net and balance.
std::vector<double> Figure(F1Book* g) {
    std::vector<double> v;
    for (int r = 3; r <= g->UltimaRiga(); ++r)
        for (int c = 2; c <= 5; ++c) v.push_back(g->NumeroCella(r, c));
    return v;
}

// The same question as the trend of 2005 to 2024 over all accounts, in SQL
// over the transactions themselves (the totals table left out): the balance
// before 2005 from the accounts' opening balances and every settled row
// before it (and, in projection, every unsettled ordinary row), then each
// month's converted income and expense of its settled ordinary rows, what
// its settled transfers leave once converted (income when positive), and in
// projection its unsettled ordinary rows. The figures as the grid shows them.
std::vector<double> StessaDomandaAndamento(bool proiezione) {
    jet::Database& db = *DatiArchivio().DbArchivio;
    const QString cambio =
        "(SELECT V.cambio FROM T_Risorse AS R JOIN T_Valute AS V ON "
        "V.ValutaID = R.ValutaID WHERE R.RisorsaID = M.RisorsaID)";
    const QString ordinaria = "ifnull(M.Giroconto, 0) = 0";
    const QString saldata = SqlMovimentoSaldato("M"), nonSaldata = SqlMovimentoNonSaldato("M");
    const QString conta = proiezione ? "(" + saldata + " OR " + ordinaria + ")" : saldata;
    jet::RecordsetPtr rs = db.OpenRecordset(
        "SELECT (SELECT sum(R.SaldoIni * V.cambio) FROM T_Risorse AS R JOIN T_Valute AS V ON "
        "V.ValutaID = R.ValutaID) + (SELECT sum((ifnull(M.Ent,0) - ifnull(M.Usc,0)) * " +
            cambio + ") FROM T_Mov AS M WHERE M.dtA < ? AND " + conta + ")",
        jet::dbOpenSnapshot, {QDate(2005, 1, 1)});
    double saldo = rs->Fields(0).Value().toDouble();
    rs->Close();
    std::vector<double> v{0, 0, 0, saldo};
    rs = db.OpenRecordset(
        "SELECT Year(M.dtA) * 12 + Month(M.dtA) AS m, "
        "sum(CASE WHEN " +
            ordinaria + " AND " + saldata + " THEN ifnull(M.Ent,0) * " + cambio +
            " END), "
            "sum(CASE WHEN " +
            ordinaria + " AND " + saldata + " THEN ifnull(M.Usc,0) * " + cambio +
            " END), "
            "sum(CASE WHEN NOT " +
            ordinaria + " AND " + saldata + " THEN (ifnull(M.Ent,0) - ifnull(M.Usc,0)) * " + cambio +
            " END), "
            "sum(CASE WHEN " +
            ordinaria + " AND " + nonSaldata + " THEN ifnull(M.Ent,0) * " + cambio +
            " END), "
            "sum(CASE WHEN " +
            ordinaria + " AND " + nonSaldata + " THEN ifnull(M.Usc,0) * " + cambio +
            " END) "
            "FROM T_Mov AS M WHERE M.dtA >= ? AND M.dtA < ? GROUP BY m",
        jet::dbOpenSnapshot, {QDate(2005, 1, 1), QDate(2025, 1, 1)});
    std::map<int, std::array<double, 5>> mesi;
    for (; !rs->Eof(); rs->MoveNext()) {
        std::array<double, 5>& a = mesi[rs->Fields(0).Value().toInt()];
        for (int k = 0; k < 5; ++k) a[k] = rs->Fields(k + 1).Value().toDouble();
    }
    rs->Close();
    for (int m = 2005 * 12 + 1; m <= 2024 * 12 + 12; ++m) {
        const std::array<double, 5> a = mesi.count(m) ? mesi[m] : std::array<double, 5>{};
        double entrate = a[0] + std::max(a[2], 0.0), uscite = a[1] - std::min(a[2], 0.0);
        if (proiezione) entrate += a[3], uscite += a[4];
        saldo += entrate - uscite;
        v.insert(v.end(), {entrate, -uscite, entrate - uscite, saldo});
    }
    return v;
}

// A statement of the trend's sums and its period, from da up to before a.
struct SommaPeriodo {
    QString sql;
    QDate da, a;
};

// The trend's sums at the engine's pace: the month rows of T_Totali in the
// period, converted, and in projection one pass over T_Mov adding up the
// converted unsettled ordinary rows up to the period's end by month.
QList<SommaPeriodo> SommeAndamento(bool proiezione) {
    const QString cambi =
        " AS M LEFT JOIN T_Risorse AS R ON R.RisorsaID = M.RisorsaID LEFT JOIN T_Valute AS V ON "
        "V.ValutaID = R.ValutaID ";
    QList<SommaPeriodo> somme{
        {"SELECT M.dtA, sum(M.Ent * V.cambio), sum(M.Usc * V.cambio) FROM T_Totali" + cambi +
             "WHERE M.dtA >= ? AND M.dtA < ? GROUP BY M.dtA",
         QDate(2005, 1, 1), QDate(2025, 1, 1)}};
    if (proiezione)
        somme.append(
            {"SELECT CAST(strftime('%Y%m', M.dtA + 2415018.5) AS INTEGER) AS m, "
             "sum(ifnull(M.Ent, 0) * V.cambio), sum(ifnull(M.Usc, 0) * V.cambio) FROM T_Mov" +
                 cambi + "WHERE " + SqlMovimentoNonSaldato("M") +
                 " AND ifnull(M.Giroconto, 0) = 0 AND +M.dtA >= ? AND +M.dtA < ? GROUP BY m",
             QDate(1800, 1, 1), QDate(2025, 1, 1)});
    return somme;
}

void AndamentoGrezzo(bool proiezione) {
    jet::Database& db = *DatiArchivio().DbArchivio;
    for (const SommaPeriodo& q : SommeAndamento(proiezione)) {
        jet::RecordsetPtr rs = db.OpenRecordset(q.sql, jet::dbOpenSnapshot, {q.da, q.a});
        for (; !rs->Eof(); rs->MoveNext()) benchmark::DoNotOptimize(rs->Fields(1).Value());
        rs->Close();
    }
}

// The same sums straight through SQLite.
void AndamentoGrezzo(bench::LetturaGrezza& l, bool proiezione) {
    for (const SommaPeriodo& q : SommeAndamento(proiezione))
        l.Leggi(q.sql.toUtf8(), {jet::SerialeDaData(q.da), jet::SerialeDaData(q.a)});
}

// The trend of 2005 to 2024 over all accounts, real (range(0) 0) or in
// projection (1), computed on the 10 thousand and the 1 million archive in
// turns, each time beside its sums at the engine's pace on the same side;
// then each side's figures against the same question put to SQL.
void Andamento20Anni(benchmark::State& st) {
    const bool cifrato = st.range(1) != 0;
    const bench::ArchivioGenerato generati[2] = {bench::ArchivioCifratoSe(10000, cifrato),
                                                 bench::ArchivioCifratoSe(1000000, cifrato)};
    Apri(1000000, cifrato);
    frmAnaSaldi& f = frmAnaSaldi::Istanza();
    f.cboMese[0]->setCurrentIndex(0);
    f.cboMese[1]->setCurrentIndex(11);
    f.cboAnno[0]->setCurrentIndex(2005 - 1980);
    f.cboAnno[1]->setCurrentIndex(2024 - 1980);
    SelezionaPrimo(f.cboRisorsa);
    (st.range(0) ? f.optProiezione : f.optReale)->setChecked(true);
    bench::ArchivioAccanto diecimila(generati[0].percorso, generati[0].codice);
    std::vector<double> tempi[2], grezzi[2];
    std::vector<double> figure[2];
    bench::MisuraATurni(
        st,
        [&](int i) {
            diecimila.Usa(i == 0);
            QElapsedTimer orologio;
            orologio.start();
            f.Ricalcola();
            const double us = orologio.nsecsElapsed() / 1e3;
            tempi[i].push_back(us);
            figure[i] = Figure(f.grd);
            // The same sums at the engine's pace, on the same side.
            orologio.restart();
            AndamentoGrezzo(st.range(0) != 0);
            grezzi[i].push_back(orologio.nsecsElapsed() / 1e3);
            return us;
        },
        [&] {
            for (int i = 0; i < 2; ++i) tempi[i].clear(), grezzi[i].clear();
        });
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante il calcolo");
    bench::RiportaProgrammaEGrezzo(st, tempi, grezzi);
    for (int i = 0; i < 2; ++i) {
        diecimila.Usa(i == 0);
        const std::vector<double> attese = StessaDomandaAndamento(st.range(0) != 0);
        bool uguali = attese.size() == figure[i].size();
        for (size_t k = 0; uguali && k < attese.size(); ++k)
            uguali =
                std::abs(attese[k] - figure[i][k]) <= 1e-6 * std::max(1.0, std::abs(attese[k]));
        if (!uguali) st.SkipWithError("le cifre non sono quelle della stessa domanda in SQL");
    }
    // The rows the trend adds up beside the totals: in projection every
    // unsettled ordinary row up to its end.
    for (int i = 0; i < 2; ++i) {
        diecimila.Usa(i == 0);
        jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
            "SELECT count(*) FROM T_Mov WHERE dtA < ? AND " + SqlMovimentoNonSaldato() +
                " AND ifnull(Giroconto, 0) = 0",
            jet::dbOpenSnapshot, {QDate(2025, 1, 1)});
        if (st.range(0)) st.counters[i ? "non_saldate_1M" : "non_saldate_10k"] = rs->Fields(0).Value().toDouble();
        rs->Close();
    }
    diecimila.Usa(false);
    st.counters["mesi"] = f.grd->UltimaRiga() - 3;
    bench::GrezzoEPavimento(
        st, st.counters["calcolo_1M_us"].value / 1e3, bench::CopiaPerLetturaGrezza(generati[1]),
        generati[1].codice,
        [&](bench::LetturaGrezza& l) { AndamentoGrezzo(l, st.range(0) != 0); }, false);
}

// A count and converted sums straight from SQLite on the 1 million archive.
void SommaGrezza(benchmark::State& st, const QByteArray& sql) {
    double righe = 0, somma = 0;
    bench::InterrogazioneGrezza(st, bench::Archivio(1000000).percorso, sql,
                                [&](const auto& colonna) {
                                    righe = colonna(0);
                                    somma += colonna(1);
                                });
    benchmark::DoNotOptimize(somma);
    st.counters["movimenti"] = righe;
}

// The baseline: the converted sums of 2005's unsettled ordinary rows.
void NonSaldatiGrezzo(benchmark::State& st) {
    SommaGrezza(st,
                "SELECT count(*), sum(Ent * cambio), sum(Usc * cambio) FROM Q_Mov WHERE "
                "dtA BETWEEN " +
                    Seriale(QDate(2005, 1, 1)) + " AND " + Seriale(QDate(2005, 12, 31)) +
                    " AND " + SqlMovimentoNonSaldato().toUtf8() + " AND IFNULL(Giroconto, 0) = 0");
}

void AndamentoGrezzo(benchmark::State& st) { SommaGrezza(st, SqlAndamentoGrezzo()); }

// One aggregate over every row of T_Mov: what a pass over the table costs.
void TuttoGrezzo(benchmark::State& st) {
    SommaGrezza(st,
                "SELECT count(*), sum(ifnull(Ent,0) - ifnull(Usc,0)) FROM T_Mov WHERE " +
                    SqlMovimentoSaldato().toUtf8());
}

// The month's rows over all accounts straight from SQLite, as the daily
// availability (settled rows) and the projection (ordinary rows) read them,
// with the program's page cache; range(0): the archive's transactions,
// range(1): 1 the projection's rows.
void MeseGrezzo(benchmark::State& st) {
    const bench::ArchivioGenerato a = bench::Archivio(st.range(0));
    const QDate fine = a.inizioMese.addMonths(1).addDays(-1);
    const QByteArray da = Seriale(a.inizioMese), al = Seriale(fine);
    const QByteArray sql =
        st.range(1) != 0
            ? "SELECT sal, Ent, Usc, cambio FROM Q_Mov WHERE ((Giroconto=0 AND dtA BETWEEN " + da +
                  " AND " + al + ") OR (Giroconto IS NULL AND dtA BETWEEN " + da + " AND " + al +
                  "))"
            : "SELECT dtA, Ent, Usc, cambio FROM Q_Mov WHERE " + SqlMovimentoSaldato().toUtf8() +
                  " AND dtA BETWEEN " + da +
                  " AND " + al;
    double somma = 0;
    const int righe = bench::InterrogazioneGrezza(
        st, a.percorso, sql, [&](const auto& colonna) { somma += colonna(1) * colonna(3); }, true);
    benchmark::DoNotOptimize(somma);
    st.counters["movimenti"] = righe;
}

}  // namespace

// The raw reads first: the analyses open the archive exclusively.
BENCHMARK(NonSaldatiGrezzo)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));
BENCHMARK(AndamentoGrezzo)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));
BENCHMARK(TuttoGrezzo)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));
BENCHMARK(MeseGrezzo)
    ->Args({10000, 0})
    ->Args({1000000, 0})
    ->Args({10000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Giri(5))
    ->DisplayAggregatesOnly(true);

void Mesi(benchmark::internal::Benchmark* b) {
    b->Args({10000, 1, 0})
        ->Args({1000000, 1, 0})
        ->Args({1000000, 1, 1})
        ->Args({10000, 0, 0})
        ->Args({1000000, 0, 0})
        ->Args({1000000, 0, 1})
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(bench::Giri(5))
        ->DisplayAggregatesOnly(true);
}
BENCHMARK(DispGiornaliera)->Apply(Mesi);
BENCHMARK(Proiezione)->Apply(Mesi);
BENCHMARK(AndamentoProiezione)
    ->ArgName("cifrato")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(5));
BENCHMARK(Andamento20Anni)
    ->ArgNames({"proiezione", "cifrato"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(5));

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        Chiudi();
        if (DatiArchivio().DbArchivio) DatiArchivio().DbArchivio->Close();
        DatiArchivio() = TDatiArchivio();
    });
}
