// Saving through the transaction store on the archive of 1 million
// transactions: an edited settled row, a new row, and the shown period's
// figures recomputed as the month load does, with peak memory. A copy of the
// generated archive is the open archive; every save is committed to disk.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Interfaccia.h"
#include "register/ColonneGriglia.h"
#include "register/MovimentoSaldato.h"
#include "register/RicalcolaTotali.h"
#include "register/SalvaRec.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/modUtilKTV.h"

namespace {

// Times the save path of the register without a user: each benchmark fills sheet rows as an edit
// would, names the row in RigaInModifica and calls SalvaRec. They share one open archive copy, the
// main form's grid and the globals NrRigheMese and RigaInModifica, so each calls ApriCopia first
// and the save benchmarks then set the sheet up anew. A save counts as done when RigaInModifica is
// back to 0 and interfaccia has recorded no message; otherwise the run stops with an error.
bench::SenzaFinestre interfaccia("bench_save");
bench::ArchivioGenerato generato;

// A working copy of the 1 million archive as the open archive, the
// register showing the month of 3000 transactions.
void ApriCopia() {
    // The library may call a benchmark function several times to settle its iteration count, so an
    // archive already open is kept, along with the rows saved into it so far.
    if (DatiArchivio().DbArchivio) return;
    generato = bench::Archivio(1000000);
    const QString p = bench::CopiaDiLavoro(generato, QStringLiteral("salvataggio.zoq"));
    TDatiArchivio& d = DatiArchivio();
    d.NomeArchivio = p;
    d.DbArchivio = jet::OpenDatabase(p, true);
    d.DbArchivio->Execute(QStringLiteral("UPDATE T_Risorse SET LimiteAttivo=0"));
    d.VersioneDB = 51;
    ApriTabelleArchivio();
    d.IDValutaPrincipale = ValutaPrincipale();
    CaricaConfigGriglia();
    Mostrato().ImpostaMese(short(generato.inizioMese.month()));
    Mostrato().ImpostaAnno(short(generato.inizioMese.year()));
    Mostrato().ImpostaRisorsa(generato.risorsaMese);
    short colonne = 0;
    // The grid must reach the highest column number in the configuration, so this runs after
    // CaricaConfigGriglia. The bound is inclusive: the entries run from 0 to NrColonne.
    for (int i = 0; i <= NrColonne; ++i) colonne = std::max(colonne, ColonneGriglia[i].Column);
    frmMain::Istanza().grd->UltimaColonna(colonne);
}

// A stored transaction into a sheet row, as the month load writes it.
void RigaDaArchivio(int riga, const QVariant& movID) {
    F1Book* g = frmMain::Istanza().grd;
    auto rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT * FROM Q_Mov WHERE MovID=?"), jet::dbOpenSnapshot, {movID});
    for (int i = 0; i <= NrColonne; ++i) {
        const ColonnaGriglia& c = ColonneGriglia[i];
        // Configured columns with no field in Q_Mov are skipped, and a null value leaves its cell
        // untouched, so the row should start out empty.
        if (rs->IndiceCampo(c.Field) < 0) continue;
        const QVariant v = rs->Fields(c.Field).Value();
        if (!v.isValid()) continue;
        if (c.type == QLatin1String("NUM"))
            g->NumeroCella(riga, c.Column, v.toDouble());
        else
            g->TestoCella(riga, c.Column, v.toString());
    }
}

void SalvaMovimentoModificato(benchmark::State& st) {
    ApriCopia();
    F1Book* g = frmMain::Istanza().grd;
    // Takes one settled expense of the shown account and month that is not a transfer; the
    // generated month must hold at least one.
    const QVariant id =
        DatiArchivio()
            .DbArchivio
            ->OpenRecordset(QStringLiteral("SELECT MovID FROM T_Mov WHERE "
                                           "RisorsaID=? AND dtA BETWEEN ? AND ? AND ") +
                                SqlMovimentoSaldato() +
                                QStringLiteral(" AND Giroconto=0 AND Usc>0 LIMIT 1"),
                            jet::dbOpenSnapshot,
                            {generato.risorsaMese, generato.inizioMese, generato.fineMese})
            ->Fields(0)
            .Value();
    // The sheet is cut to nothing, then holds the one transaction in row 1 with a further row
    // below it. The totals are computed from that state before timing starts.
    g->UltimaRiga(0);
    RigaDaArchivio(1, id);
    NrRigheMese = 1;
    g->UltimaRiga(2);
    RicalcolaTotali();
    const short uscita = NumColonna(QStringLiteral("USCITA"));
    bool pari = false;
    bench::AzzeraPicco();
    for (auto _ : st) {
        // The flag flips on each pass, giving 12.34, 56.78, 12.34 and so on, so that successive
        // saves carry a different amount.
        g->NumeroCella(1, uscita, (pari = !pari) ? 12.34 : 56.78);
        RigaInModifica = 1;
        SalvaRec();
        if (RigaInModifica != 0 || interfaccia.Messaggi) {
            st.SkipWithError("salvataggio non riuscito");
            break;
        }
    }
    st.counters["memoria_MB"] = bench::PiccoMB();
}

void SalvaMovimentoNuovo(benchmark::State& st) {
    ApriCopia();
    F1Book* g = frmMain::Istanza().grd;
    TDatiArchivio& d = DatiArchivio();
    const QVariant gruppo =
        d.DbArchivio
            ->OpenRecordset(QStringLiteral("SELECT GruppoID, Desc FROM T_Gruppi"),
                            jet::dbOpenSnapshot)
            ->Fields(0)
            .Value();
    const QString risorsa = LeggiDescID(d.rsRisorse, generato.risorsaMese);
    g->UltimaRiga(0);
    NrRigheMese = 0;
    g->UltimaRiga(1);
    RicalcolaTotali();
    bench::AzzeraPicco();
    for (auto _ : st) {
        // Restarts the sheet, outside the timing, once 3000 rows are in it; the rows already
        // stored stay in the archive. This bounds the sheet's growth and keeps the row number
        // within a short.
        if (NrRigheMese >= 3000) {
            st.PauseTiming();
            g->UltimaRiga(0);
            NrRigheMese = 0;
            st.ResumeTiming();
        }
        // The loop does not raise NrRigheMese itself and counts on SalvaRec for that. With 2999
        // rows, the new one is row 3000 and the sheet ends at 3001; the next pass starts again at
        // row 1.
        const int riga = NrRigheMese + 1;
        g->UltimaRiga(riga + 1);
        g->NumeroCella(riga, NumColonna(QStringLiteral("GIORNO")), 15);
        g->TestoCella(riga, NumColonna(QStringLiteral("GRUPPO")), QStringLiteral("Spese"));
        g->NumeroCella(riga, NumColonna(QStringLiteral("GRUPPOID")), gruppo.toDouble());
        g->TestoCella(riga, NumColonna(QStringLiteral("RISORSA")), risorsa);
        g->NumeroCella(riga, NumColonna(QStringLiteral("RISORSAID")), generato.risorsaMese);
        g->NumeroCella(riga, NumColonna(QStringLiteral("USCITA")), 9.99);
        g->TestoCella(riga, NumColonna(QStringLiteral("SALDO")), MarcaSaldato(true));
        g->TestoCella(riga, NumColonna(QStringLiteral("DESCRIZIONE")), QStringLiteral("Spesa"));
        RigaInModifica = short(riga);
        SalvaRec();
        if (RigaInModifica != 0 || interfaccia.Messaggi) {
            st.SkipWithError("salvataggio non riuscito");
            break;
        }
    }
    st.counters["memoria_MB"] = bench::PiccoMB();
}

// range(0): 1 the month's account, 0 all accounts.
void RicalcolaTotaliMese(benchmark::State& st) {
    ApriCopia();
    Mostrato().ImpostaRisorsa(st.range(0) ? generato.risorsaMese : 0);
    bench::AzzeraPicco();
    for (auto _ : st) RicalcolaTotali();
    st.counters["memoria_MB"] = bench::PiccoMB();
    // Puts the month's account back, since the shown account is shared and the run with argument 0
    // leaves it at all accounts.
    Mostrato().ImpostaRisorsa(generato.risorsaMese);
}

}  // namespace

BENCHMARK(SalvaMovimentoModificato)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(2.0));
BENCHMARK(SalvaMovimentoNuovo)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(2.0));
BENCHMARK(RicalcolaTotaliMese)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        // A filter on the command line may leave every benchmark out, and then no copy was opened
        // to close.
        if (DatiArchivio().DbArchivio) bench::ChiudiCopia();
    });
}
