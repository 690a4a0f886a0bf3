// The chart window on the 1 million archive, which it only reads: the
// expenses of 2005 by category over all accounts against a raw GROUP BY of
// the same rows; the availability of all accounts in 2005 with its first
// offscreen paint against a raw sum of those rows; the availability over
// every settled transaction, with peak memory. The breakdowns of the whole
// archive (1990 to 2025) on the 10 thousand and the 1 million archive side
// by side, against one raw aggregate over T_Mov, each result checked against
// the same question put to plain SQLite. The availability over every row
// on the coded archive too (argument 1), beside the plain one. Each
// whole-archive figure beside its raw statement at the engine's floor (the
// pages it reads all in a warm cache).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <cmath>

#include "analyses/frmAnaGrafici.h"
#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/chart/VtChart.h"
#include "platform/jet/jet.h"
#include "register/MovimentoSaldato.h"
#include "startup/DatiArchivio.h"
#include "startup/Liste.h"

namespace {

bench::SenzaFinestre interfaccia("bench_grafici");

frmAnaGrafici& Finestra(int tipo, const QString& da, const QString& a, bool cifrato = false) {
    bench::ApriMilione(cifrato, [] {
        if (frmAnaGrafici::Caricata()) delete &frmAnaGrafici::Istanza();
    });
    frmAnaGrafici& f = frmAnaGrafici::Istanza();
    f.cboTipo->setCurrentIndex(f.cboTipo->findData(tipo));
    f.cboRisorsa->setCurrentIndex(0);
    f.txt_Da->setText(da);
    f.txt_A->setText(a);
    f.optUsc->setChecked(tipo != frmAnaGrafici::Disponibilita);
    f.resize(800, 560);
    f.show();
    return f;
}

void Gruppi(benchmark::State& st) {
    frmAnaGrafici& f = Finestra(frmAnaGrafici::Gruppi, "01-01-2005", "31-12-2005");
    for (auto _ : st) f.Ricalcola();
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante il calcolo");
    st.counters["voci"] = f.grf->NumColonneGrafico();
}

void DisponibilitaAnno(benchmark::State& st) {
    frmAnaGrafici& f = Finestra(frmAnaGrafici::Disponibilita, "01-01-2005", "31-12-2005");
    for (auto _ : st) {
        f.Ricalcola();
        QImage img(f.grf->size(), QImage::Format_RGB32);
        QPainter p(&img);
        f.grf->render(&p);
    }
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante il calcolo");
    st.counters["punti"] = f.grf->NumRigheGrafico();
}

// The availability over every settled row beside one raw pass that reads
// what the chart reads of them, each row's amount converted at its
// account's rate (a count and the sum, on a copy: the window holds the
// archive; the chart's date order is not in it), with the peak memory of
// the chart over the year 2005 and over every row, each from the window
// alone.
void DisponibilitaTutta(benchmark::State& st) {
    const bool cifrato = st.range(0) != 0;
    const bench::ArchivioGenerato a = bench::ArchivioCifratoSe(1000000, cifrato);
    const QString copia = bench::CopiaPerLetturaGrezza(a);
    frmAnaGrafici& f =
        Finestra(frmAnaGrafici::Disponibilita, "01-01-2005", "31-12-2005", cifrato);
    malloc_trim(0);
    bench::AzzeraPicco();
    f.Ricalcola();
    const double memoriaAnno = bench::PiccoMB();
    f.txt_Da->setText("01-01-1980");
    f.txt_A->setText("31-12-2030");
    malloc_trim(0);
    bench::AzzeraPicco();
    f.Ricalcola();
    const double memoriaTutta = bench::PiccoMB();
    double righe = 0;
    const bench::Istruzioni passata = [&](bench::LetturaGrezza& l) {
        l.Leggi("SELECT count(*), sum((ifnull(M.Ent, 0) - ifnull(M.Usc, 0)) * V.cambio) "
                "FROM T_Mov AS M LEFT JOIN T_Risorse AS R ON R.RisorsaID = M.RisorsaID "
                "LEFT JOIN T_Valute AS V ON V.ValutaID = R.ValutaID WHERE " +
                    SqlMovimentoSaldato("M").toUtf8(),
                {}, [&](const auto& colonna) { righe = colonna(0); });
    };
    bench::LetturaGrezza grezza(st, copia, a.codice);
    bench::PavimentoLettura pavimento(st, copia, a.codice, passata);
    bench::ProgrammaAccantoGrezzo(
        st, [&] { f.Ricalcola(); }, [&] { passata(grezza); }, {}, [&] { pavimento.Misura(); });
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante il calcolo");
    st.counters["righe"] = righe;
    st.counters["punti"] = f.grf->NumRigheGrafico();
    st.counters["memoria_anno_MB"] = memoriaAnno;
    st.counters["memoria_MB"] = memoriaTutta;
    st.counters["memoria_oltre_anno_MB"] = memoriaTutta - memoriaAnno;
}

// The chart's slices: label and value.
using Fette = QList<QPair<QString, double>>;
Fette FetteDi(VtChart* g) {
    Fette f;
    g->RigaGrafico(1);
    for (int c = 1; c <= g->NumColonneGrafico(); ++c) {
        g->ColonnaGrafico(c);
        f.append({g->EtichettaColonnaGrafico(), g->DatoGrafico()});
    }
    return f;
}

// A breakdown of the whole archive: its kind, the account (0 all), the
// sign (1 income, -1 expense, 0 both).
struct Tutto {
    int tipo;
    qint32 risorsa;
    int segno;
};

// The same question in SQL, as one GROUP BY over the chart view: names,
// sums, rows.
QString StessaDomanda(const Tutto& t) {
    const char* voce = t.tipo == frmAnaGrafici::Soggetti ? "Soggetto" : "Gruppo";
    const QByteArray importo = t.risorsa ? "Valore" : "ValoreCambiato";
    QByteArray sql =
        "SELECT " + QByteArray(voce) + ", sum(" + importo +
        "), count(*) FROM Q_Grafici_Step1 WHERE " +
        (t.risorsa ? "RisorsaID = " + QByteArray::number(t.risorsa) : QByteArray("Giroconto = 0")) +
        " AND Dta BETWEEN " + QByteArray::number(jet::SerialeDaData(QDate(1990, 1, 1))) + " AND " +
        QByteArray::number(jet::SerialeDaData(QDate(2025, 12, 31)));
    if (t.segno) sql += " AND " + importo + (t.segno > 0 ? " > 0" : " < 0");
    return QString::fromLatin1(sql + " GROUP BY 1 ORDER BY 1");
}

// The same sums at the engine's pace: one pass over the rows of the period
// (the account's through its index), their amounts converted and added up
// by category or payee ID, the names left out.
QString StessaDomandaGrezza(const Tutto& t) {
    const QByteArray voce = t.tipo == frmAnaGrafici::Soggetti ? "SoggettoID" : "GruppoID";
    const QByteArray importo = t.risorsa ? "(ifnull(M.Ent, 0) - ifnull(M.Usc, 0))"
                                         : "(ifnull(M.Ent, 0) - ifnull(M.Usc, 0)) * V.cambio";
    QByteArray sql = "SELECT +M." + voce + ", sum(" + importo + "), count(*) FROM T_Mov AS M " +
                     (t.risorsa ? QByteArray()
                                : QByteArray("LEFT JOIN T_Risorse AS R ON R.RisorsaID = "
                                             "M.RisorsaID LEFT JOIN T_Valute AS V ON V.ValutaID "
                                             "= R.ValutaID ")) +
                     "WHERE " + SqlMovimentoSaldato("M").toUtf8() + " AND " +
                     (t.risorsa ? "M.RisorsaID = " + QByteArray::number(t.risorsa) + " AND M.dtA"
                                : QByteArray("ifnull(M.Giroconto, 0) = 0 AND +M.dtA")) +
                     " BETWEEN " + QByteArray::number(jet::SerialeDaData(QDate(1990, 1, 1))) +
                     " AND " + QByteArray::number(jet::SerialeDaData(QDate(2025, 12, 31)));
    if (t.segno) sql += " AND " + importo + (t.segno > 0 ? " > 0" : " < 0");
    return QString::fromLatin1(sql + " GROUP BY 1");
}

// The breakdown over 1990-2025 computed by the window on both archives in
// turns, each time beside the same sums at the engine's pace on the same
// side; then each side's slices against the same question's rows.
void TuttoSuDiecimila(benchmark::State& st, const Tutto& t) {
    const bench::ArchivioGenerato generati[2] = {bench::Archivio(10000), bench::Archivio(1000000)};
    frmAnaGrafici& f = Finestra(t.tipo, "01-01-1990", "31-12-2025");
    SelezionaID(f.cboRisorsa, t.risorsa);
    (t.segno > 0 ? f.optEnt : t.segno < 0 ? f.optUsc : f.optEntUsc)->setChecked(true);
    bench::ArchivioAccanto diecimila(generati[0].percorso);
    std::vector<double> tempi[2], grezzi[2];
    Fette fette[2];
    bench::MisuraATurni(
        st,
        [&](int i) {
            diecimila.Usa(i == 0);
            QElapsedTimer orologio;
            orologio.start();
            f.Ricalcola();
            const double us = orologio.nsecsElapsed() / 1e3;
            tempi[i].push_back(us);
            fette[i] = FetteDi(f.grf);
            // The same sums at the engine's pace, on the same side.
            orologio.restart();
            jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
                StessaDomandaGrezza(t), jet::dbOpenSnapshot);
            for (; !rs->Eof(); rs->MoveNext()) benchmark::DoNotOptimize(rs->Fields(1).Value());
            rs->Close();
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
        Fette attese;
        double righe = 0;
        jet::RecordsetPtr rs =
            DatiArchivio().DbArchivio->OpenRecordset(StessaDomanda(t), jet::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QString voce = rs->Fields(0).Value().toString();
            if (voce.isEmpty()) voce = "< Nessuna desc. >";
            attese.append({voce, rs->Fields(1).Value().toDouble()});
            righe += rs->Fields(2).Value().toDouble();
        }
        rs->Close();
        bool uguali = attese.size() == fette[i].size();
        for (int k = 0; uguali && k < attese.size(); ++k)
            uguali = attese[k].first == fette[i][k].first &&
                     std::abs(attese[k].second - fette[i][k].second) <=
                         1e-9 * std::max(1.0, std::abs(attese[k].second));
        if (!uguali) st.SkipWithError("le fette non sono quelle della stessa domanda in SQL");
        st.counters[i ? "righe_1M" : "righe_10k"] = righe;
    }
    diecimila.Usa(false);
    st.counters["voci"] = fette[1].size();
    bench::GrezzoEPavimento(
        st, st.counters["calcolo_1M_us"].value / 1e3, bench::CopiaPerLetturaGrezza(generati[1]), {},
        [&](bench::LetturaGrezza& l) { l.Leggi(StessaDomandaGrezza(t).toUtf8()); }, false);
}

void GruppiTutto(benchmark::State& st) { TuttoSuDiecimila(st, {frmAnaGrafici::Gruppi, 0, 0}); }
void SoggettiContoTutto(benchmark::State& st) {
    TuttoSuDiecimila(st, {frmAnaGrafici::Soggetti, 2, -1});
}

// The baselines, straight from SQLite.
void Grezzo(benchmark::State& st, const QByteArray& sql) {
    double somma = 0;
    bench::InterrogazioneGrezza(st, bench::Archivio(1000000).percorso, sql,
                                [&](const auto& colonna) { somma += colonna(1); });
    benchmark::DoNotOptimize(somma);
}

QByteArray Anno() {
    return "BETWEEN " + QByteArray::number(jet::SerialeDaData(QDate(2005, 1, 1))) + " AND " +
           QByteArray::number(jet::SerialeDaData(QDate(2005, 12, 31)));
}

void GruppiGrezzo(benchmark::State& st) {
    Grezzo(st,
           "SELECT GruppoID, sum(ValoreCambiato) FROM Q_Grafici_Step1 WHERE Giroconto = 0 "
           "AND ValoreCambiato < 0 AND Dta " +
               Anno() + " GROUP BY GruppoID");
}

// One aggregate over every row of T_Mov: what a pass over the table costs.
void TuttoGrezzo(benchmark::State& st) {
    Grezzo(st, "SELECT count(*), sum(ifnull(Ent,0) - ifnull(Usc,0)) FROM T_Mov WHERE " +
                   SqlMovimentoSaldato().toUtf8());
}

void DisponibilitaGrezzo(benchmark::State& st) {
    Grezzo(st,
           "SELECT count(*), sum((ifnull(Ent,0) - ifnull(Usc,0)) * cambio) FROM Q_Mov WHERE " +
               SqlMovimentoSaldato().toUtf8() + " AND dtA " + Anno());
}

}  // namespace

// The raw aggregates first: the chart window keeps the archive open exclusively.
BENCHMARK(GruppiGrezzo)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));
BENCHMARK(DisponibilitaGrezzo)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));
BENCHMARK(TuttoGrezzo)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));
BENCHMARK(Gruppi)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(5));
BENCHMARK(DisponibilitaAnno)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(3));
BENCHMARK(DisponibilitaTutta)
    ->ArgName("cifrato")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(3));
BENCHMARK(GruppiTutto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(5));
BENCHMARK(SoggettiContoTutto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(5));

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        if (frmAnaGrafici::Caricata()) delete &frmAnaGrafici::Istanza();
        if (DatiArchivio().DbArchivio) DatiArchivio().DbArchivio->Close();
        DatiArchivio() = TDatiArchivio();
    });
}
