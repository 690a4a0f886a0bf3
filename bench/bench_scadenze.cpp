// The due-date engine on working copies of the generated archives: the year
// 2025 of four rules (daily, weekly, monthly on the last Friday, and a daily
// transfer with three deposits), the regeneration of the transfer rule with
// every tenth transfer partly settled, and the deletion of the daily rule
// with its rows, each committed to disk, with peak memory. The daily rule
// runs on the 10 thousand archive too. Then the planner window's opening on
// the transfer rule and the preparing of its print (1460 rows), on both
// archives.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "planner/ConfermaScadenza.h"
#include "planner/Scadenze.h"
#include "planner/frmStrScad.h"
#include "planner/frmStrScadStampa.h"
#include "register/MovimentoSaldato.h"
#include "register/ScritturaMovimenti.h"
#include "startup/DatiArchivio.h"
#include "startup/modUtilKTV.h"

namespace {

bench::SenzaFinestre interfaccia("bench_scadenze");
qint64 aperto = 0;

QVariant Valore(const QString& sql, const QVariantList& valori = {}) {
    auto rs = DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

void Apri(qint64 n) {
    if (aperto == n) return;
    if (aperto != 0) bench::ChiudiCopia();
    const bench::ArchivioGenerato a = bench::Archivio(n);
    bench::ApriArchivio(bench::CopiaDiLavoro(a, QStringLiteral("scadenze.zoq")));
    aperto = n;
}

enum TipoRegola { Giornaliera, Settimanale, Mensile, Giroconto };
const char* const kNomi[] = {"giornaliera", "settimanale", "ultimo venerdi", "giroconto"};

// The rule's values for 2025: until 31/12/2025 from 01/01/2025.
ValoriScadenza Valori(TipoRegola regola) {
    ValoriScadenza v;
    v.Descrizione = QStringLiteral("Prova ") + kNomi[regola];
    v.Dal = QStringLiteral("01-01-2025");
    v.Al = QStringLiteral("31-12-2025");
    v.PerNVolte = false;
    v.OgniN = QStringLiteral("1");
    const QVector<int> risorse = [] {
        QVector<int> r;
        auto rs = DatiArchivio().DbArchivio->OpenRecordset(
            QStringLiteral("SELECT RisorsaID FROM T_Risorse WHERE Tipo<>60 ORDER BY RisorsaID "
                           "LIMIT 4"),
            jet::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) r << rs->Fields(0).Value().toInt();
        return r;
    }();
    if (regola == Giroconto) {
        v.Giroconto = true;
        GirocontoScadenza& g = v.Trasferimento;
        g.GirRisorsaID = risorse[0];
        g.GirRisorsa1ID = risorse[1];
        g.GirRisorsa2ID = risorse[2];
        g.GirRisorsa3ID = risorse[3];
        g.GirImp = 30;
        g.GirImp1 = g.GirImp2 = g.GirImp3 = 10;
    } else {
        v.GruppoID = Valore(QStringLiteral("SELECT min(GruppoID) FROM T_Gruppi WHERE tpo=1")).toInt();
        v.RisorsaID = risorse[0];
        v.Importo = QStringLiteral("12,5");
    }
    v.TpoPer = regola == Settimanale ? 1 : regola == Mensile ? 2 : 0;
    v.Per = regola == Settimanale ? 1 : regola == Mensile ? 36 : -1;  // Monday; "ultimo"
    v.Gio = regola == Mensile ? 5 : -1;                               // Friday
    return v;
}

// The rule's row, stored when missing; its ID.
qint32 IDRegola(const ValoriScadenza& v) {
    const QVariant id =
        Valore(QStringLiteral("SELECT ScadenzaID FROM T_Scadenze WHERE Desc=?"), {v.Descrizione});
    if (id.isValid()) return id.toInt();
    jet::Recordset& rs = *DatiArchivio().rsScadenze;
    rs.AddNew();
    ScriviScadenza(rs, v);
    rs.Update();
    rs.setBookmark(rs.LastModified());
    return rs.Fields(0).Value().toInt();
}

int Righe(qint32 id) {
    return Valore(QStringLiteral("SELECT count(*) FROM T_Mov WHERE ScadenzaID=?"), {id}).toInt();
}

// The timed run of one rule; false when it did not go through.
bool Genera(benchmark::State& st, qint32 id, const ValoriScadenza& v, int& righe) {
    QElapsedTimer t;
    t.start();
    const bool fatto = Ricalcola(id, CaselleDi(v), nullptr);
    st.SetIterationTime(t.nsecsElapsed() / 1e9);
    righe = Righe(id);
    if (!fatto || interfaccia.Messaggi) st.SkipWithError("generazione non riuscita");
    return fatto;
}

void Contatori(benchmark::State& st, double righe) {
    st.counters["righe"] = righe;
    st.counters["s_per_riga"] = benchmark::Counter(
        righe, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    st.counters["memoria_MB"] = bench::PiccoMB();
}

// range(0): the rule; range(1): the archive's transactions. Every round
// starts from a rule without rows.
void GeneraAnno(benchmark::State& st) {
    Apri(st.range(1));
    const ValoriScadenza v = Valori(static_cast<TipoRegola>(st.range(0)));
    const qint32 id = IDRegola(v);
    st.SetLabel(kNomi[st.range(0)]);
    int righe = 0;
    bench::AzzeraPicco();
    for (auto _ : st) {
        DatiArchivio().DbArchivio->Execute(QStringLiteral("DELETE FROM T_Mov WHERE ScadenzaID=?"),
                                           {id});
        if (!Genera(st, id, v, righe)) break;
    }
    Contatori(st, righe);
}

// Settles the deposit into the first account of every tenth transfer of
// the rule through the transaction store.
void SaldaUnoSuDieci(qint32 id) {
    QVector<qint32> ids;
    auto rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT min(MovID) FROM T_Mov WHERE ScadenzaID=? AND Ent>0 "
                       "GROUP BY Giroconto ORDER BY Giroconto"),
        jet::dbOpenSnapshot, {id});
    for (int i = 0; !rs->Eof(); rs->MoveNext(), ++i)
        if (i % 10 == 0) ids << rs->Fields(0).Value().toInt();
    rs->Close();
    ScritturaMovimenti s({.totaliMostrati = false, .limiti = false});
    for (qint32 movID : ids)
        s.Modifica(movID, [](jet::Recordset& mov) { mov["sal"] = MarcaSaldato(true); });
    s.Commit();
}

// Every row of the rule out, through the store: the settled ones leave the
// totals and balances.
void Azzera(qint32 id) {
    QVector<qint32> ids;
    auto rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT MovID FROM T_Mov WHERE ScadenzaID=?"), jet::dbOpenSnapshot, {id});
    for (; !rs->Eof(); rs->MoveNext()) ids << rs->Fields(0).Value().toInt();
    rs->Close();
    ScritturaMovimenti s;
    for (qint32 movID : ids) s.Elimina(movID);
    s.Commit();
}

// Regeneration of the transfer rule: its unsettled rows out, the rows of the
// dates without a settled leg in.
void Rigenera(benchmark::State& st) {
    Apri(1000000);
    const ValoriScadenza v = Valori(Giroconto);
    const qint32 id = IDRegola(v);
    int righe = 0, toccate = 0;
    bench::AzzeraPicco();
    for (auto _ : st) {
        Azzera(id);
        Ricalcola(id, CaselleDi(v), nullptr);
        SaldaUnoSuDieci(id);
        // The kept transfers stay whole; every other row goes and comes back.
        const int tenute = Valore(QStringLiteral("SELECT count(*) FROM T_Mov WHERE Giroconto IN "
                                                 "(SELECT Giroconto FROM T_Mov WHERE "
                                                 "ScadenzaID=? AND ") +
                                      SqlMovimentoSaldato() + QStringLiteral(")"),
                                  {id})
                               .toInt();
        toccate = 2 * (Righe(id) - tenute);
        if (!Genera(st, id, v, righe)) break;
    }
    Contatori(st, toccate);
    Azzera(id);
}

// The deletion of the daily rule with its rows, as the list's delete does it.
void Elimina(benchmark::State& st) {
    Apri(1000000);
    const ValoriScadenza v = Valori(Giornaliera);
    int righe = 0;
    bench::AzzeraPicco();
    for (auto _ : st) {
        const qint32 id = IDRegola(v);
        Ricalcola(id, CaselleDi(v), nullptr);
        righe = Righe(id);
        QElapsedTimer t;
        t.start();
        {
            jet::Transazione tr(*DatiArchivio().DbArchivio);
            EliminaScadenza(id);
            DatiArchivio().rsScadenze->Delete();
            tr.Commit();
        }
        st.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (Righe(id) != 0) {
            st.SkipWithError("regola non cancellata");
            break;
        }
    }
    Contatori(st, righe);
}

// The year's transfer rule with its rows, generated when missing.
qint32 GirocontoGenerato() {
    const ValoriScadenza v = Valori(Giroconto);
    const qint32 id = IDRegola(v);
    if (Righe(id) == 0) Ricalcola(id, CaselleDi(v), nullptr);
    return id;
}

// The planner window made and opened on the transfer rule; range(0): the
// archive's transactions.
void AperturaFinestra(benchmark::State& st) {
    Apri(st.range(0));
    const qint32 id = GirocontoGenerato();
    bench::AzzeraPicco();
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        frmStrScad finestra;
        finestra.Prepara(id);
        st.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
    st.counters["memoria_MB"] = bench::PiccoMB();
}

// The print of the transfer rule prepared, as each print does it: a fresh
// hidden window and its sheet filled. range(0): the archive's transactions.
void PreparaStampa(benchmark::State& st) {
    Apri(st.range(0));
    const qint32 id = GirocontoGenerato();
    frmStrScad finestra;
    finestra.Prepara(id);
    int righe = Righe(id);
    bench::AzzeraPicco();
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        frmStrScadStampa stampa(finestra);
        const bool fatto = stampa.Prepara(id) != nullptr;
        st.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (!fatto) {
            st.SkipWithError("stampa non preparata");
            break;
        }
    }
    Contatori(st, righe);
}

}  // namespace

BENCHMARK(GeneraAnno)
    ->Args({Giornaliera, 1000000})
    ->Args({Settimanale, 1000000})
    ->Args({Mensile, 1000000})
    ->Args({Giroconto, 1000000})
    ->Args({Giornaliera, 10000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(5));
BENCHMARK(Rigenera)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(5));
BENCHMARK(Elimina)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(5));
BENCHMARK(AperturaFinestra)
    ->Arg(1000000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(5));
BENCHMARK(PreparaStampa)
    ->Arg(1000000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(5));

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        if (aperto != 0) bench::ChiudiCopia();
    });
}
