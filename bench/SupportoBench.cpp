/*
 * Runs the benchmarks inside the program's own start and times its work against the same SQL run
 * straight through SQLite. Esegui prepares a throw-away user and the application, then
 * EseguiBenchmark hands over to the library and turns failed runs into the exit status. The
 * openings here replace the shared state in DatiArchivio, so what a benchmark measures is whatever
 * archive was put there last. LetturaGrezza, PavimentoLettura and the other raw helpers hold
 * SQLite connections of their own, apart from that state. Timings are gathered in vectors, reduced
 * by Mediana and published as counters on the benchmark's state; errors go to the same state
 * through SkipWithError.
 */
#include "bench/SupportoBench.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <algorithm>

#include "archives/ManArcConfig.h"
#include "bench/GeneraArchivio.h"
#include "platform/jet/cachepagine.h"
#include "platform/jet/jet.h"
#include "platform/jet/motore.h"
#include "platform/win/Cartelle.h"
#include "register/CollegaLivelli.h"
#include "register/ColonneGriglia.h"
#include "register/ConfigGriglia.h"
#include "register/GrigliaMese.h"
#include "register/StiliRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Programma.h"
#include "startup/modUtilKTV.h"
#include <cstdio>

namespace bench {

// The environment is read at the first call and the answer kept, so setting the variable later in
// the process changes nothing. A variable that is set but empty counts as not set.
bool Prova() {
    static const bool prova = !qEnvironmentVariableIsEmpty("ZOQ_BENCH_PROVA");
    return prova;
}

qint64 Taglia(qint64 normale, qint64 piccolo) { return Prova() ? piccolo : normale; }

int Giri(int n) { return Prova() ? 1 : n; }

// The trial value, 1e-9 s, is the same that EseguiBenchmark passes as the default minimum time, so
// a benchmark that sets its own minimum through here also stops after one iteration.
double Secondi(double secondi) { return Prova() ? 1e-9 : secondi; }

namespace {

// The library's own display, with the runs that ended in an error noted.
class ResocontoConErrori : public benchmark::BenchmarkReporter {
public:
    ResocontoConErrori() : schermo_(benchmark::CreateDefaultDisplayReporter()) {}
    bool ReportContext(const Context& c) override { return schermo_->ReportContext(c); }
    void ReportRuns(const std::vector<Run>& runs) override {
        // Failures are copied as text while the runs are at hand, because they are printed after
        // the library has shut down. A benchmark with several failed runs gives one entry for
        // each.
        for (const Run& r : runs)
            if (r.error_occurred) Falliti.push_back(r.benchmark_name() + ": " + r.error_message);
        schermo_->ReportRuns(runs);
    }
    void Finalize() override { schermo_->Finalize(); }
    std::vector<std::string> Falliti;

private:
    benchmark::BenchmarkReporter* schermo_;  // the library's
};

}  // namespace

int EseguiBenchmark(int argc, char** argv) {
    // A trial run takes one iteration of those that set no count of their own.
    std::vector<char*> argomenti(argv, argv + argc);
    std::string tempo = "--benchmark_min_time=0.000000001";
    // The option goes last, so it overrides a minimum time given on the command line. The vector
    // holds a pointer into tempo, which must therefore stay alive while Initialize reads the
    // arguments.
    if (Prova()) argomenti.push_back(tempo.data());
    int n = int(argomenti.size());
    benchmark::Initialize(&n, argomenti.data());
    ResocontoConErrori resoconto;
    benchmark::RunSpecifiedBenchmarks(&resoconto);
    benchmark::Shutdown();
    for (const std::string& f : resoconto.Falliti)
        std::fprintf(stderr, "FAILED %s\n", f.c_str());
    return resoconto.Falliti.empty() ? 0 : 1;
}

void AzzeraPicco() {
    // Writing 5 here makes Linux set the process's peak resident size back to its present one. If
    // the file cannot be opened nothing is reset, and PiccoMB goes on giving the older peak.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

double PiccoMB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // A line such as "VmHWM:   204800 kB" loses its six-character label, is trimmed and cut at the
    // space; 204800 kB over 1024 gives 200 MB. A missing line or an unreadable file gives 0.
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith("VmHWM:")) return riga.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// The answer is OK whichever buttons were asked for. Messaggi stays true until the owner of the
// object clears it, so a benchmark can tell afterwards that a box would have appeared.
win::Pulsante SenzaFinestre::MsgBox(const QString& testo, const QString&, win::Icona, win::Pulsanti) {
    std::fprintf(stderr, "%s: %s\n", programma_, testo.toLocal8Bit().constData());
    Messaggi = true;
    return win::Pulsante::OK;
}

QString SenzaFinestre::ApriFile(const win::DialogoFile&) {
    Messaggi = true;
    return QString();
}

QString CopiaDiLavoro(const ArchivioGenerato& a, const QString& nome) {
    const QString p = QFileInfo(a.percorso).absolutePath() + QStringLiteral("/lavoro-") + nome;
    // QFile::copy does not overwrite, so an earlier copy has to go first. The copy takes over the
    // source's permissions, which is why they are set after it and not before.
    QFile::remove(p);
    QFile::copy(a.percorso, p);
    QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return p;
}

namespace {

// Paths of the raw copies made by this process, shared by CopiaPerLetturaGrezza, which adds them,
// and Esegui, which removes the files. A file left by an earlier run is not listed, so the first
// request replaces it.
QStringList& CopieGrezze() {
    static QStringList c;
    return c;
}

}  // namespace

QString CopiaPerLetturaGrezza(const ArchivioGenerato& a) {
    // This must spell the same path that CopiaDiLavoro builds from "grezza-" and the file name:
    // for dati.zoq both give lavoro-grezza-dati.zoq in the archive's folder. If the two differed,
    // the path returned would name no copy.
    const QString p = QFileInfo(a.percorso).absolutePath() + QStringLiteral("/lavoro-grezza-") +
                      QFileInfo(a.percorso).fileName();
    if (!CopieGrezze().contains(p)) {
        CopiaDiLavoro(a, QStringLiteral("grezza-") + QFileInfo(a.percorso).fileName());
        CopieGrezze() << p;
    }
    return p;
}

void ChiudiCopia() {
    TDatiArchivio& d = DatiArchivio();
    // The path is copied before the state is reset, which would clear it, and the file is removed
    // once the database is closed. Whatever archive is open gets deleted, so call this with a
    // working copy open, not with a generated archive.
    const QString p = d.NomeArchivio;
    if (frmMain::Caricata()) frmMain::Distruggi();
    if (d.DbArchivio) d.DbArchivio->Close();
    d = TDatiArchivio();
    QFile::remove(p);
}

void ApriMilione(bool cifrato, const std::function<void()>& primaDiAprire) {
    // The value starts at -1 so that the first call opens an archive of either kind. It records
    // openings made here: ApriArchivio called directly, or ChiudiCopia, leaves it as it was.
    static int aperto = -1;  // the archive open now: 0 plain, 1 coded
    if (aperto == int(cifrato)) return;
    primaDiAprire();
    const ArchivioGenerato a = ArchivioCifratoSe(1000000, cifrato);
    ApriArchivio(a.percorso, true, a.codice);
    aperto = int(cifrato);
}

void ApriArchivio(const QString& percorso, bool esclusivo, const QString& codice) {
    TDatiArchivio& d = DatiArchivio();
    // The old database is closed before the state that holds its handle is replaced. Since d
    // refers to the shared state itself, an archive that must stay open has to be moved out
    // beforehand, as ArchivioAccanto does.
    if (d.DbArchivio) d.DbArchivio->Close();
    d = TDatiArchivio();
    d.NomeArchivio = percorso;
    d.DbArchivio = jet::OpenDatabase(percorso, esclusivo, false,
                                     codice.isEmpty() ? QString() : QStringLiteral(";pwd=") + codice);
    d.VersioneDB = 51;
    ApriTabelleArchivio();
    d.IDValutaPrincipale = ValutaPrincipale();
    d.ModoMain = ModoPrincipale::Registro;
    CaricaConfigGriglia();
    ApplicaConfigGriglia();
    PulisciFoglio();
}

int Esegui(int argc, char** argv, SenzaFinestre& interfaccia, const std::function<void()>& fine) {
    // Declared before the application, the folder is destroyed after it, so the user's files exist
    // as long as the application does. The variables are set before AvviaApplicazione because Qt
    // reads its platform and folders from them; a platform already chosen by the caller is kept.
    QTemporaryDir utente;
    qputenv("HOME", utente.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (utente.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (utente.path() + "/data").toUtf8());
    qputenv("XDG_RUNTIME_DIR", utente.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own start; then the benchmark's program folder and its
    // interface, which lets no box wait for a person.
    const std::unique_ptr<QApplication> app = AvviaApplicazione(argc, argv, CollegaLivelli);
    win::ImpostaCartellaProgramma(QCoreApplication::applicationDirPath() +
                                  QStringLiteral("/../bin"));
    win::Interfaccia::Installa(&interfaccia);
    const int esito = EseguiBenchmark(argc, argv);
    if (fine) fine();
    // The raw copies go after the benchmarks and fine have run, when a LetturaGrezza local to a
    // benchmark has closed its connection.
    for (const QString& p : CopieGrezze()) QFile::remove(p);
    win::Interfaccia::Installa(nullptr);
    return esito;
}

int ApriGrezzo(const QString& percorso, int flag, const QString& codice, sqlite3** db) {
    const QByteArray file = QFile::encodeName(percorso);
    if (codice.isEmpty()) return sqlite3_open_v2(file.constData(), db, flag, nullptr);
    // The code is given right after the opening, before any statement touches a page. If the
    // opening fails, that result is returned and the code is not tried.
    const int rc = jet::ApriMotore(file, flag, db);
    return rc == SQLITE_OK ? jet::ImpostaCodice(*db, "main", codice.toUtf8()) : rc;
}

LetturaGrezza::LetturaGrezza(benchmark::State& st, const QString& percorso, const QString& codice,
                             int cacheMB, bool scrivibile)
    : st_(st) {
    // A negative cache_size counts KiB rather than pages, so the limit does not depend on the
    // file's page size: 16 MB gives -16000 and the floor's 2048 MB gives -2048000.
    const QByteArray cache = "PRAGMA cache_size=-" + QByteArray::number(qint64(cacheMB) * 1000);
    // The cache is set only if the opening succeeded. A failure marks the benchmark but throws
    // nothing, so the object still exists and its destructor closes the handle.
    if (ApriGrezzo(percorso, scrivibile ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, codice,
                   &db_) != SQLITE_OK ||
        sqlite3_exec(db_, cache.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        st_.SkipWithError(sqlite3_errmsg(db_));
}

LetturaGrezza::~LetturaGrezza() {
    // Statements go before the connection, since sqlite3_close refuses to close one that still has
    // them. An entry left null by a failed preparation is harmless to sqlite3_finalize.
    for (auto& [sql, s] : istruzioni_) sqlite3_finalize(s);
    sqlite3_close(db_);
    // Its page cache goes back to the system: the next peak measured is
    // the program's alone.
    malloc_trim(0);
}

int LetturaGrezza::Leggi(const QByteArray& sql, const QList<double>& valori,
                         const std::function<void(const std::function<double(int)>&)>& riga) {
    // The reference is to the map's own entry, so a statement prepared here is found again at the
    // next call with the same text. A failed preparation leaves the entry null and the next call
    // tries again.
    sqlite3_stmt*& s = istruzioni_[sql];
    if (!s && sqlite3_prepare_v2(db_, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
        st_.SkipWithError(sqlite3_errmsg(db_));
        return 0;
    }
    sqlite3_reset(s);
    // SQLite numbers parameters from 1, hence i + 1. A reset keeps earlier bindings, so a call
    // with fewer values than the previous one would run with the old values in the remaining
    // places.
    for (int i = 0; i < valori.size(); ++i) sqlite3_bind_double(s, i + 1, valori[i]);
    int righe = 0;
    int rc;
    const int colonne = sqlite3_column_count(s);
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        ++righe;
        for (int c = 0; c < colonne; ++c) {
            // Each value is fetched in its stored type, so no conversion is added to the cost, and
            // DoNotOptimize keeps the compiler from dropping the unused result. NULLs and blobs
            // are not fetched, though their row is counted.
            switch (sqlite3_column_type(s, c)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(s, c)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(s, c)); break;
                case SQLITE_TEXT: benchmark::DoNotOptimize(sqlite3_column_text(s, c)); break;
                default: break;
            }
        }
        // The reader given to riga looks at the statement's current row, so it must not be kept
        // after the call. A NULL column reads as 0.
        if (riga) riga([s](int i) { return sqlite3_column_double(s, i); });
    }
    if (rc != SQLITE_DONE) st_.SkipWithError(sqlite3_errmsg(db_));
    return righe;
}

void LetturaGrezza::CopiaCompatta(const QString& file, const QString& codice) {
    QFile::remove(file);
    QByteArray nome = QFile::encodeName(file);
    // O_EXCL demands a new file, hence the removal above. VACUUM INTO accepts an existing file
    // when it is empty, so creating it here fixes the owner-only mode and gives the descriptor
    // that is synced at the end.
    const int fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        st_.SkipWithError("copia compatta: impossibile creare il file");
        return;
    }
    // A coded copy takes its code when the engine opens it, before its
    // first page; the copy is written unsynced and synced once, at its end.
    const bool cifrata = !codice.isEmpty();
    if (cifrata) jet::AperturaAttesa(file, fd, codice.toUtf8());
    // Quotes in the path are doubled for the SQL literal, so l'anno becomes l''anno. The
    // replacement changes nome itself and must come after the file was created under the real
    // name. VACUUM also fails while a statement is running, so this cannot be called from Leggi's
    // riga.
    const QByteArray sql = "PRAGMA main.synchronous=OFF; VACUUM main INTO '" +
                           nome.replace('\'', "''") + "'";
    const int rc = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
    // FineAperturaAttesa is called before rc is examined, so every AperturaAttesa is paired with
    // it even when the copy failed. For a plain copy neither is called.
    const bool presa = cifrata && jet::FineAperturaAttesa();
    if (rc != SQLITE_OK)
        st_.SkipWithError(sqlite3_errmsg(db_));
    else if (cifrata && !presa)
        st_.SkipWithError("copia compatta: il file non ha preso il codice");
    else if (::fsync(fd) != 0)
        st_.SkipWithError("copia compatta: sincronizzazione non riuscita");
    ::close(fd);
}

qint64 LetturaGrezza::PagineLette() {
    int lette = 0, massimo = 0;
    // The final 0 leaves the counter running, so the figure is cumulative and a caller compares
    // two readings, as PavimentoLettura::Misura does.
    sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_MISS, &lette, &massimo, 0);
    return lette;
}

PavimentoLettura::PavimentoLettura(benchmark::State& st, const QString& percorso,
                                   const QString& codice, Istruzioni istruzioni, bool scrivibile)
    : st_(st),
      istruzioni_(std::move(istruzioni)),
      lettura_(std::make_unique<LetturaGrezza>(st, percorso, codice, kCachePavimentoMB,
                                               scrivibile)) {
    // The warming run uses the member, because the parameter of nearly the same name has been
    // moved from. It also prepares the statements, so Misura times neither preparation nor page
    // reads.
    istruzioni_(*lettura_);
}

PavimentoLettura::~PavimentoLettura() = default;

double PavimentoLettura::Misura() {
    const qint64 prima = lettura_->PagineLette();
    QElapsedTimer t;
    t.start();
    istruzioni_(*lettura_);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // The counter is read outside the timed stretch. One page more than before is enough to fail,
    // for instance when the statements of a later run touch pages that the first did not.
    if (lettura_->PagineLette() != prima)
        st_.SkipWithError("pavimento: pagine lette dal file con la cache piena");
    return ms;
}

namespace {

void RiportaPavimento(benchmark::State& st, double programmaMs, double pavimentoMs) {
    st.counters["pavimento_ms"] = pavimentoMs;
    st.counters["rapporto_pavimento"] = pavimentoMs > 0 ? programmaMs / pavimentoMs : 0;
}

double Millisecondi(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

void GrezzoEPavimento(benchmark::State& st, double programmaMs, const QString& percorso,
                      const QString& codice, const Istruzioni& istruzioni, bool conGrezzo,
                      int giri, bool scrivibile) {
    giri = Giri(giri);
    // Raw and floor in turns, which first alternating: their ratio holds
    // when the machine's load moves.
    std::unique_ptr<LetturaGrezza> grezza;
    if (conGrezzo)
        grezza = std::make_unique<LetturaGrezza>(st, percorso, codice, kCacheConnessioneMB,
                                                 scrivibile);
    PavimentoLettura pavimento(st, percorso, codice, istruzioni, scrivibile);
    std::vector<double> tempi[2];
    // Index 0 is the raw side and 1 the floor: round 0 runs 0 then 1, round 1 runs 1 then 0. With
    // five rounds the raw side leads three times. Its first run also prepares the statements and
    // fills its cache, which the median of several rounds absorbs; the floor was warmed on
    // construction.
    for (int i = 0; i < giri; ++i)
        for (int k : {i % 2, 1 - i % 2}) {
            if (k == 0 && grezza) tempi[0].push_back(Millisecondi([&] { istruzioni(*grezza); }));
            if (k == 1) tempi[1].push_back(pavimento.Misura());
        }
    if (grezza) {
        const double g = Mediana(tempi[0]);
        st.counters["grezzo_ms"] = g;
        st.counters["rapporto"] = g > 0 ? programmaMs / g : 0;
    }
    RiportaPavimento(st, programmaMs, Mediana(tempi[1]));
}

double CicloMs(benchmark::State& st, const std::function<void()>& lavoro) {
    std::vector<double> tempi;
    for (auto _ : st) tempi.push_back(Millisecondi(lavoro));
    const double m = Mediana(tempi);
    st.counters["programma_ms"] = m;
    return m;
}

// Defined here so that the header needs no definition of TDatiArchivio.
struct ArchivioAccanto::Dati {
    TDatiArchivio d;
};

ArchivioAccanto::ArchivioAccanto(const QString& percorso, const QString& codice)
    : accanto_(std::make_unique<Dati>()) {
    // The first archive is moved out and an empty state put in its place, because ApriArchivio
    // closes whatever database it finds there. The new archive is then set aside and the first one
    // put back, which agrees with inUso_ being false.
    TDatiArchivio primo = std::move(DatiArchivio());
    DatiArchivio() = TDatiArchivio();
    ApriArchivio(percorso, true, codice);
    accanto_->d = std::move(DatiArchivio());
    DatiArchivio() = std::move(primo);
}

ArchivioAccanto::~ArchivioAccanto() {
    // Swapping back first makes accanto_ hold this archive again; without it, a destruction while
    // this one is in use would close the first archive instead.
    Usa(false);
    if (accanto_->d.DbArchivio) accanto_->d.DbArchivio->Close();
}

void ArchivioAccanto::Usa(bool questo) {
    // A swap undoes itself, so a second Usa(true) in a row would bring the first archive back; the
    // test makes repeated calls harmless.
    if (questo == inUso_) return;
    std::swap(DatiArchivio(), accanto_->d);
    inUso_ = questo;
}

double Mediana(std::vector<double> valori) {
    if (valori.empty()) return 0;
    std::sort(valori.begin(), valori.end());
    // With an even count this is the upper of the two middle values, not their mean: 1, 2, 3, 4
    // gives index 2, so 3. The vector is taken by value so that sorting leaves the caller's order
    // alone.
    return valori[valori.size() / 2];
}

void ProgrammaAccantoGrezzo(benchmark::State& st, const std::function<void()>& programma,
                            const std::function<void()>& grezzo,
                            const std::function<void()>& prepara,
                            const std::function<void()>& pavimento) {
    std::vector<double> tempi[3];
    bool programmaPrima = false;
    const auto misura = Millisecondi;
    for (auto _ : st) {
        if (prepara) prepara();
        programmaPrima = !programmaPrima;
        double ms[2];
        // Results are stored by side, 0 for the program and 1 for the raw statements, whichever
        // ran first. The flag is flipped before use, so the program leads in the first iteration.
        for (int k : {programmaPrima ? 0 : 1, programmaPrima ? 1 : 0})
            ms[k] = misura(k == 0 ? programma : grezzo);
        tempi[0].push_back(ms[0]);
        tempi[1].push_back(ms[1]);
        if (pavimento) tempi[2].push_back(misura(pavimento));
        // The library wants seconds, hence the division of milliseconds by 1000.
        st.SetIterationTime(ms[0] / 1e3);
    }
    const double p = Mediana(tempi[0]), g = Mediana(tempi[1]);
    st.counters["programma_ms"] = p;
    st.counters["grezzo_ms"] = g;
    st.counters["rapporto"] = g > 0 ? p / g : 0;
    if (pavimento) RiportaPavimento(st, p, Mediana(tempi[2]));
}

void ScritturaGrezza(benchmark::State& st, const QString& percorso,
                     const QList<QByteArray>& istruzioni, int cacheMB, const QString& codice) {
    sqlite3* db = nullptr;
    const auto esegui = [&](const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        st.SkipWithError(sqlite3_errmsg(db));
        return false;
    };
    const auto pragma = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        qint64 v = 0;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            v = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return v;
    };
    if (ApriGrezzo(percorso, SQLITE_OPEN_READWRITE, codice, &db) != SQLITE_OK) {
        st.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    if (cacheMB == kCacheComeProgramma)
        cacheMB = std::max(kCacheConnessioneMB,
                           jet::MegabyteCachePerPagine(pragma("PRAGMA page_count"),
                                                       int(pragma("PRAGMA page_size"))));
    // The chain stops at the first failure. The synchronous setting has to precede BEGIN, as
    // SQLite does not let it change inside a transaction; FULL makes the commit wait for the disk.
    if (esegui(("PRAGMA cache_size=-" + QByteArray::number(qint64(cacheMB) * 1000)).constData()) &&
        esegui("PRAGMA synchronous=FULL") && esegui("BEGIN")) {
        bool riuscite = true;
        // After one failure the remaining statements are skipped and COMMIT is not reached;
        // closing the connection then rolls the transaction back.
        for (const QByteArray& sql : istruzioni) riuscite = riuscite && esegui(sql.constData());
        if (riuscite) esegui("COMMIT");
    }
    sqlite3_close(db);
    malloc_trim(0);
}

void RiportaMilioneSuDiecimila(benchmark::State& st, const char* nome,
                               const std::vector<double>& diecimila,
                               const std::vector<double>& milione) {
    const double d = Mediana(diecimila), m = Mediana(milione);
    st.counters[std::string(nome) + "_10k_us"] = d;
    st.counters[std::string(nome) + "_1M_us"] = m;
    // Medians of 40 and 50 microseconds give 1.25; a ratio near 1 means the time hardly depends on
    // the archive's size. An empty or zero 10k series gives 0 instead of a division by zero.
    st.counters[std::string(nome) + "_1M_su_10k"] = d > 0 ? m / d : 0;
}

void RiportaProgrammaEGrezzo(benchmark::State& st, const std::vector<double> programma[2],
                             const std::vector<double> grezzo[2]) {
    RiportaMilioneSuDiecimila(st, "calcolo", programma[0], programma[1]);
    RiportaMilioneSuDiecimila(st, "grezzo", grezzo[0], grezzo[1]);
    for (int i = 0; i < 2; ++i) {
        const double g = Mediana(grezzo[i]);
        st.counters[i ? "rapporto_1M" : "rapporto_10k"] = g > 0 ? Mediana(programma[i]) / g : 0;
    }
}

void MisuraATurni(benchmark::State& st, const std::function<double(int)>& misura,
                  const std::function<void()>& azzera) {
    misura(0);
    misura(1);
    azzera();
    bool diecimilaPrima = false;
    for (auto _ : st) {
        diecimilaPrima = !diecimilaPrima;
        double tempi[2];
        for (int k : {diecimilaPrima ? 0 : 1, diecimilaPrima ? 1 : 0}) tempi[k] = misura(k);
        // Microseconds become seconds. The 10k side's time is not kept here, so misura has to
        // record the series whose medians are reported later.
        st.SetIterationTime(tempi[1] / 1e6);
    }
}

int InterrogazioneGrezza(benchmark::State& st, const QString& percorso, const QByteArray& sql,
                         const std::function<void(const std::function<double(int)>&)>& riga,
                         bool cacheProgramma, const QString& codice) {
    sqlite3* db = nullptr;
    int righe = 0;
    // The error is set before leaving the loop: the library takes a loop
    // left early without one for a fault of the benchmark.
    if (ApriGrezzo(percorso, SQLITE_OPEN_READONLY, codice, &db) != SQLITE_OK)
        st.SkipWithError(sqlite3_errmsg(db));
    else if (cacheProgramma)
        sqlite3_exec(db, "PRAGMA cache_size=-16000", nullptr, nullptr, nullptr);
    // An error set before the loop makes it run no iteration. Unlike LetturaGrezza, the statement
    // is prepared anew each time, so its preparation is part of the measure.
    for (auto _ : st) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
            st.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        righe = 0;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            ++righe;
            // riga is called without a test, so it must not be empty, unlike the one Leggi takes.
            riga([s](int i) { return sqlite3_column_double(s, i); });
        }
        // Finalizing before rc is tested frees the statement on both ways out; SQLite keeps the
        // failed step's message on the connection for the lines below.
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) {
            st.SkipWithError(sqlite3_errmsg(db));
            break;
        }
    }
    sqlite3_close(db);
    return righe;
}

void ConfiguraGestione(const QString& percorso) {
    TManArcConfig& cfg = ManArcConfig();
    // The settings are shared, so they first return to their defaults and nothing set by an
    // earlier benchmark remains.
    cfg = TManArcConfig();
    cfg.db_Ext = QStringLiteral(".zoq");
    cfg.db_BackupExt = QStringLiteral(".zoz");
    cfg.db_TimesDelayRepair = 0;
    cfg.DirCorrente = QFileInfo(percorso).absolutePath();
}

void AggregatoTMov(benchmark::State& st) {
    double somma = 0;
    // ifnull keeps rows that have one amount: NULL and 12.5 give -12.5, whereas a NULL difference
    // would be left out of the sum. Column 1 is the sum, column 0 the count.
    InterrogazioneGrezza(st, Archivio(1000000).percorso,
                         "SELECT count(*), sum(ifnull(Ent,0) - ifnull(Usc,0)) FROM T_Mov",
                         [&](const auto& colonna) { somma += colonna(1); });
    benchmark::DoNotOptimize(somma);
}

}  // namespace bench
