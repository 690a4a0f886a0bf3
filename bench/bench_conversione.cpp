// The conversion of one account's amounts into another currency on the
// archive of 1 million transactions, the account holding 100 thousand of
// them: its transactions and due dates rewritten row by row with the
// progress bar, then the reorganisation, all in one committed transaction;
// with peak memory. A copy of the generated archive is the open archive.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "masterdata/ConversioneImporti.h"
#include "platform/jet/jet.h"
#include "startup/DatiArchivio.h"

namespace {

bench::SenzaFinestre interfaccia("bench_conversione");

const qint64 kRighe = bench::Taglia(100000, 1000);

QVariant Valore(const QString& sql, const QVariantList& v = {}) {
    jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, v);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

// The working copy open, its busiest account given exactly kRighe rows
// (the others go to, or come from, a second account). Returns the account.
qint32 ApriCopia() {
    const bench::ArchivioGenerato a = bench::Archivio(1000000);
    const QString p = bench::CopiaDiLavoro(a, QStringLiteral("conversione.zoq"));
    bench::ApriArchivio(p);
    jet::Database& db = *DatiArchivio().DbArchivio;
    const qint32 conto = Valore(QStringLiteral("SELECT RisorsaID FROM T_Mov GROUP BY RisorsaID "
                                               "ORDER BY count(*) DESC LIMIT 1"))
                             .toInt();
    const qint32 altro = Valore(QStringLiteral("SELECT RisorsaID FROM T_Mov WHERE RisorsaID<>? "
                                               "GROUP BY RisorsaID ORDER BY count(*) DESC LIMIT 1"),
                                {conto})
                             .toInt();
    const qint64 n = Valore(QStringLiteral("SELECT count(*) FROM T_Mov WHERE RisorsaID=?"), {conto})
                         .toLongLong();
    if (n > kRighe)
        db.Execute(
            QStringLiteral("UPDATE T_Mov SET RisorsaID=? WHERE RisorsaID=? AND MovID>(SELECT "
                           "MovID FROM T_Mov WHERE RisorsaID=? ORDER BY MovID LIMIT 1 "
                           "OFFSET ?)"),
            {altro, conto, conto, kRighe - 1});
    else if (n < kRighe)
        db.Execute(QStringLiteral("UPDATE T_Mov SET RisorsaID=? WHERE MovID IN (SELECT MovID FROM "
                                  "T_Mov WHERE RisorsaID=? ORDER BY MovID LIMIT ?)"),
                   {conto, altro, kRighe - n});
    return conto;
}

void ConversioneRisorsa(benchmark::State& st) {
    const qint32 conto = ApriCopia();
    QProgressBar barra;
    double fattore = 1.0 / 3.0;
    bench::AzzeraPicco();
    for (auto _ : st) {
        jet::Transazione t(*DatiArchivio().DbArchivio);
        ConvertiImportiRisorsa(conto, fattore, 2, &barra);
        t.Commit();
        fattore = 1 / fattore;
    }
    st.counters["memoria_MB"] = bench::PiccoMB();
    st.counters["righe"] =
        double(Valore(QStringLiteral("SELECT count(*) FROM T_Mov WHERE RisorsaID=?"), {conto})
                   .toLongLong());
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante la conversione");
    TDatiArchivio& d = DatiArchivio();
    const QString p = d.NomeArchivio;
    d.DbArchivio->Close();
    d = TDatiArchivio();
    QFile::remove(p);
}

}  // namespace

BENCHMARK(ConversioneRisorsa)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(3));

int main(int argc, char** argv) { return bench::Esegui(argc, argv, interfaccia); }
