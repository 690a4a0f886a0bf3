// The transaction export (EsportaMovimenti) on the 1 million archive: each
// kind over the year 2005 (about 28 thousand rows) against a plain SQLite
// loop that reads every column of the same joined rows, and the whole
// archive to the spreadsheet and to text, with peak memory. The register
// shows its default columns; the generated archive is only read. Two more
// baselines give the floor of the spreadsheet and database kinds: the same
// loop writing the exported cells straight through libxlsxwriter, and
// inserting them through one prepared statement into a plain SQLite file.
// The whole archive's export watches the main window's bar (how long it
// stands still, how long the file's close takes), beside one raw aggregate
// over T_Mov.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <functional>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "register/ColonneEsportazione.h"
#include "exchange/EsportaMovimenti.h"
#include "exchange/ScrittoreEsportazione.h"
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

// The year's joined rows read by plain SQLite, every column of every row,
// each row handed to riga (the statement on it) when one is given.
qint64 CicloAnno(sqlite3* db, const std::function<void(sqlite3_stmt*)>& riga = {}) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT * FROM Q_Mov WHERE dtA BETWEEN ? AND ? "
                       "ORDER BY dtA, Giroconto, MovID",
                       -1, &s, nullptr);
    sqlite3_bind_double(s, 1, jet::SerialeDaData(kDal));
    sqlite3_bind_double(s, 2, jet::SerialeDaData(kAl));
    qint64 righe = 0;
    qint64 somma = 0;
    const int n = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++righe;
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(s, i)) {
                case SQLITE_INTEGER:
                    somma += sqlite3_column_int64(s, i);
                    break;
                case SQLITE_FLOAT:
                    somma += qint64(sqlite3_column_double(s, i));
                    break;
                case SQLITE_TEXT:
                    somma += sqlite3_column_bytes(s, i);
                    break;
                default:
                    break;
            }
        }
        if (riga) riga(s);
    }
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(somma);
    return righe;
}

sqlite3* ApriGrezzo() {
    Apri();
    sqlite3* db = nullptr;
    const QByteArray p = QFile::encodeName(DatiArchivio().NomeArchivio);
    sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    return db;
}

// The columns the export writes, with their positions in the plain loop's
// rows (the same query).
QVector<ColonnaEsportata> ColonneGrezze() {
    jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT * FROM Q_Mov WHERE 0"), jet::dbOpenSnapshot);
    return ColonneEsportazione(*rs);
}

void SqliteAnno(benchmark::State& st) {
    sqlite3* db = ApriGrezzo();
    qint64 righe = 0;
    for (auto _ : st) righe = CicloAnno(db);
    sqlite3_close(db);
    st.counters["righe"] = double(righe);
}

// The loop, each exported cell written straight to a constant-memory sheet:
// numbers as numbers (the date column with its format), texts as strings.
void XlsxGrezzo(benchmark::State& st) {
    sqlite3* db = ApriGrezzo();
    const QVector<ColonnaEsportata> colonne = ColonneGrezze();
    const QByteArray file = QFile::encodeName(File(esportazione::Excel, "grezzo"));
    qint64 righe = 0;
    for (auto _ : st) {
        lxw_workbook_options o{};
        o.constant_memory = LXW_TRUE;
        lxw_workbook* wb = workbook_new_opt(file.constData(), &o);
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        lxw_format* data = workbook_add_format(wb);
        format_set_num_format_index(data, 14);
        lxw_row_t r = 0;
        righe = CicloAnno(db, [&](sqlite3_stmt* s) {
            ++r;
            for (int c = 0; c < colonne.size(); ++c) {
                const int i = colonne[c].Indice;
                switch (sqlite3_column_type(s, i)) {
                    case SQLITE_INTEGER:
                    case SQLITE_FLOAT:
                        worksheet_write_number(ws, r, lxw_col_t(c), sqlite3_column_double(s, i),
                                               colonne[c].Data ? data : nullptr);
                        break;
                    case SQLITE_TEXT:
                        worksheet_write_string(
                            ws, r, lxw_col_t(c),
                            reinterpret_cast<const char*>(sqlite3_column_text(s, i)), nullptr);
                        break;
                    default:
                        break;
                }
            }
        });
        if (workbook_close(wb) != LXW_NO_ERROR) st.SkipWithError("foglio non scritto");
    }
    sqlite3_close(db);
    QFile::remove(QFile::decodeName(file));
    st.counters["righe"] = double(righe);
}

// The loop, each row's exported values inserted through one prepared
// statement into a new plain SQLite file, in one transaction.
void SqliteInserimentoGrezzo(benchmark::State& st) {
    sqlite3* db = ApriGrezzo();
    const QVector<ColonnaEsportata> colonne = ColonneGrezze();
    const QString nome = File(esportazione::Database, "grezzo");
    QByteArray crea = "CREATE TABLE Movimenti (", inserisci = "INSERT INTO Movimenti VALUES (";
    for (int c = 0; c < colonne.size(); ++c) {
        crea += (c ? ", c" : "c") + QByteArray::number(c);
        inserisci += c ? ", ?" : "?";
    }
    crea += ")";
    inserisci += ")";
    qint64 righe = 0;
    for (auto _ : st) {
        QFile::remove(nome);
        sqlite3* out = nullptr;
        sqlite3_open(QFile::encodeName(nome).constData(), &out);
        sqlite3_exec(out, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr,
                     nullptr);
        sqlite3_exec(out, crea.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(out, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(out, inserisci.constData(), -1, &ins, nullptr);
        righe = CicloAnno(db, [&](sqlite3_stmt* s) {
            for (int c = 0; c < colonne.size(); ++c)
                sqlite3_bind_value(ins, c + 1, sqlite3_column_value(s, colonne[c].Indice));
            if (sqlite3_step(ins) != SQLITE_DONE) st.SkipWithError("riga non inserita");
            sqlite3_reset(ins);
        });
        sqlite3_finalize(ins);
        if (sqlite3_exec(out, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            st.SkipWithError("file non scritto");
        sqlite3_close(out);
    }
    sqlite3_close(db);
    QFile::remove(nome);
    st.counters["righe"] = double(righe);
}

// The whole archive, once, with the main window's progress bar watched:
// the longest time it stands still while shown (up to the export's end),
// and the time after its rows' share is full (the file's close).
void EsportazioneTutto(benchmark::State& st) {
    Apri();
    const short tipo = short(st.range(0));
    const QString file = File(tipo, "tutto");
    QProgressBar* barra = frmMain::Istanza().Progress;
    QElapsedTimer t;
    qint64 ultimo = 0, ferma = 0, righeFatte = -1;
    const auto connessione = QObject::connect(barra, &QProgressBar::valueChanged, [&](int v) {
        if (!barra->isVisible() && !barra->isVisibleTo(barra->parentWidget())) return;
        const qint64 ora = t.nsecsElapsed();
        ferma = std::max(ferma, ora - ultimo);
        ultimo = ora;
        if (righeFatte < 0 && barra->isTextVisible()) righeFatte = ora;
        benchmark::DoNotOptimize(v);
    });
    bench::AzzeraPicco();
    for (auto _ : st) {
        t.start();
        if (!EsportaMovimenti(tipo, QVariant(), QVariant(), file, false))
            st.SkipWithError("non riuscita");
    }
    // Up to the export's end, the bar shown still.
    const qint64 fine = t.nsecsElapsed();
    ferma = std::max(ferma, fine - ultimo);
    QObject::disconnect(connessione);
    Righe(st);
    st.counters["barra_ferma_s"] = ferma / 1e9;
    st.counters["chiusura_s"] = righeFatte < 0 ? 0 : (fine - righeFatte) / 1e9;
    QFile::remove(file);
}

}  // namespace

BENCHMARK(SqliteAnno)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(2.0));
BENCHMARK(XlsxGrezzo)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(2.0));
BENCHMARK(SqliteInserimentoGrezzo)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(2.0));
BENCHMARK(EsportazioneAnno)
    ->ArgName("tipo")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::Secondi(2.0));
BENCHMARK(bench::AggregatoTMov)
    ->Name("AggregatoGrezzo")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::Secondi(1.0));
BENCHMARK(EsportazioneTutto)
    ->ArgName("tipo")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(1));

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        frmMain::Distruggi();
        if (DatiArchivio().DbArchivio) DatiArchivio().DbArchivio->Close();
        DatiArchivio() = TDatiArchivio();
        delete uscita;
    });
}
