#pragma once
// What the benchmarks share: peak memory of a stretch of work, and an
// interface that lets no box wait for a person.

#include "platform/win/Interfaccia.h"
#include "platform/win/InterfacciaQt.h"

namespace benchmark {
class State;
}
struct sqlite3;
struct sqlite3_stmt;

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace bench {

// A trial run: ZOQ_BENCH_PROVA set in the environment (`scripts/bench
// --prova`, as CI runs them). Every benchmark runs once, on small archives
// and files: it shows that each one runs and checks what it checks; its
// times mean nothing.
bool Prova();
// The size of a benchmark's work: normale, or piccolo in a trial run.
qint64 Taglia(qint64 normale, qint64 piccolo);
// Iterations or repetitions: n, or 1 in a trial run.
int Giri(int n);
// A benchmark's minimum time: secondi, or one iteration's in a trial run.
double Secondi(double secondi);

// Peak resident memory since the last AzzeraPicco, in MB.
void AzzeraPicco();
double PiccoMB();

// No box may wait for a person: a message is printed and noted, and the
// answer is OK (a file dialog answers nothing).
class SenzaFinestre : public win::InterfacciaQt {
public:
    explicit SenzaFinestre(const char* programma) : programma_(programma) {}
    win::Pulsante MsgBox(const QString& testo, const QString&, win::Icona, win::Pulsanti) override;
    QString ApriFile(const win::DialogoFile&) override;
    bool Messaggi = false;

private:
    const char* programma_;
};

struct ArchivioGenerato;

// The baselines of the analyses: `sql` run at each iteration on the file at
// `percorso`, opened read-only straight through SQLite, `riga` called with
// each result row (column values by index). A failure to open, prepare or
// read ends the benchmark with the engine's message, so a baseline that did
// not run never reports a time. The rows of the last iteration. With
// cacheProgramma the connection keeps as many pages as the program's own.
int InterrogazioneGrezza(benchmark::State& st, const QString& percorso, const QByteArray& sql,
                         const std::function<void(const std::function<double(int)>&)>& riga,
                         bool cacheProgramma = false, const QString& codice = QString());

// A plain SQLite handle on the file at `percorso` (flag as sqlite3_open_v2
// takes them): straight through SQLite when codice is "", through the
// layer's VFS with that access code otherwise (a coded file has no other
// way to be read). The engine's result code; *db is to be closed whatever
// it is.
int ApriGrezzo(const QString& percorso, int flag, const QString& codice, sqlite3** db);

// One raw aggregate over every row of T_Mov in the 1 million archive (a
// count and the sum of the amounts), straight from SQLite: the figure a
// whole-archive command is read beside in the same run.
void AggregatoTMov(benchmark::State& st);

// The page cache of the program's connections, in MB.
constexpr int kCacheConnessioneMB = 16;
// A page cache that holds every page of any generated archive: the raw
// statements at the engine's own floor, no page read or written twice.
constexpr int kCachePavimentoMB = 2048;

// A plain SQLite connection to the file at `percorso`, read-only (or, with
// scrivibile, read and written: the engine's compacting copy from a
// read-only connection takes many times as long), with the page cache the
// program's own connections have (or cacheMB): what the reads alone cost
// beside a window that makes them. Each statement is prepared once. A
// failure ends the benchmark with the engine's message.
class LetturaGrezza {
public:
    LetturaGrezza(benchmark::State& st, const QString& percorso, const QString& codice = QString(),
                  int cacheMB = kCacheConnessioneMB, bool scrivibile = false);
    ~LetturaGrezza();
    LetturaGrezza(const LetturaGrezza&) = delete;
    LetturaGrezza& operator=(const LetturaGrezza&) = delete;
    // Every row of `sql` with `valori` bound, each column read as it is
    // stored; `riga`, when given, gets each row's columns as numbers. The rows.
    int Leggi(const QByteArray& sql, const QList<double>& valori = {},
              const std::function<void(const std::function<double(int)>&)>& riga = {});
    // The engine's own compacting copy of the file into `file` (a new file,
    // coded with codice when it is not ""), synced, as the program's
    // compaction makes it; on a connection that is scrivibile.
    void CopiaCompatta(const QString& file, const QString& codice);
    // The pages read from the file since the connection opened.
    qint64 PagineLette();

private:
    benchmark::State& st_;
    sqlite3* db_ = nullptr;
    std::map<QByteArray, sqlite3_stmt*> istruzioni_;
};

// Two archives open at once, for a ratio between them measured in the
// same moments of the machine's load: the one DatiArchivio holds and one
// kept beside it, swapped whole into DatiArchivio and back.
class ArchivioAccanto {
public:
    // Opens `percorso` (with its access code codice, when not "") as
    // ApriArchivio does, beside the open archive, which stays the open one.
    explicit ArchivioAccanto(const QString& percorso, const QString& codice = QString());
    ~ArchivioAccanto();  // the first archive open again, this one closed
    ArchivioAccanto(const ArchivioAccanto&) = delete;
    ArchivioAccanto& operator=(const ArchivioAccanto&) = delete;
    // This archive into DatiArchivio (true) or the first one (false).
    void Usa(bool questo);

private:
    struct Dati;
    std::unique_ptr<Dati> accanto_;
    bool inUso_ = false;
};

// The program's work beside the raw SQLite statements that do the same,
// both timed in each iteration, in turns (which first alternating): the
// counters programma_ms and grezzo_ms (medians) and rapporto (programma_ms
// over grezzo_ms); the iteration's time, for UseManualTime, is the
// program's. prepara, when given, runs untimed before each pair. pavimento,
// when given, runs after each pair: the raw statements at the engine's own
// floor (kCachePavimentoMB), its median pavimento_ms and the program's over
// it, rapporto_pavimento.
void ProgrammaAccantoGrezzo(benchmark::State& st, const std::function<void()>& programma,
                            const std::function<void()>& grezzo,
                            const std::function<void()>& prepara = {},
                            const std::function<void()>& pavimento = {});

// Statements run straight through SQLite on the file at `percorso` (coded
// with codice when it is not ""), in one transaction committed to disk,
// with a page cache of cacheMB (the program's usual one by default): the
// raw side of a change. A failure ends the benchmark with the engine's
// message.
void ScritturaGrezza(benchmark::State& st, const QString& percorso,
                     const QList<QByteArray>& istruzioni, int cacheMB = kCacheConnessioneMB,
                     const QString& codice = QString());
// ScritturaGrezza's cache as the program takes it for a bulk change
// (jet::CachePagine: sized to the file's pages, bounded).
constexpr int kCacheComeProgramma = 0;
// The raw statements of a read: run on the LetturaGrezza given.
using Istruzioni = std::function<void(LetturaGrezza&)>;

// The engine's own floor of a read: the raw statements on a connection to
// a copy of the archive (`percorso`, coded with codice when not "") whose
// page cache holds the whole file, filled by one untimed run of them, so
// that no page is read from the file, nor decrypted, while they are timed.
// A page read in a timed run ends the benchmark with an error: that figure
// would be no floor.
class PavimentoLettura {
public:
    PavimentoLettura(benchmark::State& st, const QString& percorso, const QString& codice,
                     Istruzioni istruzioni, bool scrivibile = false);
    ~PavimentoLettura();
    PavimentoLettura(const PavimentoLettura&) = delete;
    PavimentoLettura& operator=(const PavimentoLettura&) = delete;
    // One timed run of the statements: its milliseconds.
    double Misura();

private:
    benchmark::State& st_;
    Istruzioni istruzioni_;
    std::unique_ptr<LetturaGrezza> lettura_;
};

// Beside a program's figure (programmaMs, the median of its iterations),
// measured after it in the same run so that its peak memory holds neither
// cache, in turns giri times: the raw statements with the program's page
// cache (counters grezzo_ms and rapporto, programmaMs over it; left out
// when conGrezzo is false, the figure having its raw side already), and
// the same at the engine's floor (PavimentoLettura: pavimento_ms and
// rapporto_pavimento). Medians; one run each in a trial run. Both
// connections are scrivibile as LetturaGrezza's when that is given.
void GrezzoEPavimento(benchmark::State& st, double programmaMs, const QString& percorso,
                      const QString& codice, const Istruzioni& istruzioni, bool conGrezzo = true,
                      int giri = 5, bool scrivibile = false);

// The benchmark's loop over `lavoro`, each iteration timed: the median of
// their milliseconds, also the counter programma_ms.
double CicloMs(benchmark::State& st, const std::function<void()>& lavoro);

// The median of the values (0 for none).
double Mediana(std::vector<double> valori);
// Counters <nome>_10k_us, <nome>_1M_us and <nome>_1M_su_10k: the medians of
// the two series of microseconds and their ratio.
void RiportaMilioneSuDiecimila(benchmark::State& st, const char* nome,
                               const std::vector<double>& diecimila,
                               const std::vector<double>& milione);
// Beside RiportaMilioneSuDiecimila's "calcolo" counters, the same for the
// raw statement's microseconds (grezzo_...) and, on each side, the program's
// median over the raw one's (rapporto_10k, rapporto_1M).
void RiportaProgrammaEGrezzo(benchmark::State& st, const std::vector<double> programma[2],
                             const std::vector<double> grezzo[2]);
// The rounds of a side-by-side measure of the 10k (0) and the 1M side (1):
// each side once to warm its caches, then azzera() drops what they recorded;
// then in turns, the side going first alternating every round. misura gives
// a side's time in microseconds; the 1M side's is the iteration's (manual
// time).
void MisuraATurni(benchmark::State& st, const std::function<double(int)>& misura,
                  const std::function<void()>& azzera);

// A working copy of a generated archive beside it, "lavoro-<nome>", writable
// by its owner only; an earlier copy of that name is replaced. Its path.
QString CopiaDiLavoro(const ArchivioGenerato& a, const QString& nome);
// A copy of a generated archive for a LetturaGrezza beside the program,
// which holds the archive itself exclusively: made once, removed when the
// benchmarks end.
QString CopiaPerLetturaGrezza(const ArchivioGenerato& a);
// The archive manager's settings for an opening of the archive at
// `percorso` by the program's own start (bApriDB): its folder the current
// one, no repair delay.
void ConfiguraGestione(const QString& percorso);
// The open working copy closed (the main window first) and removed.
void ChiudiCopia();

// The archive at `percorso` as the program's open archive, read and
// written, with the register's layout applied to an empty sheet; opened
// shared when others must read it meanwhile; with its access code when
// codice is not "".
void ApriArchivio(const QString& percorso, bool esclusivo = true,
                  const QString& codice = QString());

// The 1M archive, plain or coded, as the open archive, unless it is the one
// open already; `primaDiAprire` runs before another is opened (the window
// that shows the old one goes).
void ApriMilione(bool cifrato, const std::function<void()>& primaDiAprire);

// The program as a benchmark runs it: a throw-away user's settings and
// runtime folders, an Italian locale, the program folder build/bin, no box
// waiting for a person; `fine` runs after the benchmarks, before the
// interface goes. The exit status is 1 when a benchmark ended with an error
// (each is named on the error stream at the end), else 0.
int Esegui(int argc, char** argv, SenzaFinestre& interfaccia,
           const std::function<void()>& fine = {});

}  // namespace bench
