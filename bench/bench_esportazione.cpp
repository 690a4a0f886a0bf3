// The transaction export (EsportaMovimenti) on the 1 million archive: each
// kind over the year 2005 (about 28 thousand rows) against a plain SQLite
// loop that reads every column of the same joined rows, and the whole
// archive to the spreadsheet and to text, with peak memory. The register
// shows its default columns; the generated archive is only read.

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "exchange/EsportaMovimenti.h"
#include "platform/jet/jet.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"

namespace {

// The count box at the end of each export is expected; any other box is
// noted as a failure.
class Interfaccia : public bench::SenzaFinestre {
public:
    Interfaccia() : SenzaFinestre("bench_esportazione") {}
    win::Pulsante MsgBox(const QString& testo, const QString& titolo, win::Icona icona,
                         win::Pulsanti pulsanti) override {
        if (icona == win::Icona::Informazione && testo.endsWith(" movimenti esportati!")) {
            ultimo = testo;
            return win::Pulsante::OK;
        }
        return SenzaFinestre::MsgBox(testo, titolo, icona, pulsanti);
    }
    QString ultimo;
};

Interfaccia interfaccia;
QTemporaryDir* uscita = nullptr;
const QDate kDal(2005, 1, 1), kAl(2005, 12, 31);
const char* const kEstensioni[] = {".xlsx", ".sqlite", ".txt", ".htm"};

void Apri() {
    if (DatiArchivio().DbArchivio) return;
    bench::ApriArchivio(bench::Archivio(1000000).percorso, false);
    frmMain::Istanza();
    uscita = new QTemporaryDir;
}

QString File(short tipo, const char* nome) {
    return uscita->path() + "/" + nome + kEstensioni[tipo];
}

void Righe(benchmark::State& st) {
    st.counters["righe"] = interfaccia.ultimo.section(' ', 0, 0).toDouble();
    st.counters["memoria_MB"] = bench::PiccoMB();
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante l'esportazione");
}

// range(0): the kind.
void EsportazioneAnno(benchmark::State& st) {
    Apri();
    const short tipo = short(st.range(0));
    const QString file = File(tipo, "anno");
    bench::AzzeraPicco();
    for (auto _ : st)
        if (!EsportaMovimenti(tipo, kDal, kAl, file, false)) st.SkipWithError("non riuscita");
    Righe(st);
}

// The same joined rows read by plain SQLite: every column of every row.
void SqliteAnno(benchmark::State& st) {
    Apri();
    sqlite3* db = nullptr;
    const QByteArray p = QFile::encodeName(DatiArchivio().NomeArchivio);
    sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    qint64 righe = 0;
    for (auto _ : st) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT * FROM Q_Mov WHERE dtA BETWEEN ? AND ? "
                           "ORDER BY dtA, Giroconto, MovID",
                           -1, &s, nullptr);
        sqlite3_bind_double(s, 1, jet::SerialeDaData(kDal));
        sqlite3_bind_double(s, 2, jet::SerialeDaData(kAl));
        righe = 0;
        qint64 somma = 0;
        const int n = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++righe;
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(s, i)) {
                    case SQLITE_INTEGER: somma += sqlite3_column_int64(s, i); break;
                    case SQLITE_FLOAT: somma += qint64(sqlite3_column_double(s, i)); break;
                    case SQLITE_TEXT: somma += sqlite3_column_bytes(s, i); break;
                    default: break;
                }
            }
        }
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(somma);
    }
    sqlite3_close(db);
    st.counters["righe"] = double(righe);
}

// The whole archive, once.
void EsportazioneTutto(benchmark::State& st) {
    Apri();
    const short tipo = short(st.range(0));
    const QString file = File(tipo, "tutto");
    bench::AzzeraPicco();
    for (auto _ : st)
        if (!EsportaMovimenti(tipo, QVariant(), QVariant(), file, false))
            st.SkipWithError("non riuscita");
    Righe(st);
    QFile::remove(file);
}

}  // namespace

BENCHMARK(SqliteAnno)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(EsportazioneAnno)
    ->ArgName("tipo")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(EsportazioneTutto)
    ->ArgName("tipo")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        frmMain::Distruggi();
        if (DatiArchivio().DbArchivio) DatiArchivio().DbArchivio->Close();
        DatiArchivio() = TDatiArchivio();
        delete uscita;
    });
}
